// The panel as measured, for the colorant, white and tone tags of an ICC
// display profile: primaries and white, and each primary's response as a
// 256-entry tone curve, of the panel as it is or with a calibration's ramps
// loaded.
#pragma once

#include <array>
#include <vector>

#include "calibration/calibration_image.h"
#include "core/run_state.h"

namespace lutorix {

struct NativePanel {
  // xy of the light each primary adds above the black at full input, and
  // of their sum (the white less the black).
  Chromaticities gamut{};
  // Per primary (R, G, B): its light above the black relative to full input,
  // 0..1 at input level 0..255, non-decreasing.
  std::array<std::vector<double>, 3> tone;
};

// The panel of the measurement tables a reader filled, as the panel model
// fitted to the readings (model/measurement_smoothing.h) predicts it: driven
// directly when `ramps` is null, else through the ramps (Red, Green, Blue;
// input level 0..255 to 0..65535 of full drive), as a display with the
// calibration loaded shows it. False, with the failure recorded against
// `source`, when the tables are incomplete, a chromaticity is not valid or a
// primary gives no more light at full input than at black.
bool NativePanelFromMeasurements(RunState& run, const std::string& source, const std::array<Ramp, 3>* ramps,
                                 NativePanel* panel);

// The tone curve through the knots (level 0..255 ascending, relative
// luminance) at every level 0..255: monotone cubic interpolation, so the
// curve never swings past its knots (MonotoneCurve, as the panel model's
// responses); kept within 0..1 and non-decreasing.
std::vector<double> ToneCurveThrough(const Curve& knots);

}  // namespace lutorix
