// The HTML report of a calibration on a measured panel: what the panel is,
// and what each profile of the calibration is predicted to make of its grey.
// One self-contained page: inline SVG plots and CSS, nothing fetched.
#pragma once

#include <string>
#include <vector>

#include "core/failure.h"
#include "core/level_scale.h"
#include "model/reading_noise.h"
#include "report/grey_prediction.h"
#include "report/report_inputs.h"
#include "report/verification.h"

namespace lutorix {

// The panel as measured and as the model sees it.
struct PanelSummary {
  std::array<Xyy, 3> primaries{};  // red, green, blue ramps at full drive
  Xyy measuredWhite{};             // the grey ramp at full drive
  Xyy black{};
  Chromaticity modelWhite{};  // the three channels at full drive, added
  double modelWhiteY = 0;     // cd/m2
  double modelWhiteCct = 0;
  // How far the added channels land from the measured grey: CIEDE2000 with
  // the measured white as reference. Large values mean the panel does not
  // mix additively and the predictions are less reliable.
  double additivityDeltaE = 0;
  double contrast = 0;  // model white over black; infinite with no black
};

struct Report {
  ReportInputs inputs;
  PanelSummary panel;
  // The instrument's noise the readings show, and how many panels were
  // redrawn with it for the predictions' likely ranges (0: none).
  NoiseLevel noise{};
  std::size_t noiseDraws = 0;
  std::vector<ProfilePrediction> profiles;
  std::vector<ProfilePrediction> compared;  // of the compared calibration, if any
  // A verification on the panel (--verify), shown in the page's "Measured"
  // section; none for a report of predictions alone.
  std::vector<ProfileVerification> verified;
};

constexpr int kNoiseDraws = 32;

// False in a build without the colour metrics the report needs.
bool ReportAvailable();

// Predicts every profile (of both calibrations when two are given). False, with the failure recorded, when the panel
// gives no light above its black at full drive, so that nothing can be
// compared.
// Each prediction's likely ranges come from kNoiseDraws panels redrawn with
// the noise the readings show (model/noise_spread.h).
// With `metricsOnly`, what only the page shows is left out: the levels'
// colour temperatures (NaN), the predictions without level corrections and
// the likely ranges.
[[nodiscard]] bool BuildReport(Failure& failure, const LevelScale& scale, ReportInputs inputs,
                               Report* report, bool metricsOnly = false);

// The page as text with LF line ends.
std::string ComposeHtmlReport(const Report& report);

// Writes the page to `path` (CR LF, replaced whole or not at all). False,
// with the failure recorded, when it cannot be written.
[[nodiscard]] bool WriteHtmlReport(Failure& failure, const Report& report, const std::string& path);

}  // namespace lutorix
