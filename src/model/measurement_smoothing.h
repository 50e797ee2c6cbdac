// The panel model fitted to a panel's measurements: one model of the panel
// for the refined calibration, the report's predictions and the ICC export's
// tone curves.
// A panel's response and the colour of its primaries change smoothly with
// the drive level; the noise of each reading does not, and a model that
// followed it would carry its ripple.
//
// The black is estimated from every reading that speaks about it
// (model/reading_noise.h). Each channel's light above that black is fitted
// over the measured levels: its luminance by a polynomial in log(level) on a
// log scale (a power law is a straight line there; up to a cubic), its
// chromaticity by a polynomial in the level (from a constant up to a
// quadratic), each reading weighted by its expected noise, so that a dim
// reading's chromaticity counts for little. Each takes the lowest degree
// that follows the readings as well as the highest within their own scatter:
// a coefficient they do not call for would carry their noise into the model,
// most of all at full drive, where the white is mixed. A fit that follows
// every reading within kNoiseSpreads times its expected noise and rises
// throughout stands in for the channel's readings; a channel whose readings
// it does not follow keeps them as measured.
// With additive mixing every grey reading is one more reading of the sum of
// the three channels' light, the light a white is mixed from. When all
// three channels are fitted, their fits are adjusted together to their own
// readings and to the grey ramp's (the degrees kept); the joint fit stands
// when it still follows every channel reading and every grey reading within
// the noise, else (a panel that does not mix additively) the channels keep
// their own fits.
#pragma once

#include "core/failure.h"
#include "model/panel_model.h"

namespace lutorix {

// The measurements at every whole drive level 0, 1, .. up to the full level
// (the full level last): the estimated black, each fitted channel's readings
// from its fit, each other channel's from the panel model of its readings,
// the grey ramp as the black plus the three channels' light. False, with
// the failure recorded, when the measurements do not make a panel model.
[[nodiscard]] bool SmoothMeasurements(Failure& failure, const PanelMeasurements& measured,
                                      PanelMeasurements* smoothed);

// The panel model of the smoothed measurements, keeping `measured` as its
// readings. False, with the failure recorded, as SmoothMeasurements.
[[nodiscard]] bool BuildFittedModel(Failure& failure, const PanelMeasurements& measured,
                                    PanelModel* model);

}  // namespace lutorix
