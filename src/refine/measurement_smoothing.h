// Smoothing of a panel's measurements across the levels, before the refined
// computation inverts them. A panel's response and the colour of its
// primaries change smoothly with the drive level; the noise of each reading
// does not, and a ramp that followed it would carry its ripple.
//
// Each channel's light above the black is fitted over the measured levels:
// its luminance by a cubic in log(level) on a log scale (a power law is a
// straight line there), its chromaticity by a quadratic in the level, each
// reading weighted by the share of its light that is the channel's own. A
// fit that follows every bright reading within the tolerances below and
// rises throughout stands in for the channel's readings; a channel whose
// readings it does not follow keeps them as measured.
#pragma once

#include "model/panel_model.h"

namespace lutorix {

// A fitted luminance may miss a reading by this share, a fitted
// chromaticity by this much in x or y: several times the spread of a
// colorimeter's readings of a bright patch, far below any real feature of a
// panel's response.
constexpr double kSmoothingLuminanceTolerance = 0.01;
constexpr double kSmoothingChromaticityTolerance = 0.003;

// The measurements at every whole drive level 0, 1, .. up to the full level
// (the full level last): each fitted channel's readings from its fit, each
// other channel's from the panel model of its readings, the grey ramp as
// the black plus the three channels' light. False, with the failure
// recorded, when the measurements do not make a panel model.
bool SmoothMeasurements(const PanelMeasurements& measured, PanelMeasurements* smoothed);

}  // namespace lutorix
