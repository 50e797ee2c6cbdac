// Two calibrations of the same panel side by side: for each profile, the
// numbers of the summary for both, and the grey's CIEDE2000 of both at every
// input in one plot.
#include <cmath>

#include "report/html_text.h"
#include "report/report_sections.h"
#include "report/svg_plot.h"

namespace lutorix {

namespace {

constexpr const char* kComparedColour = "#ff7f0e";
const std::string kDeltaE =
    "\xCE\x94"
    "E2000";  // "ΔE2000" in UTF-8

const ProfilePrediction* Find(const std::vector<ProfilePrediction>& predictions,
                              const std::string& name) {
  for (const ProfilePrediction& p : predictions) {
    if (p.profile.name == name) return &p;
  }
  return nullptr;
}

// White, mean and largest grey difference and the gamma at 50 % of one
// calibration's profile; dashes where it has no such profile.
std::string Cells(const ProfilePrediction* p) {
  if (p == nullptr) return "<td>&ndash;</td><td>&ndash;</td><td>&ndash;</td><td>&ndash;</td>";
  return "<td>" + FormatNumber(p->whiteDeltaE, 2) + "</td><td>" + FormatNumber(p->meanDeltaE, 2) +
         "</td><td>" + FormatNumber(p->maxDeltaE, 2) + "</td><td>" + FormatNumber(p->gammaAt50, 2) +
         "</td>";
}

std::vector<PlotPoint> DeltaESeries(const ProfilePrediction& p) {
  std::vector<PlotPoint> points;
  for (const GreyLevel& level : p.levels) points.push_back({level.input, level.deltaE});
  return points;
}

// A file's name for a legend: its path, its end only when long.
std::string LegendName(const std::string& path) {
  constexpr std::size_t kLongest = 44;
  if (path.size() <= kLongest) return path;
  return "\xE2\x80\xA6" + path.substr(path.size() - (kLongest - 1));
}

// The top of the ΔE scale that all the plots share: 10 % above the largest
// difference of either calibration, at least 1.
double SharedTop(const Report& report) {
  double top = 1.0;
  for (const auto* predictions : {&report.profiles, &report.compared}) {
    for (const ProfilePrediction& p : *predictions) {
      if (std::isfinite(p.maxDeltaE)) top = std::fmax(top, 1.1 * p.maxDeltaE);
    }
  }
  return top;
}

std::string DeltaEPlot(const ProfilePrediction* first, const ProfilePrediction* second,
                       const std::string& name, std::size_t index, double top,
                       const std::string (&files)[2]) {
  SvgPlot plot("compare-" + std::to_string(index), name + ": grey " + kDeltaE, "input level",
               kDeltaE, {0, kTopInput}, {0, top});
  if (first != nullptr) plot.Line(DeltaESeries(*first), kGreyColour, files[0]);
  if (second != nullptr) plot.Line(DeltaESeries(*second), kComparedColour, files[1], true);
  return plot.Render();
}

}  // namespace

std::string ComparisonSection(const Report& report) {
  if (report.inputs.comparedPath.empty()) return "";
  // The first calibration's profiles in its order, then any only the
  // second has.
  std::vector<std::string> names;
  for (const ProfilePrediction& p : report.profiles) names.push_back(p.profile.name);
  for (const ProfilePrediction& p : report.compared) {
    if (Find(report.profiles, p.profile.name) == nullptr) names.push_back(p.profile.name);
  }
  const std::string& firstPath = report.inputs.calibrationPath;
  const std::string& secondPath = report.inputs.comparedPath;
  const bool samePath = firstPath == secondPath;
  const std::string files[2] = {(samePath ? "first: " : "") + LegendName(firstPath),
                                (samePath ? "second: " : "") + LegendName(secondPath)};
  const double top = SharedTop(report);
  std::string rows, plots;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const ProfilePrediction* first = Find(report.profiles, names[i]);
    const ProfilePrediction* second = Find(report.compared, names[i]);
    rows += "<tr><td class=\"text\">" + HtmlEscape(names[i]) + "</td>" + Cells(first) +
            Cells(second) + "</tr>\n";
    plots += DeltaEPlot(first, second, names[i], i, top, files);
  }
  const std::string columns =
      "<th>white &Delta;E<sub>00</sub></th><th>mean grey &Delta;E<sub>00</sub></th>"
      "<th>max grey &Delta;E<sub>00</sub></th><th>gamma at 50&nbsp;%</th>";
  return "<section id=\"comparison\">\n<h2>Side by side</h2>\n<p>Calibration: <code>" +
         HtmlEscape(firstPath) + "</code>; compared with: <code>" + HtmlEscape(secondPath) +
         "</code>, both predicted on the same panel model; the plots share one " + kDeltaE +
         " scale.</p>\n<table class=\"comparison\">\n"
         "<tr><th class=\"text\" rowspan=\"2\">profile</th><th colspan=\"4\"><code>" +
         HtmlEscape(files[0]) + "</code></th><th colspan=\"4\"><code>" + HtmlEscape(files[1]) +
         "</code></th></tr>\n<tr>" +
         columns + columns + "</tr>\n" + rows + "</table>\n<div class=\"plots\">\n" + plots +
         "</div>\n</section>\n";
}

}  // namespace lutorix
