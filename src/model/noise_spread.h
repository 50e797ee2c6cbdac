// How far the panel model may be from the panel because of the readings'
// noise. The model is fitted to one set of readings; an instrument would
// have given another set, and the model with it. The readings' distances
// from the model tell how noisy the instrument was; readings drawn around
// the model with that noise and fitted again give models the panel could
// as well be, and what a calibration does on them shows how far a
// prediction made from one set of readings can be trusted.
#pragma once

#include <vector>

#include "model/panel_model.h"
#include "model/reading_noise.h"

namespace lutorix {

// What the model gives where its readings were taken: the black, and each
// ramp at each measured level.
PanelMeasurements ExpectedReadings(const PanelModel& model);

// The noise of the instrument the readings show: the floor and share
// (multiples of kReadingFloor and kReadingShare) that best account for how
// far each reading lies from the model, allowing for what the fit itself
// took up. Readings the model keeps as measured (a channel whose fit did not
// stand) tell nothing and are left out; with too few others, the noise
// ReadingVariance assumes.
NoiseLevel EstimateNoiseLevel(const PanelModel& model);

// `count` models fitted (BuildFittedModel) to readings drawn around `model`
// with an instrument's noise `noise`, from a fixed seed: the same models on
// every run and every platform. A draw that makes no model is left out.
std::vector<PanelModel> RedrawnModels(const PanelModel& model, const NoiseLevel& noise, int count);

}  // namespace lutorix
