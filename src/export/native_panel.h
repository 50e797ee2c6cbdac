// The panel as measured, for the colorant, white and tone tags of an ICC
// display profile: native primaries and white, and each primary's response
// as a 256-entry tone curve.
#pragma once

#include <array>
#include <vector>

#include "driver/globals.h"

namespace lutorix {

struct NativePanel {
  Chromaticities gamut{};  // xy of the primaries and white at full drive
  // Per primary (R, G, B): relative luminance 0..1 at input level 0..255,
  // non-decreasing, 0 at level 0 and 1 at level 255.
  std::array<std::vector<double>, 3> tone;
};

// The native panel from the measurement tables a reader filled: the gamut
// of the readings at full drive (g_Chromaticities), and each primary's
// luminance above the black relative to full drive from the panel model
// fitted to the readings (model/measurement_smoothing.h). False, with
// the failure recorded against `source`, when the tables are incomplete, a
// chromaticity is not valid or a primary gives no more light at full drive
// than at black.
bool NativePanelFromMeasurements(const std::string& source, NativePanel* panel);

// The tone curve through the knots (level 0..255 ascending, relative
// luminance) at every level 0..255: monotone cubic interpolation, so the
// curve never swings past its knots; kept within 0..1 and non-decreasing.
std::vector<double> ToneCurveThrough(const Curve& knots);

}  // namespace lutorix
