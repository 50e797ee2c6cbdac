// Shared pieces of the report's tests: calibration images with chosen ramps
// and panel models of made-up panels.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "calibration/calibration_file.h"
#include "calibration/ct_dat_image.h"
#include "core/run_state.h"
#include "model/panel_model.h"
#include "platform/byte_order.h"
#include "report/calibration_profiles.h"
#include "support/synthetic_panel.h"

namespace lutorix_test {

// The identity ramp: input i gives 257 i.
inline lutorix::Ramp IdentityRamp() {
  lutorix::Ramp ramp{};
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<uint16_t>(257 * i);
  return ramp;
}

inline void StoreRamp(lutorix::CtDatImage& image, std::size_t record, int channel,
                      const lutorix::Ramp& ramp) {
  uint8_t* at = image.data() + lutorix::RecordOffset(record) + lutorix::RampOffset(channel);
  for (std::size_t i = 0; i < ramp.size(); ++i) lutorix::StoreLE16(at + 2 * i, ramp[i]);
}

// A fresh eight-profile calibration image (names, panel identifier) with the
// identity ramp on every channel of every profile.
inline lutorix::CtDatImage IdentityImage() {
  lutorix::KavexCalibrationFile calibration;
  calibration.SetDisplay("LTX0001");
  lutorix::CtDatImage image = calibration.image;
  for (std::size_t record = 0; record < 8; ++record) {
    for (int c = 0; c < 3; ++c) StoreRamp(image, record, c, IdentityRamp());
  }
  return image;
}

// The model of `panel` as a reader would leave its tables (8-bit levels).
inline lutorix::PanelModel ModelOf(const SyntheticPanel& panel) {
  const lutorix::LevelScale scale = lutorix::LevelScale::For(false);
  lutorix::Measurements tables;
  FillMeasurementTables(scale, tables, panel);
  lutorix::Failure failure;
  lutorix::PanelMeasurements measurements;
  lutorix::PanelModel model;
  if (!lutorix::MeasurementsFromTables(failure, scale, tables, &measurements) ||
      !lutorix::PanelModel::Build(failure, measurements, &model)) {
    ADD_FAILURE() << "no model: " << failure.what;
  }
  return model;
}

// A panel with sRGB primaries whose three channels at full drive add up to
// `white` (x, y) at 250 cd/m2; the grey ramp is measured at `white` too.
inline SyntheticPanel PanelWithWhite(std::array<double, 2> white) {
  SyntheticPanel panel;
  const std::array<double, 2> xy[3] = {panel.red, panel.green, panel.blue};
  // Columns: XYZ of each primary per cd/m2; solve m * peaks = XYZ of white.
  double m[3][3];
  for (int c = 0; c < 3; ++c) {
    m[0][c] = xy[c][0] / xy[c][1];
    m[1][c] = 1.0;
    m[2][c] = (1 - xy[c][0] - xy[c][1]) / xy[c][1];
  }
  const double w[3] = {250 * white[0] / white[1], 250.0,
                       250 * (1 - white[0] - white[1]) / white[1]};
  const auto det = [](const double a[3][3]) {
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
           a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  };
  const double d = det(m);
  for (int c = 0; c < 3; ++c) {  // Cramer's rule
    double mc[3][3];
    for (int r = 0; r < 3; ++r) {
      for (int k = 0; k < 3; ++k) mc[r][k] = k == c ? w[r] : m[r][k];
    }
    panel.peak[static_cast<std::size_t>(c)] = det(mc) / d;
  }
  panel.white = white;
  return panel;
}

// The measurement file of `panel`: 61 rows "R,G,B,x,y,Y" with CR LF, as
// the CSV reader expects them (black, then the grey, red, green and blue
// ramps at the 8-bit grid levels 17..255).
inline std::string MeasurementCsv(const SyntheticPanel& panel) {
  lutorix::RunState run;
  FillMeasurementTables(run, panel);
  const std::vector<double>* tables[4] = {&run.measurements.measWhite, &run.measurements.measRed,
                                          &run.measurements.measGreen, &run.measurements.measBlue};
  std::string csv;
  for (int t = 0; t < 4; ++t) {
    for (int k = t == 0 ? 0 : 1; k < lutorix::kLevelCount; ++k) {
      const int level = static_cast<int>(run.scale.grid[k]);
      const std::vector<double>& v = *tables[t];
      char row[160];
      std::snprintf(row, sizeof row, "%d,%d,%d,%.6f,%.6f,%.6f\r\n", t < 2 ? level : 0,
                    t == 0 || t == 2 ? level : 0, t == 0 || t == 3 ? level : 0, v[3 * k],
                    v[3 * k + 1], v[3 * k + 2]);
      csv += row;
    }
  }
  return csv;
}

}  // namespace lutorix_test
