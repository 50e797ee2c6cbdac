// What a lot found for each panel: the report's predicted metrics per
// profile with the ranges they likely lie in, and the panel's native
// colours, or why it could not be calibrated; and the verdicts of the panel
// and of each profile against the tolerances, which every file of the lot
// takes from here.
#pragma once

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "lot/tolerances.h"
#include "records/records.h"
#include "report/report.h"
#include "report/verification.h"

namespace lutorix {

// One profile's predicted grey (report/grey_prediction.h).
struct ProfileMetrics {
  std::string profile;
  double whiteDeltaE = 0;    // CIEDE2000 of the white (input 255) from its target
  double whiteDeltaXy = 0;   // distance in x, y of the white from its target
  double meanGreyDeltaE = 0;
  double maxGreyDeltaE = 0;
  double gammaAt50 = 0;      // effective tone exponent at input 127.5
  double targetGamma = 0;    // the profile's tone exponent
  double contrast = 0;       // white over black; infinite with no black
  // The range the white's and the mean grey's CIEDE2000 likely lie in for
  // the readings' noise (report/grey_prediction.h); NaN when not drawn.
  std::array<double, 2> likelyWhiteDeltaE{NAN, NAN};
  std::array<double, 2> likelyMeanGreyDeltaE{NAN, NAN};
  // With level corrections: the white's and the mean grey's CIEDE2000 from
  // where the corrections aim them, the target moved by what the
  // corrections change on the panel model. That is the distance of the
  // profile's ramps without the corrections from the target (else NaN).
  double aimedWhiteDeltaE = NAN;
  double aimedMeanGreyDeltaE = NAN;
  // Measured: the figures are those verification readings taken through the
  // profile's ramps give (report/verification.h), direct measures judged
  // against the limits as they are (no likely range, no aim); else the
  // report's prediction.
  bool measured = false;
  // Why the measured readings contradict the prediction ("" when they do
  // not, and for a prediction): such a profile is judged retest at best.
  std::string contradiction;
};

// The panel as measured and as the model sees it (report.h PanelSummary).
struct PanelNative {
  Chromaticity white{};  // the three channels at full drive, added
  double whiteY = 0;     // cd/m2
  std::array<Chromaticity, 3> primaries{};  // red, green, blue at full drive, measured
  Xyy black{};
  double contrast = 0;
};

struct PanelResult {
  bool calibrated = false;
  std::string failure;  // why it could not be calibrated, as the program tells it
  PanelNative native;
  std::vector<ProfileMetrics> profiles;
  // The predictions of the profiles `profiles` holds measured, for the
  // records that keep both.
  std::vector<ProfileMetrics> predicted;
  // Readings accepted with a note (ReportInputs::readingNotes).
  std::vector<std::string> notes;
  // The files the panel was read from and, when calibrated, written to, with
  // their SHA-256 (paths as the run names them).
  std::vector<FileChecksum> files;
};

// The metrics as the summary files name them, each with the decimals
// lot.csv and lot.json give it.
struct MetricColumn {
  const char* name;
  double ProfileMetrics::*value;
  int decimals;
};
extern const MetricColumn kMetricColumns[8];

// The metrics of every profile of a built report, and the panel's own colours.
PanelResult ResultFromReport(const Report& report);

// The measured figures of a verification of `prediction`'s profile, as a
// lot judges a profile (measured, with the readings' contradiction).
ProfileMetrics MeasuredMetrics(const ProfilePrediction& prediction,
                               const ProfileVerification& verification);

// "predicted" or "measured".
const char* BasisName(const ProfileMetrics& metrics);

// pass: every figure's likely range keeps its limit; fail: a figure's range
// lies wholly beyond its limit; retest: no figure fails, but a limit falls
// within a figure's range, so that the readings cannot tell (measure the
// panel again); error: not calibrated. Worse verdicts come later.
enum class Verdict { kPass, kRetest, kFail, kError };

const char* VerdictName(Verdict verdict);  // "pass", "retest", "fail", "error"

struct ProfileVerdict {
  Verdict verdict = Verdict::kPass;
  std::string reason;  // the limits missed or in doubt, "; " between them
};

// A profile's figures against its limits, each figure with the range its
// true value likely lies in: the report's likely range for the white and
// the mean grey CIEDE2000, widened to take the prediction in (a refined
// calibration predicts a white of 0 on the model it was made for, while on
// the panel the range says how far it may be); the other figures are taken
// as they are. A profile with level corrections is judged on its white and
// mean grey from the corrections' aim, their ranges as wide about them as
// the report's about the figures. A NaN figure (not defined for this panel)
// misses every finite limit. A measured profile whose readings contradict
// the prediction is retest at best, the contradiction its reason. No I/O: what a stored lot's
// figures give.
ProfileVerdict Judge(const ProfileMetrics& metrics, const ProfileTolerances& limits);

// The panel's own colours against the limits of [panel] (gamut coverage
// from its measured primaries, lot_results.cpp GamutCoverage).
ProfileVerdict JudgeNative(const PanelNative& native, const PanelTolerances& limits);

// Share (%) of the triangle `space` on the xy diagram inside the triangle
// `primaries` (red, green, blue).
double GamutCoverage(const std::array<Chromaticity, 3>& primaries,
                     const std::array<Chromaticity, 3>& space);

// The panel's verdict: error when it was not calibrated, else the worst of
// its own colours' and its profiles'.
Verdict PanelVerdict(const PanelResult& result, const LotTolerances& tolerances);

}  // namespace lutorix
