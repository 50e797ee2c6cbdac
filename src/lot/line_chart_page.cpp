// The line's control charts as a section of lot.html: one plot per figure
// (the lot means, the centre line, the control limits and the lots a rule
// signalled), one per station check (each station's CUSUM sums, the low
// one drawn below zero, with the limit that flags), the signals and flags
// in words, and the Pareto of failure reasons as a table.
#include <algorithm>
#include <cmath>

#include "core/text_columns.h"
#include "lot/line_charts.h"
#include "report/html_text.h"
#include "report/svg_plot.h"

namespace lutorix {

namespace {

constexpr const char* kMeanColour = "#1f77b4";
constexpr const char* kCentreColour = "#555555";
constexpr const char* kLimitColour = "#d62728";
constexpr const char* kStationColours[] = {"#1f77b4", "#ff7f0e", "#2ca02c", "#9467bd",
                                           "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22"};

AxisRange LotAxis(std::size_t lots) {
  return {0.5, static_cast<double>(std::max<std::size_t>(lots, 1)) + 0.5};
}

std::string ChartPlot(const LineCharts& line, const FigureChart& figure, std::size_t index) {
  const ControlChart& c = figure.chart;
  std::vector<double> shown;
  std::vector<PlotPoint> means, lower, upper, signalled;
  for (std::size_t i = 0; i < c.points.size(); ++i) {
    const ChartPoint& p = c.points[i];
    const double x = static_cast<double>(i + 1);
    means.push_back({x, p.mean});
    // Each lot's limits over its own width, as steps.
    lower.push_back({x - 0.5, p.lower});
    lower.push_back({x + 0.5, p.lower});
    upper.push_back({x - 0.5, p.upper});
    upper.push_back({x + 0.5, p.upper});
    shown.insert(shown.end(), {p.mean, p.lower, p.upper});
  }
  for (const RuleHit& hit : c.hits) {
    signalled.push_back({static_cast<double>(hit.lot + 1), c.points[hit.lot].mean});
  }
  std::string title = std::string(figure.title) + ", lot means";
  if (std::isfinite(c.cpk)) title += " (Cpk " + ShownNumber(c.cpk, 2) + ")";
  SvgPlot plot("line-chart-" + std::to_string(index), title, "lot", figure.title,
               LotAxis(line.lots.size()), RangeOf(shown, 0.1, 1e-6, {-1e12, 1e12}));
  plot.Line(upper, kLimitColour, "control limits", true);
  plot.Line(lower, kLimitColour, "", true);
  plot.Line({{0.5, c.centre}, {line.lots.size() + 0.5, c.centre}}, kCentreColour, "centre line");
  plot.Line(means, kMeanColour, "");
  plot.Dots(means, kMeanColour, "lot mean");
  if (!signalled.empty()) plot.Dots(signalled, kLimitColour, "signal");
  return plot.Render();
}

std::string StationPlot(const LineCharts& line, const StationCheck& check, std::size_t index) {
  std::vector<double> shown = {kCusumLimit * 1.1, -kCusumLimit * 1.1};
  for (const StationDrift& drift : check.stations) {
    for (const StationPoint& p : drift.points)
      shown.insert(shown.end(), {p.cusumHigh, -p.cusumLow});
  }
  SvgPlot plot("line-station-" + std::to_string(index),
               std::string(check.title) + ": each station against the others, CUSUM", "lot",
               "sum (sigmas)", LotAxis(line.lots.size()), RangeOf(shown, 0.05, 1, {-1e6, 1e6}));
  const double right = line.lots.size() + 0.5;
  plot.Line({{0.5, kCusumLimit}, {right, kCusumLimit}}, kLimitColour, "flag", true);
  plot.Line({{0.5, -kCusumLimit}, {right, -kCusumLimit}}, kLimitColour, "", true);
  for (std::size_t s = 0; s < check.stations.size(); ++s) {
    const StationDrift& drift = check.stations[s];
    const char* colour = kStationColours[s % std::size(kStationColours)];
    std::vector<PlotPoint> high, low;
    for (const StationPoint& p : drift.points) {
      high.push_back({static_cast<double>(p.lot + 1), p.cusumHigh});
      low.push_back({static_cast<double>(p.lot + 1), -p.cusumLow});
    }
    const std::string name = drift.station.empty() ? "(no station)" : drift.station;
    plot.Line(high, colour, name);
    plot.Line(low, colour, "");
  }
  return plot.Render();
}

std::string Findings(const LineCharts& line) {
  std::string items;
  for (const StationCheck& check : line.stations) {
    for (const StationDrift& drift : check.stations) {
      if (drift.flaggedAt == std::string::npos) continue;
      items += "<li class=\"warn\">Station " + HtmlEscape(drift.station) + ": " + check.title +
               (drift.high ? " above" : " below") + " the others from lot " +
               HtmlEscape(line.lots[drift.flaggedAt].name) + "</li>\n";
    }
  }
  for (const std::string& signal : SignalTexts(line)) {
    items += "<li>Signal: " + HtmlEscape(signal) + "</li>\n";
  }
  if (items.empty()) return "<p>No signal, no station flagged.</p>\n";
  return "<ul>\n" + items + "</ul>\n";
}

std::string Pareto(const LineCharts& line) {
  if (line.pareto.empty()) return "<p>No panel failed.</p>\n";
  std::string rows;
  for (const ParetoBar& bar : line.pareto) {
    rows += "<tr><td class=\"text\">" + HtmlEscape(bar.reason) + "</td><td>" +
            std::to_string(bar.count) + "</td><td>" + ShownNumber(100 * bar.cumulative, 1) +
            " %</td></tr>\n";
  }
  return "<table>\n<tr><th class=\"text\">reason</th><th>panels</th><th>cumulative</th></tr>\n" +
         rows + "</table>\n";
}

}  // namespace

std::string LineChartsSection(const LineCharts& line) {
  std::string html = "<section id=\"line\">\n<h2>Control charts over the line</h2>\n<p>" +
                     std::to_string(line.lots.size()) +
                     " lots in the order they started, this one last; gamma, mean grey and "
                     "contrast of " +
                     HtmlEscape(line.profile) +
                     ". Control limits: centre &plusmn; 3 sigma / &radic;n, sigma the spread "
                     "of the panels within their lots.</p>\n";
  html += Findings(line) + "<div class=\"plots\">\n";
  for (std::size_t f = 0; f < line.charts.size(); ++f) {
    html += ChartPlot(line, line.charts[f], f) + "\n";
  }
  for (std::size_t s = 0; s < line.stations.size(); ++s) {
    html += StationPlot(line, line.stations[s], s) + "\n";
  }
  html += "</div>\n<h3>Failure reasons</h3>\n" + Pareto(line);
  return html + "</section>\n";
}

}  // namespace lutorix
