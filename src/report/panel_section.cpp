// The panel's part of the report: its gamut and whites on the CIE 1931 xy
// diagram, its measured luminance response and the table of its readings.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "report/html_text.h"
#include "report/report_sections.h"
#include "report/svg_plot.h"

namespace lutorix {

namespace {

// The CIE 1931 2-degree spectral locus, 380 nm to 700 nm, as chromaticity
// (x, y); the diagram closes it with the line of purples.
const PlotPoint kSpectralLocus[] = {
    {0.1741, 0.0050}, {0.1733, 0.0048}, {0.1714, 0.0051}, {0.1689, 0.0069}, {0.1644, 0.0109},
    {0.1566, 0.0177}, {0.1440, 0.0297}, {0.1241, 0.0578}, {0.1096, 0.0868}, {0.0913, 0.1327},
    {0.0687, 0.2007}, {0.0454, 0.2950}, {0.0235, 0.4127}, {0.0082, 0.5384}, {0.0039, 0.6548},
    {0.0139, 0.7502}, {0.0389, 0.8120}, {0.0743, 0.8338}, {0.1142, 0.8262}, {0.1547, 0.8059},
    {0.2296, 0.7543}, {0.3016, 0.6923}, {0.3731, 0.6245}, {0.4441, 0.5547}, {0.5125, 0.4866},
    {0.5752, 0.4242}, {0.6270, 0.3725}, {0.6658, 0.3340}, {0.6915, 0.3083}, {0.7079, 0.2920},
    {0.7190, 0.2809}, {0.7260, 0.2740}, {0.7347, 0.2653},
};

// The colours of the target whites on the whites' diagram.
// (none the red or blue of the native whites' markers).
const char* const kTargetPalette[] = {"#000000", "#e6550d", "#756bb1", "#31a354",
                                      "#8c6d31", "#bcbd22", "#17becf", "#636363"};

// The sRGB (and Rec.709) primaries.
const std::vector<PlotPoint> kSrgbTriangle = {{0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}};

const char* const kChannelNames[3] = {"Red", "Green", "Blue"};

PlotPoint Xy(const Xyy& r) { return {r.x, r.y}; }

// Readings of one ramp with light, by level, as chromaticity points.
std::vector<PlotPoint> RampTrack(const PanelMeasurements& m, PanelRamp ramp) {
  std::vector<PlotPoint> points;
  for (const Xyy& r : m.ramps[static_cast<std::size_t>(ramp)]) {
    if (r.Y > 0) points.push_back(Xy(r));
  }
  return points;
}

std::string GamutDiagram(const Report& report) {
  const PanelSummary& panel = report.panel;
  const PanelMeasurements& m = report.inputs.panel.readings();
  SvgPlot plot("panel-gamut", "Primaries and white, CIE 1931 xy", "x", "y", {0, 0.8}, {0, 0.9});
  plot.SetPlotHeight(SvgPlot::kPlotWidth * 0.9 / 0.8);
  plot.Outline(std::vector<PlotPoint>(std::begin(kSpectralLocus), std::end(kSpectralLocus)),
               "#999999", "spectral locus");
  plot.Outline(kSrgbTriangle, kTargetColour, "sRGB", true);
  plot.Outline({Xy(panel.primaries[0]), Xy(panel.primaries[1]), Xy(panel.primaries[2])}, "#7b3294",
               "panel at full drive");
  for (int c = 0; c < 3; ++c) {
    plot.Dots(RampTrack(m, static_cast<PanelRamp>(c)), kChannelColours[c],
              std::string(kChannelNames[c]) + " ramp, by level");
  }
  std::vector<PlotPoint> targets;
  for (const ProfilePrediction& p : report.profiles) {
    if (!p.profile.nativeWhite) targets.push_back({p.targetXy[0], p.targetXy[1]});
  }
  plot.Dots(targets, kTargetColour, "target whites");
  plot.Ring(Xy(panel.measuredWhite), kGreyColour, "native white");
  return plot.Render();
}

std::string WhitesDiagram(const Report& report) {
  const PanelSummary& panel = report.panel;
  std::vector<double> xs = {panel.measuredWhite.x, panel.modelWhite[0]};
  std::vector<double> ys = {panel.measuredWhite.y, panel.modelWhite[1]};
  for (const ProfilePrediction& p : report.profiles) {
    xs.push_back(p.targetXy[0]);
    ys.push_back(p.targetXy[1]);
  }
  // One square window around every white.
  const AxisRange xr = RangeOf(xs, 0.15, 0.06, {0, 0.8});
  const AxisRange yr = RangeOf(ys, 0.15, 0.06, {0, 0.9});
  const double half = 0.5 * std::fmax(xr.hi - xr.lo, yr.hi - yr.lo);
  const double cx = 0.5 * (xr.lo + xr.hi), cy = 0.5 * (yr.lo + yr.hi);
  SvgPlot plot("panel-whites", "Native and target whites", "x", "y", {cx - half, cx + half},
               {cy - half, cy + half});
  plot.SetPlotHeight(SvgPlot::kPlotWidth);
  plot.Line(DaylightLocus(), "#999999", "daylight locus");
  plot.Dots(RampTrack(report.inputs.panel.readings(), kRampGrey), kGreyColour,
            "measured grey, by level");
  // Each target white once, in a colour of its own, named in the legend by
  // the profiles that aim at it: text beside the points would cover
  // neighbours that lie close together on the locus.
  struct Target {
    PlotPoint at;
    double cct;
    std::string names;
  };
  std::vector<Target> targets;
  for (const ProfilePrediction& p : report.profiles) {
    if (p.profile.nativeWhite) continue;
    const PlotPoint at = {p.targetXy[0], p.targetXy[1]};
    auto same = std::find_if(targets.begin(), targets.end(),
                             [&at](const Target& t) { return t.at == at; });
    if (same == targets.end()) {
      targets.push_back({at, p.targetCct, p.profile.name});
    } else {
      same->names += ", " + p.profile.name;
    }
  }
  std::sort(targets.begin(), targets.end(),
            [](const Target& a, const Target& b) { return a.at < b.at; });
  for (std::size_t i = 0; i < targets.size(); ++i) {
    plot.Ring(targets[i].at, kTargetPalette[i % std::size(kTargetPalette)],
                targets[i].names + " (" + FormatNumber(targets[i].cct, 0) + " K)");
  }
  plot.Ring(Xy(panel.measuredWhite), kChannelColours[2], "native white, measured");
  plot.Ring(panel.modelWhite, kChannelColours[0], "native white, channels added");
  return plot.Render();
}

std::string ResponsePlot(const Report& report) {
  const PanelModel& model = report.inputs.panel;
  const PanelMeasurements& m = model.readings();
  const double full = model.FullLevel();
  // Up to the tick above the brightest reading or prediction, so that the
  // white is inside a labelled scale.
  double top = std::fmax(report.panel.measuredWhite.Y, report.panel.modelWhiteY);
  for (const auto& ramp : m.ramps) {
    for (const Xyy& r : ramp) top = std::fmax(top, r.Y);
  }
  SvgPlot plot("panel-response", "Luminance response (dots measured, lines model)", "drive level",
               "Y (cd/m\xC2\xB2)", {0, full}, RoundedUp({0, top * 1.02}));
  for (int c = 0; c < 3; ++c) {
    std::vector<PlotPoint> line, dots;
    for (int i = 0; i <= 255; ++i) {
      const double drive = full * i / 255.0;
      line.push_back({drive, model.Luminance(c, drive)});
    }
    for (std::size_t k = 0; k < m.levels.size(); ++k) {
      dots.push_back(
          {m.levels[k], k == 0 ? m.black.Y : m.ramps[static_cast<std::size_t>(c)][k - 1].Y});
    }
    plot.Line(line, kChannelColours[c], kChannelNames[c]);
    plot.Dots(dots, kChannelColours[c], "");
  }
  std::vector<PlotPoint> grey, greyDots = {{m.levels[0], m.black.Y}};
  for (int i = 0; i <= 255; ++i) {
    const double drive = full * i / 255.0;
    grey.push_back({drive, model.PredictXyz({drive, drive, drive})[1]});
  }
  for (std::size_t k = 1; k < m.levels.size(); ++k) {
    greyDots.push_back({m.levels[k], m.ramps[kRampGrey][k - 1].Y});
  }
  plot.Line(grey, kGreyColour, "grey (channels added)", true);
  plot.Dots(greyDots, kGreyColour, "");
  return plot.Render();
}

// A colour temperature only for near-white readings (`withCct`): a
// primary's is meaningless.
std::string ReadingRow(const std::string& name, const Xyy& r, const std::string& note,
                       bool withCct = true) {
  double cct = std::nan("");
  if (!withCct || (r.Y > 0 && !CorrelatedColourTemperature({r.x, r.y}, &cct))) cct = std::nan("");
  return "<tr><th>" + name + "</th><td>" + FormatNumber(r.x, 4) + "</td><td>" +
         FormatNumber(r.y, 4) + "</td><td>" + FormatNumber(r.Y, 3) + "</td><td>" +
         FormatNumber(cct, 0) + "</td><td>" + note + "</td></tr>\n";
}

std::string PanelTable(const Report& report) {
  const PanelSummary& p = report.panel;
  std::string rows;
  for (int c = 0; c < 3; ++c) {
    rows += ReadingRow(std::string(kChannelNames[c]) + " at full drive",
                       p.primaries[static_cast<std::size_t>(c)], "", false);
  }
  rows += ReadingRow("White, measured", p.measuredWhite, "the grey ramp at full drive");
  rows += ReadingRow(
      "White, channels added", {p.modelWhite[0], p.modelWhite[1], p.modelWhiteY},
      "&Delta;E<sub>00</sub> " + FormatNumber(p.additivityDeltaE, 2) + " from the measured white");
  rows += ReadingRow("Black", p.black, "contrast " + FormatNumber(p.contrast, 0) + ":1");
  return "<table class=\"readings\">\n<tr><th></th><th>x</th><th>y</th><th>Y (cd/m&sup2;)</th>"
         "<th>CCT (K)</th><th></th></tr>\n" +
         rows + "</table>\n";
}

// The readings the checks accepted beyond the diagram's edge, each named.
std::string ReadingNotes(const Report& report) {
  const std::vector<std::string>& notes = report.inputs.readingNotes;
  if (notes.empty()) return "";
  std::string items;
  for (const std::string& note : notes) items += "<li>" + HtmlEscape(note) + "</li>\n";
  return "<p>Readings beyond the chromaticity diagram, taken as measured:</p>\n<ul>\n" + items +
         "</ul>\n";
}

}  // namespace

std::vector<PlotPoint> DaylightLocus() {
  std::vector<PlotPoint> points;
  for (double kelvin = 4000; kelvin <= 25000; kelvin *= 1.03) {
    Chromaticity xy;
    if (DaylightChromaticity(kelvin, &xy)) points.push_back({xy[0], xy[1]});
  }
  return points;
}

std::string DescribeChromaticity(const Chromaticity& xy, double cct) {
  return "x " + FormatNumber(xy[0], 4) + ", y " + FormatNumber(xy[1], 4) + " (" +
         FormatNumber(cct, 0) + " K)";
}

std::string PanelSection(const Report& report) {
  return "<section id=\"panel\">\n<h2>The panel</h2>\n<div class=\"plots\">\n" +
         GamutDiagram(report) + WhitesDiagram(report) + ResponsePlot(report) + "</div>\n" +
         PanelTable(report) + ReadingNotes(report) + "</section>\n";
}

}  // namespace lutorix
