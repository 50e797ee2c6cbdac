// What a lot found for each panel: the report's predicted metrics per
// profile and the panel's native colours, or why it could not be
// calibrated; and the verdict of each profile against its tolerances.
#pragma once

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "lot/tolerances.h"
#include "records/records.h"
#include "report/report.h"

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
extern const MetricColumn kMetricColumns[6];

// The metrics of every profile of a built report, and the panel's own colours.
PanelResult ResultFromReport(const Report& report);

enum class Verdict { kPass, kFail, kError };  // error: not calibrated

const char* VerdictName(Verdict verdict);  // "pass", "fail", "error"

struct ProfileVerdict {
  Verdict verdict = Verdict::kPass;
  std::string reason;  // the limits missed, "; " between them
};

// The metrics against the limits: a NaN metric (not defined for this
// panel) misses every finite limit.
ProfileVerdict Judge(const ProfileMetrics& metrics, const ProfileTolerances& limits);

// The panel's verdict: error when it was not calibrated, fail when a profile
// failed, else pass.
Verdict PanelVerdict(const PanelResult& result, const LotTolerances& tolerances);

}  // namespace lutorix
