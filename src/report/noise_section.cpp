// What the readings' noise leaves open: how noisy the instrument was, as
// the readings show, and per profile the range its white and mean grey
// CIEDE2000 would likely take on the panel.
#include <cmath>

#include "model/reading_noise.h"
#include "report/html_text.h"
#include "report/report_sections.h"

namespace lutorix {

namespace {

std::string Range(const std::array<double, 2>& range) {
  return FormatNumber(range[0], 2) + "&ndash;" + FormatNumber(range[1], 2);
}

std::string Row(const ProfilePrediction& p, const std::string& label) {
  if (!std::isfinite(p.likelyWhiteDeltaE[0])) return "";
  return "<tr><td class=\"text\">" + label + "</td><td>" + FormatNumber(p.whiteDeltaE, 2) +
         "</td><td>" + Range(p.likelyWhiteDeltaE) + "</td><td>" + FormatNumber(p.meanDeltaE, 2) +
         "</td><td>" + Range(p.likelyMeanDeltaE) + "</td></tr>\n";
}

// "0.012, 0.006, 0.023 cd/m<sup>2</sup> and 0.25 %" of a noise level.
std::string DescribeNoise(const NoiseLevel& noise) {
  std::string floor;
  for (double f : kReadingFloor) {
    floor += (floor.empty() ? "" : ", ") + FormatNumber(noise.floor * f, 3);
  }
  return floor + " cd/m<sup>2</sup> on X, Y, Z and " +
         FormatNumber(100 * noise.share * kReadingShare, 2) + "&nbsp;% of the value";
}

}  // namespace

std::string NoiseSection(const Report& report) {
  if (report.noiseDraws == 0) return "";
  const std::string rows = RowsOfBothCalibrations(report, Row);
  if (rows.empty()) return "";
  return "<section id=\"noise\">\n<h2>What the readings' noise leaves open</h2>\n"
         "<p>The predictions come from the panel model fitted to the readings, and every "
         "reading carries the instrument's noise: another set of readings of the same panel "
         "would have made another model, and other predictions. " +
         (report.noise.repeatedReadings > 0
              ? "The patches read more than once (" +
                    std::to_string(report.noise.repeatedReadings) +
                    " readings) show the instrument's noise: " + DescribeNoise(report.noise) +
                    " (one standard deviation)."
              : "The readings lie about the model as an instrument with a noise of " +
                    DescribeNoise(report.noise) + " (one standard deviation) would place them.") +
         " The model was fitted again to " + std::to_string(report.noiseDraws) +
         " sets of the readings with that noise drawn once more on top; the table gives the "
         "range that holds 9 in 10 of the white and mean grey &Delta;E<sub>00</sub> of each "
         "profile on panels such as those models, and the prediction itself. The fit can miss "
         "a white by more than the noise shows (most of all on a panel of a wide gamut whose "
         "primaries drift with the level), so the range of a white reaches at least " +
         FormatNumber(kWhiteModelAccuracy, 2) +
         " either side of its prediction, unless the profile keeps the panel's own white. The "
         "panel's own values most likely lie in that range, and seldom far outside it. A "
         "refined calibration (--refine) computed from these readings "
         "reaches the model's target closely, so its predicted &Delta;E<sub>00</sub> is near 0 "
         "and the range shows what the noise leaves instead.</p>\n"
         "<table class=\"summary\">\n<tr><th class=\"text\">profile</th>"
         "<th>white &Delta;E<sub>00</sub></th><th>likely</th>"
         "<th>mean grey &Delta;E<sub>00</sub></th><th>likely</th></tr>\n" +
         rows + "</table>\n</section>\n";
}

}  // namespace lutorix
