// A calibration of a made-up panel written as CT.dat and gm_1.ini by the
// program's own writers, with ramps that differ in every profile and
// channel, for the export and --info tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "calibration/calibration_file.h"
#include "calibration/calibration_image.h"
#include "calibration/profile_table.h"
#include "core/run_state.h"
#include "model/panel_model.h"
#include "support/run_program.h"

namespace lutorix_test {

constexpr char kFixturePanelId[] = "LTX0042";

// Entry i of computed ramp t (0..20): rising, distinct for every t, and
// reaching 65535 only for some t, so both ends of the scale are exercised.
inline int32_t FixtureRampValue(unsigned t, int i) {
  const int32_t v = i * static_cast<int32_t>(200 + 3 * t) + (i * i) % 7;
  return v > 65535 ? 65535 : v;
}

// The calibration object of `run`, made and filled as a run fills it: native
// gamut, identifier and the 21 computed ramps.
inline void FillFixtureCalibration(lutorix::RunState& run) {
  using namespace lutorix;
  run.calibration = std::make_shared<KavexCalibrationFile>(run.scale);
  std::vector<Chromaticities> records(
      16, Chromaticities{0.64f, 0.33f, 0.30f, 0.60f, 0.15f, 0.06f, 0.3100f, 0.3250f});
  run.calibration->SetNativeGamut(records);
  run.calibration->SetDisplay(kFixturePanelId);
  for (unsigned t = 0; t < 21; ++t) {
    Curve points;
    for (int i = 0; i < 256; ++i) points.push_back({double(i), double(FixtureRampValue(t, i))});
    run.calibration->SetRamp(t, points);
  }
}

// Writes the fixture calibration as `folder`/CT.dat and `folder`/gm_1.ini;
// returns the CT.dat image.
inline std::vector<uint8_t> WriteFixtureCalibration(const TempFolder& folder) {
  lutorix::RunState run;
  FillFixtureCalibration(run);
  std::vector<uint8_t> image(lutorix::kCtDatImageSize);
  run.calibration->CopyImage(image.data());
  WriteFile(folder / "CT.dat", std::string(image.begin(), image.end()));
  std::string ini = folder / "gm_1.ini";
  run.calibration->WriteIni(ini, false);
  return image;
}

// The fixture calibration as the loaders give it.
inline lutorix::Calibration FixtureCalibration() {
  lutorix::RunState run;
  FillFixtureCalibration(run);
  std::vector<uint8_t> image(lutorix::kCtDatImageSize);
  run.calibration->CopyImage(image.data());
  return lutorix::CalibrationFromImage(image.data());
}

// The ramp the fixture gives profile `name`'s channel (0 Red, 1 Green, 2 Blue).
inline std::vector<int32_t> FixtureRamp(const std::string& name, int channel) {
  std::vector<int32_t> ramp;
  for (const lutorix::ProfileInfo& profile : lutorix::kProfiles) {
    if (name != profile.name) continue;
    const unsigned t = profile.rampList[channel];
    for (int i = 0; i < 256; ++i) ramp.push_back(t < 21 ? FixtureRampValue(t, i) : 257 * i);
  }
  return ramp;
}

// The measurement tables a reader fills (measurements, luminance curves,
// chromaticities) in `tables`, holding the readings `m` on the 8-bit level
// grid.
inline void FillTablesFromReadings(lutorix::Measurements& tables,
                                   const lutorix::PanelMeasurements& m) {
  using namespace lutorix;
  std::vector<double>* ramps[4] = {&tables.measRed, &tables.measGreen, &tables.measBlue,
                                   &tables.measWhite};
  Curve* lumas[4] = {&tables.lumaRed, &tables.lumaGreen, &tables.lumaBlue, &tables.lumaWhite};
  for (int t = 0; t < 4; ++t) {
    *ramps[t] = {m.black.x, m.black.y, m.black.Y};
    *lumas[t] = {{0, m.black.Y}};
    for (int k = 1; k < kLevelCount; ++k) {
      const Xyy& r = m.ramps[t][k - 1];
      ramps[t]->insert(ramps[t]->end(), {r.x, r.y, r.Y});
      lumas[t]->push_back({m.levels[k], r.Y});
    }
  }
  const auto xy = [&](int t, int i) { return static_cast<float>((*ramps[t])[3 * 15 + i]); };
  tables.chromaticities.assign(kLevelCount, {xy(0, 0), xy(0, 1), xy(1, 0), xy(1, 1), xy(2, 0),
                                             xy(2, 1), xy(3, 0), xy(3, 1)});
}

}  // namespace lutorix_test
