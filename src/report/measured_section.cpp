// What was measured on the panel with one profile's ramps loaded (--verify):
// the measured figures beside those predicted of the same inputs, the
// measured greys beside the predicted curve, and a warning when the
// readings contradict the prediction.
#include <cmath>

#include "report/html_text.h"
#include "report/report_sections.h"
#include "report/svg_plot.h"

namespace lutorix {

namespace {

constexpr const char* kMeasuredColour = "#d62728";

const char* const kFigureLabels[kFigureCount] = {
    "white &Delta;E<sub>00</sub>",    "white &Delta;xy",    "mean grey &Delta;E<sub>00</sub>",
    "max grey &Delta;E<sub>00</sub>", "gamma at 50&nbsp;%", "contrast",
    "white luminance (cd/m&sup2;)",
};

std::string FigureRows(const ProfileVerification& v) {
  std::string rows;
  for (int i = 0; i < kFigureCount; ++i) {
    const int decimals = kFigureNames[i].decimals;
    const auto& range = v.likely[static_cast<std::size_t>(i)];
    const std::string likely = std::isnan(range[0]) ? FormatNumber(range[0], decimals)
                                                    : FormatNumber(range[0], decimals) + "&ndash;" +
                                                          FormatNumber(range[1], decimals);
    rows += "<tr><td class=\"text\">" + std::string(kFigureLabels[i]) + "</td><td>" +
            FormatNumber(v.measured[i], decimals) + "</td><td>" +
            FormatNumber(v.predicted[i], decimals) + "</td><td>" + likely + "</td></tr>\n";
  }
  return rows;
}

std::string PrimaryRows(const ProfileVerification& v) {
  static const char* const kNames[3] = {"red", "green", "blue"};
  std::string rows;
  for (std::size_t c = 0; c < 3; ++c) {
    const Chromaticity& m = v.measuredPrimaries[c];
    const Chromaticity& p = v.predictedPrimaries[c];
    rows += "<tr><td class=\"text\">" + std::string(kNames[c]) + " at input 255</td><td>" +
            FormatNumber(m[0], 4) + "</td><td>" + FormatNumber(m[1], 4) + "</td><td>" +
            FormatNumber(p[0], 4) + "</td><td>" + FormatNumber(p[1], 4) + "</td></tr>\n";
  }
  return rows;
}

std::vector<PlotPoint> DeltaEs(const std::vector<GreyLevel>& levels) {
  std::vector<PlotPoint> points;
  for (const GreyLevel& level : levels) points.push_back({level.input, level.deltaE});
  return points;
}

std::string DeltaEPlot(const ProfilePrediction& p, const ProfileVerification& v) {
  double top = std::isfinite(p.maxDeltaE) ? p.maxDeltaE : 0;
  for (const GreyLevel& level : v.measuredGreys) {
    if (std::isfinite(level.deltaE)) top = std::fmax(top, level.deltaE);
  }
  SvgPlot plot("measured-delta-e",
               "Grey \xCE\x94"
               "E2000 from the target, measured",
               "input level",
               "\xCE\x94"
               "E2000",
               {0, kTopInput}, {0, std::fmax(1.0, top * 1.1)});
  plot.Line(DeltaEs(p.levels), kGreyColour, "predicted");
  plot.Dots(DeltaEs(v.measuredGreys), kMeasuredColour, "measured");
  const GreyLevel& white = v.measuredGreys.back();
  plot.Ring({white.input, white.deltaE}, kMeasuredColour, "measured white");
  return plot.Render();
}

// The grey's chromaticity from input 26 up, predicted and measured, with
// the target and both whites.
std::string ChromaticityPlot(const ProfilePrediction& p, const ProfileVerification& v) {
  constexpr double kFromInput = 25.5;
  std::vector<PlotPoint> predicted, measured;
  double half = 0.01;
  const auto widen = [&](const Chromaticity& xy) {
    half = std::fmax(half, std::fabs(xy[0] - p.targetXy[0]));
    half = std::fmax(half, std::fabs(xy[1] - p.targetXy[1]));
  };
  for (const GreyLevel& level : p.levels) {
    if (level.input < kFromInput || !std::isfinite(level.xy[0])) continue;
    predicted.push_back({level.xy[0], level.xy[1]});
    widen(level.xy);
  }
  for (const GreyLevel& level : v.measuredGreys) {
    if (level.input < kFromInput || !std::isfinite(level.xy[0])) continue;
    measured.push_back({level.xy[0], level.xy[1]});
    widen(level.xy);
  }
  half *= 1.2;
  const double cx = std::isfinite(p.targetXy[0]) ? p.targetXy[0] : 0.3127;
  const double cy = std::isfinite(p.targetXy[1]) ? p.targetXy[1] : 0.3290;
  SvgPlot plot("measured-xy", "Grey chromaticity, inputs 26 to 255, measured", "x", "y",
               {cx - half, cx + half}, {cy - half, cy + half});
  plot.SetPlotHeight(SvgPlot::kPlotWidth);
  plot.Line(DaylightLocus(), "#999999", "daylight locus");
  plot.Line(predicted, kGreyColour, "predicted");
  plot.Dots(measured, kMeasuredColour, "measured");
  plot.Ring({p.targetXy[0], p.targetXy[1]}, kTargetColour, "target");
  const GreyLevel& white = v.measuredGreys.back();
  plot.Ring({white.xy[0], white.xy[1]}, kMeasuredColour, "measured white");
  return plot.Render();
}

std::string LevelRows(const ProfileVerification& v) {
  std::string rows;
  for (std::size_t i = 0; i < v.measuredGreys.size(); ++i) {
    const GreyLevel& m = v.measuredGreys[i];
    const GreyLevel& p = v.predictedGreys[i];
    rows += "<tr><td>" + FormatNumber(m.input, 0) + "</td><td>" + FormatNumber(m.xyz[1], 3) +
            "</td><td>" + FormatNumber(p.xyz[1], 3) + "</td><td>" + FormatNumber(m.xy[0], 4) +
            "</td><td>" + FormatNumber(m.xy[1], 4) + "</td><td>" + FormatNumber(p.xy[0], 4) +
            "</td><td>" + FormatNumber(p.xy[1], 4) + "</td><td>" + FormatNumber(m.deltaE, 2) +
            "</td><td>" + FormatNumber(p.deltaE, 2) + "</td></tr>\n";
  }
  return rows;
}

std::string Verdict(const ProfileVerification& v) {
  if (!v.judged) return "";
  if (v.passed)
    return "<p class=\"ok\">Verdict: <strong>pass</strong> (the lot's tolerances).</p>\n";
  return "<p class=\"warn\">Verdict: <strong>fail</strong>: " + HtmlEscape(v.verdictReason) +
         ".</p>\n";
}

}  // namespace

std::string MeasuredSection(const Report& report) {
  std::string sections;
  for (const ProfileVerification& v : report.verified) {
    const ProfilePrediction& p = report.profiles[v.profileIndex];
    const std::string warning =
        v.contradiction.empty()
            ? ""
            : "<p class=\"warn\">Warning: " + HtmlEscape(v.contradiction) + "</p>\n";
    sections +=
        "<section id=\"measured\">\n<h2>Measured: " + HtmlEscape(p.profile.name) +
        "</h2>\n<p>Readings: <code>" + HtmlEscape(v.readingsPath) +
        "</code>, taken with the "
        "profile's ramps loaded: " +
        std::to_string(v.measuredGreys.size()) + " greys and " +
        std::to_string(v.patches.size() - v.measuredGreys.size()) +
        " other patches. The figures are computed as the prediction's, over the greys measured; "
        "the predicted ones over the same inputs, with the range that holds 9 in 10 of them on "
        "the panels the calibration's readings could as well have come from. The gamma at "
        "50&nbsp;% takes the luminance at input 127.5 linear between the greys measured around "
        "it.</p>\n" +
        warning + Verdict(v) +
        "<table class=\"summary\">\n<tr><th class=\"text\">figure</th><th>measured</th>"
        "<th>predicted</th><th>predicted likely</th></tr>\n" +
        FigureRows(v) +
        "</table>\n<table class=\"summary\">\n<tr><th class=\"text\">primary</th>"
        "<th>measured x</th><th>measured y</th><th>model x</th><th>model y</th></tr>\n" +
        PrimaryRows(v) + "</table>\n<div class=\"plots\">\n" + DeltaEPlot(p, v) +
        ChromaticityPlot(p, v) +
        "</div>\n<details>\n<summary>Every grey measured</summary>\n<table class=\"levels\">\n"
        "<tr><th>input</th><th>Y measured</th><th>Y predicted</th><th>x measured</th>"
        "<th>y measured</th><th>x predicted</th><th>y predicted</th>"
        "<th>&Delta;E<sub>00</sub> measured</th><th>&Delta;E<sub>00</sub> predicted</th></tr>\n" +
        LevelRows(v) + "</table>\n</details>\n</section>\n";
  }
  return sections;
}

}  // namespace lutorix
