// One profile's part of the report: its ramps, and the predicted grey at
// every input level against the profile's target.
#include <cmath>

#include "report/html_text.h"
#include "report/report_sections.h"
#include "report/svg_plot.h"

namespace lutorix {

namespace {

constexpr AxisRange kInputRange = {0, kTopInput};
// Below this input the grey is so dark that its colour temperature and
// distance from the locus swing widely; the plots' ranges leave them out.
constexpr double kDarkInput = 25.5;

const char* const kChannelNames[3] = {"Red", "Green", "Blue"};

using Getter = double (*)(const GreyLevel&);

std::vector<PlotPoint> Series(const ProfilePrediction& p, Getter get) {
  std::vector<PlotPoint> points;
  for (const GreyLevel& level : p.levels) points.push_back({level.input, get(level)});
  return points;
}

std::vector<double> ValuesAbove(const ProfilePrediction& p, Getter get, double fromInput) {
  std::vector<double> values;
  for (const GreyLevel& level : p.levels) {
    if (level.input >= fromInput) values.push_back(get(level));
  }
  return values;
}

// The x axis's label, saying where the series leaves the y range (the
// darkest inputs usually): "input level (off the scale below input 40)".
std::string InputLabel(const ProfilePrediction& p, Getter get, AxisRange y) {
  int lastOff = -1;
  for (const GreyLevel& level : p.levels) {
    const double v = get(level);
    if (std::isfinite(v) && (v < y.lo || v > y.hi)) lastOff = static_cast<int>(level.input);
  }
  if (lastOff < 0) return "input level";
  if (lastOff < kInputLevels / 2) {
    return "input level (off the scale below input " + std::to_string(lastOff + 1) + ")";
  }
  return "input level (partly off the scale)";
}

std::string RampPlot(const ProfilePrediction& p, const std::string& id) {
  SvgPlot plot(id + "-ramps", "Ramps", "input level", "output", kInputRange, {0, kRampFullScale});
  for (int c = 0; c < 3; ++c) {
    std::vector<PlotPoint> points;
    const Ramp& ramp = p.profile.ramps[static_cast<std::size_t>(c)];
    for (std::size_t i = 0; i < ramp.size(); ++i) points.push_back({double(i), double(ramp[i])});
    plot.Line(points, kChannelColours[c], kChannelNames[c]);
  }
  plot.Line({{0, 0}, {kTopInput, kRampFullScale}}, kTargetColour, "identity", true);
  return plot.Render();
}

std::string DeltaEPlot(const ProfilePrediction& p, const std::string& id) {
  const double top = std::isfinite(p.maxDeltaE) ? std::fmax(1.0, p.maxDeltaE * 1.1) : 1.0;
  SvgPlot plot(id + "-delta-e",
               "Grey \xCE\x94"
               "E2000 from the target",
               "input level",
               "\xCE\x94"
               "E2000",
               kInputRange, {0, top});
  plot.Line(Series(p, [](const GreyLevel& l) { return l.deltaE; }), kGreyColour, "predicted");
  return plot.Render();
}

std::string GammaPlot(const ProfilePrediction& p, const std::string& id) {
  const Getter gamma = [](const GreyLevel& l) { return l.gamma; };
  std::vector<double> values = ValuesAbove(p, gamma, kDarkInput);
  values.push_back(p.profile.toneExponent);
  const AxisRange y = RangeOf(values, 0.1, 0.6, {0.5, 4.0});
  SvgPlot plot(id + "-gamma", "Effective gamma", InputLabel(p, gamma, y), "gamma", kInputRange, y);
  plot.Line(Series(p, gamma), kGreyColour, "predicted");
  plot.Line({{0, p.profile.toneExponent}, {kTopInput, p.profile.toneExponent}}, kTargetColour,
            "target " + FormatNumber(p.profile.toneExponent, 1), true);
  return plot.Render();
}

std::string CctPlot(const ProfilePrediction& p, const std::string& id) {
  const Getter cct = [](const GreyLevel& l) { return l.cct; };
  std::vector<double> values = ValuesAbove(p, cct, kDarkInput);
  values.push_back(p.targetCct);
  const AxisRange y = RangeOf(values, 0.1, 500, {1000, 40000});
  SvgPlot plot(id + "-cct", "Grey colour temperature", InputLabel(p, cct, y), "CCT (K)",
               kInputRange, y);
  plot.Line(Series(p, cct), kGreyColour, "predicted");
  plot.Line({{0, p.targetCct}, {kTopInput, p.targetCct}}, kTargetColour, "target", true);
  return plot.Render();
}

std::string DuvPlot(const ProfilePrediction& p, const std::string& id) {
  const Getter duv = [](const GreyLevel& l) { return l.duv; };
  std::vector<double> values = ValuesAbove(p, duv, kDarkInput);
  values.push_back(0);
  const AxisRange y = RangeOf(values, 0.1, 0.01, {-0.1, 0.1});
  SvgPlot plot(id + "-duv", "Grey \xCE\x94uv from the daylight locus (not Duv)",
               InputLabel(p, duv, y), "\xCE\x94uv", kInputRange, y);
  plot.Line(Series(p, duv), kGreyColour, "predicted");
  plot.Line({{0, 0}, {kTopInput, 0}}, kTargetColour, "daylight locus", true);
  return plot.Render();
}

// The grey's chromaticity from input 26 up (the darkest inputs wander with
// the black's own colour and are left out): a thin line through every
// input, and a dot at every 8th input whose shade tells its level.
std::string ChromaticityPlot(const ProfilePrediction& p, const std::string& id) {
  struct Band {
    int from, to;
    const char* colour;
  };
  static const Band kBands[] = {{26, 76, "#c6dbef"},
                                {77, 127, "#6baed6"},
                                {128, 178, "#2171b5"},
                                {179, 255, "#08306b"}};
  std::vector<PlotPoint> track;
  double half = 0.01;
  for (const GreyLevel& level : p.levels) {
    if (level.input < kDarkInput || !std::isfinite(level.xy[0])) continue;
    track.push_back({level.xy[0], level.xy[1]});
    half = std::fmax(half, std::fabs(level.xy[0] - p.targetXy[0]));
    half = std::fmax(half, std::fabs(level.xy[1] - p.targetXy[1]));
  }
  half *= 1.2;
  const double cx = std::isfinite(p.targetXy[0]) ? p.targetXy[0] : 0.3127;
  const double cy = std::isfinite(p.targetXy[1]) ? p.targetXy[1] : 0.3290;
  SvgPlot plot(id + "-xy", "Grey chromaticity, inputs 26 to 255", "x", "y",
               {cx - half, cx + half}, {cy - half, cy + half});
  plot.SetPlotHeight(SvgPlot::kPlotWidth);
  plot.Line(DaylightLocus(), "#999999", "daylight locus");
  plot.Line(track, "#bbbbbb", "");
  for (const Band& band : kBands) {
    std::vector<PlotPoint> dots;
    for (int i = band.from; i <= band.to; ++i) {
      const GreyLevel& level = p.levels[static_cast<std::size_t>(i)];
      if (i % 8 == 0 || i == kInputLevels - 1) dots.push_back({level.xy[0], level.xy[1]});
    }
    plot.Dots(dots, band.colour,
              "inputs " + std::to_string(band.from) + "\xE2\x80\x93" + std::to_string(band.to));
  }
  plot.Ring({p.targetXy[0], p.targetXy[1]}, kTargetColour, "target");
  const GreyLevel& white = p.levels.back();
  plot.Ring({white.xy[0], white.xy[1]}, kChannelColours[0], "input 255");
  return plot.Render();
}

std::string LevelRow(const GreyLevel& l) {
  return "<tr><td>" + FormatNumber(l.input, 0) + "</td><td>" + FormatNumber(l.drive[0], 1) +
         "</td><td>" + FormatNumber(l.drive[1], 1) + "</td><td>" + FormatNumber(l.drive[2], 1) +
         "</td><td>" + FormatNumber(l.xyz[1], 3) + "</td><td>" + FormatNumber(l.targetY, 3) +
         "</td><td>" + FormatNumber(l.xy[0], 4) + "</td><td>" + FormatNumber(l.xy[1], 4) +
         "</td><td>" + FormatNumber(l.cct, 0) + "</td><td>" + FormatSigned(l.duv, 4) + "</td><td>" +
         FormatNumber(l.deltaE, 2) + "</td><td>" + FormatNumber(l.gamma, 2) + "</td></tr>\n";
}

// The table of the predicted grey at every `step`-th input.
std::string LevelTable(const ProfilePrediction& p, int step) {
  std::string rows;
  for (std::size_t i = 0; i < p.levels.size(); i += static_cast<std::size_t>(step)) {
    rows += LevelRow(p.levels[i]);
  }
  return "<table class=\"levels\">\n<tr><th>input</th><th>drive R</th><th>drive G</th>"
         "<th>drive B</th><th>Y (cd/m&sup2;)</th><th>target Y</th><th>x</th><th>y</th>"
         "<th>CCT (K)</th><th>&Delta;uv</th><th>&Delta;E<sub>00</sub></th><th>gamma</th></tr>\n" +
         rows + "</table>\n";
}

std::string Target(const ProfilePrediction& p) {
  const std::string white = p.profile.nativeWhite ? "the panel's own white, " : "white ";
  return "<p>Target: " + white + DescribeChromaticity(p.targetXy, p.targetCct) +
         ", tone curve gamma " + FormatNumber(p.profile.toneExponent, 1) +
         " between the predicted black and white.</p>\n";
}

std::string Warnings(const ProfilePrediction& p) {
  if (p.warnings.empty()) return "<p class=\"ok\">No warnings.</p>\n";
  std::string items;
  for (const std::string& w : p.warnings) items += "<li>" + HtmlEscape(w) + "</li>\n";
  return "<ul class=\"warn\">\n" + items + "</ul>\n";
}

}  // namespace

std::string ProfileSection(const ProfilePrediction& p, std::size_t index) {
  const std::string id = "profile-" + std::to_string(index);
  return "<section class=\"profile\" id=\"" + id + "\">\n<h2>" + HtmlEscape(p.profile.name) +
         "</h2>\n" + Target(p) + Warnings(p) + "<div class=\"plots\">\n" + RampPlot(p, id) +
         DeltaEPlot(p, id) + GammaPlot(p, id) + CctPlot(p, id) + DuvPlot(p, id) +
         ChromaticityPlot(p, id) + "</div>\n<h3>Predicted grey, every 17th input</h3>\n" +
         LevelTable(p, 17) + "<details>\n<summary>Every input level</summary>\n" +
         LevelTable(p, 1) + "</details>\n</section>\n";
}

}  // namespace lutorix
