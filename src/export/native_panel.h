// The panel as measured, for the colorant, white and tone tags of an ICC
// display profile: primaries and white, and each primary's response as a
// 256-entry tone curve, of the panel as it is or with a calibration's ramps
// loaded.
#pragma once

#include <array>
#include <vector>

#include "calibration/calibration_image.h"
#include "core/failure.h"
#include "core/level_scale.h"
#include "core/measurements.h"
#include "model/panel_model.h"

namespace lutorix {

struct NativePanel {
  // xy of the light each primary adds above the black at full input, and
  // of their sum (the white less the black).
  Chromaticities gamut{};
  // Per primary (R, G, B): its light above the black relative to full input,
  // 0..1 at input level 0..255, non-decreasing.
  std::array<std::vector<double>, 3> tone;
  // Absolute XYZ (cd/m2) of the white (every channel at full input) and of
  // the black (at input 0).
  ColorTriple white{};
  ColorTriple black{};
  // How closely the panel model follows the readings it was fitted to: the
  // CIE 1976 difference of each reading from the model's prediction, both
  // in L*a*b* relative to the model's native white; mean, largest, root
  // mean square.
  double accuracyMean = 0, accuracyMax = 0, accuracyRms = 0;
};

// The panel of the measurement tables a reader filled (on the level scale
// `scale`), as the panel model
// fitted to the readings (model/measurement_smoothing.h) predicts it: driven
// directly when `ramps` is null, else through the ramps (Red, Green, Blue;
// input level 0..255 to 0..65535 of full drive), as a display with the
// calibration loaded shows it. The model is fitted to `measured` when it is
// given (every reading of a measurement file, model/measurement_file.h),
// else to the tables. False, with the failure recorded against `source`,
// when the chromaticity or luminance tables are incomplete, a chromaticity
// is not valid or a primary gives no more light at full input than at
// black; when `measured` is null and a readings table is incomplete, as
// MeasurementsFromTables records it: against the ramp ("measurement tables
// are incomplete: red ramp"). --export-icc always gives `measured`: its
// reader has refused an incomplete file before, in its own words
// ("incomplete measurement file: 60 of 61 rows: <path>").
[[nodiscard]] bool NativePanelFromMeasurements(Failure& failure, const LevelScale& scale,
                                               const Measurements& tables,
                                               const std::string& source,
                                               const std::array<Ramp, 3>* ramps, NativePanel* panel,
                                               const PanelMeasurements* measured = nullptr);

// The tone curve through the knots (level 0..255 ascending, relative
// luminance) at every level 0..255: monotone cubic interpolation, so the
// curve never swings past its knots (MonotoneCurve, as the panel model's
// responses); kept within 0..1 and non-decreasing.
std::vector<double> ToneCurveThrough(const Curve& knots);

}  // namespace lutorix
