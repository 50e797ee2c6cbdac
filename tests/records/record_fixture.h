// Made-up records of the form a lot keeps, the same at every call, for the
// store's tests and the record_writer tool.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

#include "core/sha256.h"
#include "records/records.h"

namespace lutorix_test {

// The names and the profiles' count every sample panel has.
inline std::string SamplePanelName(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "panel-%04d", index);
  return name;
}
constexpr int kSampleProfiles = 8;
constexpr int kSampleFiles = 3;

inline lutorix::RunRecord SampleRun(const std::string& lot, const std::string& station, const std::string& at) {
  lutorix::RunRecord run;
  run.lot = lot;
  run.station = station;
  run.instrument = "colorimeter SN 4711";
  run.operatorName = "A. Operator";
  run.programVersion = "lutorix 0.1.0";
  run.commandLine = "lutorix --lot " + lot + " out";
  run.tolerances = {{"all.white_delta_e", "3"}, {"sRGB Warm.white_delta_xy", "0.008"}, {"Full.contrast", "none"}};
  run.started = at;
  return run;
}

// Panel `index` of a lot: every 7th fails a limit, every 11th could not be
// calibrated (no files written, no figures); the others pass.
inline lutorix::PanelRecord SamplePanel(const std::string& lot, int index, const std::string& at) {
  using namespace lutorix;
  PanelRecord panel;
  panel.name = SamplePanelName(index);
  panel.identifier = "LTX" + panel.name.substr(6);
  panel.sourceKind = "csv";
  panel.options = "-c";
  panel.recorded = at;
  if (index % 11 == 0) {
    panel.verdict = RecordVerdict::kError;
    panel.reason = "measurement file incomplete (40 of 61 rows): " + lot + "/" + panel.name + ".csv";
    panel.files = {{FileRole::kInput, lot + "/" + panel.name + ".csv", Sha256Hex(panel.name + " broken")}};
    return panel;
  }
  panel.verdict = index % 7 == 0 ? RecordVerdict::kFail : RecordVerdict::kPass;
  const std::string out = "out/" + panel.name + "/";
  panel.files = {{FileRole::kInput, lot + "/" + panel.name + ".csv", Sha256Hex(panel.name + " measurements")},
                 {FileRole::kOutput, out + "CT.dat", Sha256Hex(panel.name + " CT.dat")},
                 {FileRole::kOutput, out + "gm_1.ini", Sha256Hex(panel.name + " gm_1.ini")}};
  const char* profiles[kSampleProfiles] = {"sRGB (Default)", "sRGB Cool", "sRGB Warm",  "Rec.709",
                                           "Full",           "sRGB 5600k", "sRGB 4700k", "sRGB 4400k"};
  for (int p = 0; p < kSampleProfiles; ++p) {
    ProfileFigures f;
    f.profile = profiles[p];
    const double shift = 0.01 * index + 0.1 * p;
    f.whiteDeltaE = {0.5 + shift, 0.25 + shift, 0.75 + shift};
    f.whiteDeltaXy = {0.001 * (1 + p), NAN, NAN};
    f.meanGreyDeltaE = {1.25 + shift, 1.0 + shift, 1.5 + shift};
    f.maxGreyDeltaE = {3.5 + shift, NAN, NAN};
    f.gammaAt50 = {2.2 + 0.001 * index, 2.15, 2.25};
    f.contrast = {p == 4 ? INFINITY : 1000.0 + index, NAN, NAN};
    if (p == 1 && index % 2 == 1) {  // read on the panel, through the wrong profile
      f.basis = FigureBasis::kMeasured;
      f.contradiction =
          "the readings lie far beyond the noise from the prediction (the white 38 "
          "noise spreads off)";
    }
    if (p == 3) {  // Rec.709's corrections move its white on purpose
      f.aimedWhiteDeltaE = 0.4 + shift;
      f.aimedMeanGreyDeltaE = 0.9 + shift;
    }
    if (panel.verdict == RecordVerdict::kFail && p == 2) {
      f.verdict = RecordVerdict::kFail;
      f.reason = "white ΔE2000 3.47 > 3.00";
    }
    panel.profiles.push_back(f);
  }
  if (panel.verdict == RecordVerdict::kFail) panel.reason = "sRGB Warm: white ΔE2000 3.47 > 3.00";
  // No black: an infinite contrast.
  panel.native = {0.3064 + 0.0001 * index,
                  0.3166,
                  250.0,
                  0.28,
                  0.29,
                  index % 7 == 0 ? 0.0 : 0.25,
                  index % 7 == 0 ? INFINITY : 1000.0,
                  {{0.64, 0.33}, {0.3 + 0.0001 * index, 0.6}, {0.15, 0.06}}};
  return panel;
}

}  // namespace lutorix_test
