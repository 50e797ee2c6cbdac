// lot.html: the counts, the panels that failed with their reasons first, any
// readings accepted with a note, the native whites of the lot on the xy
// diagram and each metric's distribution per profile with its limit; with
// the panels' reports, every panel linked to its own. One self-contained
// page, as the report is (the links lead to the reports beside it).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>

#include "lot/line_charts.h"
#include "lot/lot_summary.h"
#include "report/html_text.h"
#include "report/report_sections.h"
#include "report/svg_plot.h"

namespace lutorix {

namespace {

constexpr int kBins = 30;
constexpr const char* kLimitColour = "#d62728";
constexpr const char* kBarColour = "#1f77b4";

struct Metric {
  const char* title;
  double ProfileMetrics::*value;
  // The contrast spans decades (a panel with almost no black reaches
  // millions): it is shown as its logarithm.
  bool logarithmic;
  // The limit lines drawn for a profile's tolerances (none when infinite).
  std::vector<double> (*limits)(const ProfileMetrics& m, const ProfileTolerances& t);
};

std::vector<double> Finite(std::vector<double> values) {
  values.erase(std::remove_if(values.begin(), values.end(),
                              [](double v) { return !std::isfinite(v) || v <= 0; }),
               values.end());
  return values;
}

const Metric kMetrics[] = {
    {"white \xCE\x94" "E2000", &ProfileMetrics::whiteDeltaE, false,
     [](const ProfileMetrics&, const ProfileTolerances& t) { return Finite({t.whiteDeltaE}); }},
    {"white \xCE\x94xy", &ProfileMetrics::whiteDeltaXy, false,
     [](const ProfileMetrics&, const ProfileTolerances& t) { return Finite({t.whiteDeltaXy}); }},
    {"mean grey \xCE\x94" "E2000", &ProfileMetrics::meanGreyDeltaE, false,
     [](const ProfileMetrics&, const ProfileTolerances& t) { return Finite({t.meanGreyDeltaE}); }},
    {"largest grey \xCE\x94" "E2000", &ProfileMetrics::maxGreyDeltaE, false,
     [](const ProfileMetrics&, const ProfileTolerances& t) { return Finite({t.maxGreyDeltaE}); }},
    {"gamma at 50 %", &ProfileMetrics::gammaAt50, false,
     [](const ProfileMetrics& m, const ProfileTolerances& t) {
       return Finite({m.targetGamma - t.gammaAt50, m.targetGamma + t.gammaAt50});
     }},
    {"contrast (log10 of white over black)", &ProfileMetrics::contrast, true,
     [](const ProfileMetrics&, const ProfileTolerances& t) { return Finite({t.minContrast}); }},
};

// The profiles of the lot in the order the panels hold them.
std::vector<std::string> ProfileNames(const LotSummary& summary) {
  std::vector<std::string> names;
  for (const PanelResult& result : summary.results) {
    for (const ProfileMetrics& m : result.profiles) {
      if (std::find(names.begin(), names.end(), m.profile) == names.end()) names.push_back(m.profile);
    }
  }
  return names;
}

// One metric of one profile over the lot: a histogram with the limits.
std::string Distribution(const LotSummary& summary, const std::string& profile,
                         const Metric& metric, const std::string& id) {
  std::vector<double> values;
  std::vector<double> limits;
  for (const PanelResult& result : summary.results) {
    for (const ProfileMetrics& m : result.profiles) {
      if (m.profile != profile) continue;
      values.push_back(m.*metric.value);
      if (limits.empty()) limits = metric.limits(m, summary.tolerances.For(profile));
    }
  }
  if (metric.logarithmic) {
    for (double& v : values) v = v > 0 ? std::log10(v) : std::nan("");
    for (double& v : limits) v = std::log10(v);
  }
  std::vector<double> finite;
  for (double v : values) {
    if (std::isfinite(v)) finite.push_back(v);
  }
  std::vector<double> shown = finite;
  shown.insert(shown.end(), limits.begin(), limits.end());
  const AxisRange x = RangeOf(shown, 0.05, 1e-3, {-1e9, 1e9});
  const double width = (x.hi - x.lo) / kBins;
  std::vector<int> counts(kBins, 0);
  for (double v : finite) {
    const int bin = std::min(kBins - 1, std::max(0, static_cast<int>((v - x.lo) / width)));
    ++counts[static_cast<std::size_t>(bin)];
  }
  const int most = std::max(1, *std::max_element(counts.begin(), counts.end()));
  std::string title = metric.title;
  if (finite.size() < values.size()) {
    title += " (" + std::to_string(values.size() - finite.size()) + " not defined)";
  }
  SvgPlot plot(id, title, metric.title, "panels", x, RoundedUp({0, most * 1.05}));
  std::vector<PlotPoint> steps = {{x.lo, 0}};
  for (int b = 0; b < kBins; ++b) {
    const double count = counts[static_cast<std::size_t>(b)];
    steps.push_back({x.lo + b * width, count});
    steps.push_back({x.lo + (b + 1) * width, count});
  }
  steps.push_back({x.hi, 0});
  plot.Outline(steps, kBarColour, "panels");
  for (std::size_t i = 0; i < limits.size(); ++i) {
    plot.Line({{limits[i], 0}, {limits[i], most * 1.05}}, kLimitColour, i == 0 ? "limit" : "",
              true);
  }
  return plot.Render();
}

std::string Distributions(const LotSummary& summary) {
  std::string html = "<section id=\"distributions\">\n<h2>Distributions</h2>\n";
  const std::vector<std::string> profiles = ProfileNames(summary);
  for (std::size_t p = 0; p < profiles.size(); ++p) {
    html += "<h3>" + HtmlEscape(profiles[p]) + "</h3>\n<div class=\"plots\">\n";
    for (std::size_t k = 0; k < std::size(kMetrics); ++k) {
      html += Distribution(summary, profiles[p], kMetrics[k],
                           "metric-" + std::to_string(p) + "-" + std::to_string(k)) + "\n";
    }
    html += "</div>\n";
  }
  return html + "</section>\n";
}

std::string NativeWhites(const LotSummary& summary) {
  std::vector<PlotPoint> whites;
  std::vector<double> xs = {0.3127}, ys = {0.3290};
  for (const PanelResult& result : summary.results) {
    if (!result.calibrated || !std::isfinite(result.native.white[0])) continue;
    whites.push_back({result.native.white[0], result.native.white[1]});
    xs.push_back(result.native.white[0]);
    ys.push_back(result.native.white[1]);
  }
  const AxisRange xr = RangeOf(xs, 0.15, 0.02, {0, 0.8});
  const AxisRange yr = RangeOf(ys, 0.15, 0.02, {0, 0.9});
  const double half = 0.5 * std::fmax(xr.hi - xr.lo, yr.hi - yr.lo);
  const double cx = 0.5 * (xr.lo + xr.hi), cy = 0.5 * (yr.lo + yr.hi);
  SvgPlot plot("lot-whites", "Native whites of the lot, CIE 1931 xy", "x", "y",
               {cx - half, cx + half}, {cy - half, cy + half});
  plot.SetPlotHeight(SvgPlot::kPlotWidth);
  plot.Line(DaylightLocus(), "#999999", "daylight locus");
  plot.Dots(whites, kBarColour, "native white of a panel (channels added)");
  plot.Ring({0.3127, 0.3290}, "#000000", "D65");
  return "<section id=\"whites\">\n<h2>Native whites</h2>\n<div class=\"plots\">\n" +
         plot.Render() + "\n</div>\n</section>\n";
}

// The relative address of a panel's report, NAME/report.html: every byte
// of the name but letters, digits and "-._~" written as %XX, so that a name
// with a space, "#" or "%" still leads to its folder.
std::string ReportLink(const std::string& name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string path;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) && u < 0x80) {
      path += c;
    } else if (c == '-' || c == '.' || c == '_' || c == '~') {
      path += c;
    } else {
      path += '%';
      path += kHex[u >> 4];
      path += kHex[u & 15];
    }
  }
  return "<a href=\"" + HtmlEscape(path) + "/report.html\">report</a>";
}

// A panel's name, linked to its report when the lot wrote one.
std::string PanelCell(const LotSummary& summary, std::size_t i) {
  std::string cell = HtmlEscape(summary.panels[i].name);
  if (summary.reports && summary.results[i].calibrated) {
    cell += " (" + ReportLink(summary.panels[i].name) + ")";
  }
  return "<td class=\"text\">" + cell + "</td>";
}

std::string Failures(const LotSummary& summary) {
  std::string rows;
  for (std::size_t i = 0; i < summary.panels.size(); ++i) {
    const PanelResult& result = summary.results[i];
    const Verdict verdict = PanelVerdict(result, summary.tolerances);
    if (verdict == Verdict::kPass) continue;
    std::string reasons;
    if (!result.calibrated) reasons = HtmlEscape(result.failure);
    if (result.calibrated) {
      const ProfileVerdict native = JudgeNative(result.native, summary.tolerances.panel());
      if (native.verdict != Verdict::kPass) reasons = "panel: " + HtmlEscape(native.reason);
    }
    for (const ProfileMetrics& m : result.profiles) {
      const ProfileVerdict v = Judge(m, summary.tolerances.For(m.profile));
      if (v.verdict == Verdict::kPass) continue;
      reasons += (reasons.empty() ? "" : "<br>") + HtmlEscape(m.profile) +
                 (m.measured ? " (measured)" : "") + ": " + HtmlEscape(v.reason);
    }
    rows += "<tr>" + PanelCell(summary, i) + "<td class=\"text\">" +
            HtmlEscape(summary.panels[i].shown) + "</td><td class=\"text warn\">" +
            VerdictName(verdict) + "</td><td class=\"text\">" + reasons + "</td></tr>\n";
  }
  if (rows.empty()) return "<section id=\"failures\">\n<h2>Failing panels</h2>\n<p>None.</p>\n</section>\n";
  return "<section id=\"failures\">\n<h2>Failing panels</h2>\n<p>A panel to retest has a "
         "figure whose likely range for the readings' noise holds its limit: measured again, it "
         "may pass or fail.</p>\n<table>\n<tr><th class=\"text\">"
         "panel</th><th class=\"text\">source</th><th class=\"text\">verdict</th>"
         "<th class=\"text\">reason</th></tr>\n" +
         rows + "</table>\n</section>\n";
}

// The panels whose readings were accepted with notes, with them; nothing when
// there are none.
std::string NotedReadings(const LotSummary& summary) {
  std::string rows;
  for (std::size_t i = 0; i < summary.panels.size(); ++i) {
    const std::vector<std::string>& notes = summary.results[i].notes;
    if (notes.empty()) continue;
    std::string text;
    for (const std::string& note : notes) text += (text.empty() ? "" : "<br>") + HtmlEscape(note);
    rows += "<tr><td class=\"text\">" + HtmlEscape(summary.panels[i].name) +
            "</td><td class=\"text\">" + HtmlEscape(summary.panels[i].shown) +
            "</td><td class=\"text\">" + text + "</td></tr>\n";
  }
  if (rows.empty()) return "";
  return "<section id=\"notes\">\n<h2>Readings beyond the chromaticity diagram</h2>\n<p>Taken as "
         "measured: an instrument's inaccuracy on saturated colours.</p>\n<table>\n<tr><th "
         "class=\"text\">panel</th><th class=\"text\">source</th><th class=\"text\">readings"
         "</th></tr>\n" +
         rows + "</table>\n</section>\n";
}

// The profiles judged on verification readings, each with its verdict and
// measured figures; nothing when there are none.
std::string MeasuredVerdicts(const LotSummary& summary) {
  std::string rows;
  for (std::size_t i = 0; i < summary.panels.size(); ++i) {
    for (const ProfileMetrics& m : summary.results[i].profiles) {
      if (!m.measured) continue;
      const ProfileVerdict v = Judge(m, summary.tolerances.For(m.profile));
      rows += "<tr>" + PanelCell(summary, i) + "<td class=\"text\">" + HtmlEscape(m.profile) +
              "</td><td class=\"text" + (v.verdict == Verdict::kPass ? "" : " warn") + "\">" +
              VerdictName(v.verdict) + "</td>";
      for (const MetricColumn& column : kMetricColumns) {
        if (column.value == &ProfileMetrics::aimedWhiteDeltaE ||
            column.value == &ProfileMetrics::aimedMeanGreyDeltaE) {
          continue;
        }
        rows += "<td>" + LotNumber(m.*column.value, column.decimals) + "</td>";
      }
      rows += "<td class=\"text\">" + HtmlEscape(v.reason) + "</td></tr>\n";
    }
  }
  if (rows.empty()) return "";
  return "<section id=\"measured\">\n<h2>Measured verdicts</h2>\n<p>These profiles are judged "
         "on the figures their verification readings measure (as --verify computes them), "
         "against the limits as they are; readings that contradict the prediction make the "
         "profile one to retest.</p>\n<table>\n<tr><th class=\"text\">panel</th><th "
         "class=\"text\">profile</th><th class=\"text\">verdict</th><th>white "
         "\xCE\x94"
         "E2000</th><th>white \xCE\x94xy</th><th>mean grey \xCE\x94"
         "E2000</th><th>"
         "largest grey \xCE\x94"
         "E2000</th><th>gamma at 50 %</th><th>contrast</th><th "
         "class=\"text\">reason</th></tr>\n" +
         rows + "</table>\n</section>\n";
}

// With the panels' reports: the panels that pass, each linked to its report
// (the failing ones are linked in their own table).
std::string PassingPanels(const LotSummary& summary) {
  if (!summary.reports) return "";
  std::string rows;
  for (std::size_t i = 0; i < summary.panels.size(); ++i) {
    if (PanelVerdict(summary.results[i], summary.tolerances) != Verdict::kPass) continue;
    rows += "<tr>" + PanelCell(summary, i) + "<td class=\"text\">" +
            HtmlEscape(summary.panels[i].shown) + "</td></tr>\n";
  }
  if (rows.empty()) return "";
  return "<section id=\"passing\">\n<h2>Panels that pass</h2>\n<table>\n<tr><th class=\"text\">"
         "panel</th><th class=\"text\">source</th></tr>\n" +
         rows + "</table>\n</section>\n";
}

}  // namespace

std::string ComposeLotPage(const LotSummary& summary) {
  const LotCounts counts = CountVerdicts(summary);
  const std::string header =
      "<header>\n<h1>Lot summary</h1>\n<p>" + std::to_string(summary.panels.size()) +
      " panels: <strong class=\"ok\">" + std::to_string(counts.pass) +
      " pass</strong>, <strong class=\"warn\">" + std::to_string(counts.retest) +
      " to retest</strong>, <strong class=\"warn\">" + std::to_string(counts.fail) +
      " fail</strong> their tolerances, <strong class=\"warn\">" + std::to_string(counts.error) +
      " not calibrated</strong> (<a href=\"#failures\">failing panels</a>).</p>\n<p>The metrics "
      "are predicted by the panel model from each "
      "panel's measurements, as the calibration report predicts them; dashed red lines mark "
      "the limits.</p>\n</header>\n";
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<title>Lot summary</title>\n<style>\n" +
         std::string(ReportStyle()) + "</style>\n</head>\n<body>\n" + header + Failures(summary) +
         MeasuredVerdicts(summary) + NotedReadings(summary) + NativeWhites(summary) +
         Distributions(summary) +
         (summary.line ? LineChartsSection(*summary.line) : std::string()) +
         PassingPanels(summary) + "</body>\n</html>\n";
}

}  // namespace lutorix
