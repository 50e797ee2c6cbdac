// The panel model corrected with verification readings: the calibrated
// panel measured again at drives the model knows (the ramps of a loaded
// profile turned each patch's input into a drive on every channel), so that
// the model predicts what the panel showed there.
//
// The fitted model is one of the panels its readings could as well have
// come from (model/noise_spread.h); the models fitted to the readings with
// the instrument's noise drawn again show how far, and in which shapes, it
// may be off: a channel's tone curve and colour a little off over the whole
// range, the black a little off. The correction is the blend of those
// shapes that best accounts for what the verification readings show beyond
// the model, each reading weighed by its noise and the shapes held to their
// own spread (a Kalman update, the redrawn models standing for the model's
// uncertainty). A reading the noise swamps (the darkest greys) moves the
// model little; a bright one the instrument reads closely moves it to what
// was read, and carries its correction over the channels' whole drive range
// along the shapes the model may be off in. The readings of several passes
// (each a calibration, the profile that was loaded and what it showed) are
// taken together: a pass corrects the model the previous ones left, and each
// one moves it less than the one before.
#pragma once

#include <vector>

#include "core/failure.h"
#include "model/panel_model.h"
#include "model/reading_noise.h"

namespace lutorix {

// One verification reading: the drive R, G, B on the model's drive scale
// (0..FullLevel()) at which the panel was measured, and what was read.
struct VerifiedReading {
  ColorTriple drive{};
  ColorTriple xyz{};       // absolute X, Y, Z (cd/m2), the mean of the readings
  int count = 1;           // readings of this patch
  ColorTriple variance{};  // sample variance of X, Y, Z over them (0 for one)
};

// The readings of one pass and the noise of the instrument that took them.
struct VerificationPass {
  NoiseLevel noise;
  std::vector<VerifiedReading> readings;
};

// Redrawn models the correction blends: fewer leave shapes out that the
// panel may be off in (with 32 a pass may miss the white by twice as much
// as with 128), more take longer.
constexpr int kVerificationDraws = 128;

// The models the correction of `model` blends: kVerificationDraws models
// redrawn (model/noise_spread.h) with the noise its readings show.
std::vector<PanelModel> VerificationShapes(const PanelModel& model);

// `model` (fitted to its readings, model/measurement_smoothing.h) corrected
// with the readings of `passes`, in the order given, `shapes` its
// VerificationShapes. The corrected model
// keeps `model`'s readings and drive levels; every level's black and channel
// light is moved, so that Luminance, Chromaticity, ChannelXyz and
// PredictXyz all tell of the corrected panel. False, with the failure
// recorded and `corrected` unchanged, when a reading is not a finite number
// or its drive lies outside the model's drive range, or the corrected
// measurements make no model.
[[nodiscard]] bool CorrectWithVerification(Failure& failure, const PanelModel& model,
                                           const std::vector<PanelModel>& shapes,
                                           const std::vector<VerificationPass>& passes,
                                           PanelModel* corrected);

}  // namespace lutorix
