// How far the panel model may be from the panel because of the readings'
// noise. The model is fitted to one set of readings; an instrument would
// have given another set, and the model with it. The readings' distances
// from the model tell how noisy the instrument was; the readings with that
// noise drawn once more on top, fitted again, give models the panel could
// as well be, and what a calibration does on them shows how far a
// prediction made from one set of readings can be trusted. (Drawn about the
// readings rather than about the model, the refits choose their degrees
// from readings as rough as the real ones, and their spread follows the
// fit's real misses more closely.)
#pragma once

#include <vector>

#include "model/panel_model.h"
#include "model/reading_noise.h"

namespace lutorix {

// The noise of the instrument the readings show: that of their repeated
// patches when there are enough (NoiseOfRepeats); else the floor and share
// (multiples of kReadingFloor and kReadingShare) that best account for how
// far each reading lies from the model. Readings the model keeps as
// measured (a channel whose fit did not stand) tell nothing and are left
// out; with too few others, the noise ReadingVariance assumes.
NoiseLevel EstimateNoiseLevel(const PanelModel& model);

// `count` models fitted (BuildFittedModel) to `model`'s readings with an
// instrument's noise `noise` drawn on top, from a fixed seed: the same
// models on every run and every platform. A draw that makes no model is
// left out.
std::vector<PanelModel> RedrawnModels(const PanelModel& model, const NoiseLevel& noise, int count);

}  // namespace lutorix
