// The level corrections that came with the measurements: what they change
// at each profile's white, and what the calibration gives without them.
#include <cmath>

#include "report/html_text.h"
#include "report/report_sections.h"

namespace lutorix {

namespace {

// "+0.6 %" of a relative change.
std::string Percent(double share) {
  return (share > 0 ? "+" : "") + FormatNumber(100 * share, 1) + "&nbsp;%";
}

std::string Row(const ProfilePrediction& p, const std::string& label) {
  if (!std::isfinite(p.uncorrectedWhiteDeltaE)) return "";
  const ColorTriple& change = p.correctionAtWhite;
  return "<tr><td class=\"text\">" + label + "</td><td>" + Percent(change[0]) + ", " +
         Percent(change[1]) + ", " + Percent(change[2]) + "</td><td>" +
         FormatNumber(p.whiteDeltaE, 2) + "</td><td>" + FormatNumber(p.uncorrectedWhiteDeltaE, 2) +
         "</td><td>" + FormatNumber(p.whiteDeltaE - p.uncorrectedWhiteDeltaE, 2) + "</td><td>" +
         FormatNumber(p.meanDeltaE, 2) + "</td><td>" + FormatNumber(p.uncorrectedMeanDeltaE, 2) +
         "</td></tr>\n";
}

}  // namespace

std::string CorrectionsSection(const Report& report) {
  if (!report.inputs.corrections.loaded) return "";
  const std::string rows = RowsOfBothCalibrations(report, Row);
  return "<section id=\"corrections\">\n<h2>Level corrections</h2>\n"
         "<p>The measurements come with level corrections (lxCorrections.csv beside them, or the "
         "correction file of a binary source). A calibration computed from these measurements "
         "(-c, -f, --refine) carries them: they change each ramp by a share per level, "
         "for factory tuning, on top of what the computation aims at, and so move the white "
         "away from the target. The table shows each profile's change at the white (red, "
         "green, blue), its white and mean grey &Delta;E<sub>00</sub> as the calibration is, "
         "and as it would be with the corrections taken out of its ramps.</p>\n"
         "<table class=\"summary\">\n<tr><th class=\"text\">profile</th>"
         "<th>change at the white (R, G, B)</th><th>white &Delta;E<sub>00</sub></th>"
         "<th>without corrections</th><th>made by the corrections</th>"
         "<th>mean grey &Delta;E<sub>00</sub></th><th>without corrections</th></tr>\n" +
         rows + "</table>\n</section>\n";
}

}  // namespace lutorix
