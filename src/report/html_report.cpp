// The report page: head and style, the inputs, how the prediction is made,
// the panel, the summary and the profiles.
#include <cmath>

#include "report/html_text.h"
#include "report/report.h"
#include "report/report_sections.h"

namespace lutorix {

namespace {

const char kStyle[] =
    "body{font-family:'DejaVu Sans',Arial,sans-serif;margin:1.5em auto;max-width:1320px;"
    "padding:0 1em;color:#222;background:#fff}\n"
    "h1{font-size:1.6em;margin-bottom:.2em}h2{border-bottom:1px solid #ccc;margin-top:1.8em}\n"
    "section.profile{border-top:3px solid #eee;padding-top:.2em}\n"
    ".plots{display:grid;grid-template-columns:repeat(auto-fill,minmax(380px,1fr));gap:12px}\n"
    "svg.plot{width:100%;height:auto;background:#fcfcfc;border:1px solid #e4e4e4}\n"
    "svg .frame{fill:none;stroke:#888}svg .grid{stroke:#e2e2e2}\n"
    "svg text{font-size:10px;fill:#333}svg .title{font-size:12px;font-weight:bold}\n"
    "svg .label{font-size:11px}svg .mark{font-size:10px}svg .legend{font-size:10px}\n"
    "table{border-collapse:collapse;margin:.6em 0;font-size:.85em}\n"
    "th,td{border:1px solid #ccc;padding:2px 7px;text-align:right}\n"
    "th{background:#f2f2f2}td.text,th.text{text-align:left}\n"
    ".warn{color:#a33a00}.ok{color:#2a6a2a}.method{background:#f6f6f0;padding:.6em 1em}\n"
    "details{margin:.4em 0 1em}summary{cursor:pointer}\n";

const char kMethod[] =
    "<p class=\"method\">How the prediction is made: each input level goes through the "
    "profile's ramps to a drive value per channel; the panel model gives each channel's "
    "luminance and chromaticity at that drive, and the three channels add up over the black. "
    "The model is the one --refine inverts: each channel's light fitted smoothly across the 16 "
    "measured levels, every reading weighted by the noise a colorimeter's reading carries (a "
    "dim reading's chromaticity counts for little), and the black estimated from the black "
    "reading and the darkest levels of every ramp. It cannot know how the panel departs from "
    "that between and beyond the measured levels, from additive mixing (the measured grey is "
    "shown only for comparison), or with temperature, warm-up, viewing angle and age.</p>\n";

std::string SummaryNotes() {
  return "<p>The target of a profile is its white at its tone curve (gamma 2.2; 2.4 for Rec.709) "
    "between the predicted black and white; over the darkest inputs, where the panel's tinted "
    "black puts that white out of reach, the target moves smoothly toward the panel's own "
    "black (at input 0 it is the black); &Delta;E<sub>00</sub> is CIEDE2000 with the target "
    "white at the predicted white's luminance as reference. White errors are at input 255; "
    "the gamma at 50&nbsp;% is log(relative luminance) / log(0.5) at input 127.5. A ramp is "
    "called clipped when it holds full scale (or 0) over three or more inputs at its end, and "
    "a white is warned about when it misses its target by more than " +
         FormatNumber(kWhiteMissDeltaE, 1) +
         " &Delta;E<sub>00</sub>. The effective gamma at input i is log(relative luminance) / "
         "log(i / 255), given up to input " +
         std::to_string(static_cast<int>(kGammaTopInput)) +
         " (95&nbsp;%): toward the white both logarithms go to 0 and the smallest error "
    "swings it. &Delta;uv is the signed distance in CIE 1960 (u, v) from the CIE daylight "
    "locus at the grey's colour temperature, positive above it (toward green); it is not Duv, "
    "which engineers take from the Planckian locus: near 6500&nbsp;K the daylight locus lies "
    "about 0.003 above that, so Duv is about &Delta;uv + 0.003 there.</p>\n";
}

std::string PanelId(const std::string& id) { return id.empty() ? "&ndash;" : HtmlEscape(id); }

std::string Header(const Report& report) {
  const ReportInputs& in = report.inputs;
  std::string ids = "Calibration for panel " + PanelId(in.calibrationPanelId);
  if (!in.measuredPanelId.empty()) ids += "; measurements of panel " + PanelId(in.measuredPanelId);
  std::string compared;
  if (!in.comparedPath.empty()) {
    compared = "<br>Compared with: <code>" + HtmlEscape(in.comparedPath) + "</code> (panel " +
               PanelId(in.comparedPanelId) + ")";
  }
  const std::string corrections =
      in.corrections.loaded
          ? "Level corrections: <strong>applied</strong>. The measurements come with level "
            "corrections, and a calibration computed from them (-c, -f, --refine) carries "
            "them in its ramps (see <a href=\"#corrections\">Level corrections</a>)."
          : "Level corrections: <strong>none</strong>. The measurements come without level "
            "corrections, and a calibration computed from them carries none.";
  return "<header>\n<h1>Calibration report</h1>\n<p>Measurements: <code>" +
         HtmlEscape(in.measurementPath) + "</code><br>Calibration: <code>" +
         HtmlEscape(in.calibrationPath) + "</code>" + compared + "<br>" + ids + ".</p>\n<p>" +
         corrections + "</p>\n</header>\n";
}

std::string WarningCell(const ProfilePrediction& p) {
  std::string text;
  for (const std::string& w : p.warnings) text += (text.empty() ? "" : "<br>") + HtmlEscape(w);
  return text.empty() ? "<td class=\"text ok\">none</td>"
                      : "<td class=\"text warn\">" + text + "</td>";
}

}  // namespace

std::string RowsOfBothCalibrations(const Report& report, const ProfileRow& row) {
  const bool two = !report.compared.empty();
  std::string rows;
  for (const ProfilePrediction& p : report.profiles) {
    rows += row(p, (two ? "first: " : "") + HtmlEscape(p.profile.name));
  }
  for (const ProfilePrediction& p : report.compared) {
    rows += row(p, "second: " + HtmlEscape(p.profile.name));
  }
  return rows;
}

std::string SummarySection(const Report& report) {
  std::string rows;
  for (std::size_t i = 0; i < report.profiles.size(); ++i) {
    const ProfilePrediction& p = report.profiles[i];
    rows += "<tr><td class=\"text\"><a href=\"#profile-" + std::to_string(i) + "\">" +
            HtmlEscape(p.profile.name) + "</a></td><td class=\"text\">" +
            DescribeChromaticity(p.targetXy, p.targetCct) + ", gamma " +
            FormatNumber(p.profile.toneExponent, 1) + "</td><td>" + FormatNumber(p.whiteDeltaE, 2) +
            "</td><td>" + FormatNumber(p.whiteDeltaXy, 4) + "</td><td>" +
            FormatNumber(p.maxDeltaE, 2) + "</td><td>" + FormatNumber(p.meanDeltaE, 2) +
            "</td><td>" + FormatNumber(p.gammaAt50, 2) + "</td><td>" + FormatNumber(p.contrast, 0) +
            ":1</td>" + WarningCell(p) + "</tr>\n";
  }
  return "<section id=\"summary\">\n<h2>Summary</h2>\n<table class=\"summary\">\n"
         "<tr><th class=\"text\">profile</th><th class=\"text\">target</th>"
         "<th>white &Delta;E<sub>00</sub></th><th>white &Delta;xy</th>"
         "<th>max grey &Delta;E<sub>00</sub></th><th>mean grey &Delta;E<sub>00</sub></th>"
         "<th>gamma at 50&nbsp;%</th><th>contrast</th><th class=\"text\">warnings</th></tr>\n" +
         rows + "</table>\n" + SummaryNotes() + "</section>\n";
}

const char* ReportStyle() { return kStyle; }

std::string ComposeHtmlReport(const Report& report) {
  std::string body;
  for (std::size_t i = 0; i < report.profiles.size(); ++i) {
    body += ProfileSection(report.profiles[i], i);
  }
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<title>Calibration report</title>\n<style>\n" +
         std::string(kStyle) + "</style>\n</head>\n<body>\n" + Header(report) + kMethod +
         PanelSection(report) + SummarySection(report) + MeasuredSection(report) +
         NoiseSection(report) + CorrectionsSection(report) + ComparisonSection(report) + body +
         "</body>\n</html>\n";
}

}  // namespace lutorix
