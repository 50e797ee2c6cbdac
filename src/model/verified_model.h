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
// was read.
//
// Two places lie outside what the redrawn models can tell:
// - The foot of each channel's tone, below its first measured level: the
//   fit only continues its curve there, and every redrawn model continues
//   it alike. A panel whose tone has a gain and an offset gives far more
//   light there (some 40 % at a quarter of the first level), and the dark
//   greys read brighter than the model says. No shape adds light there
//   alone, so the blend took it as a brighter black and took as much off
//   the channels' light higher up, which every profile mixing the channels
//   otherwise than the verified one then showed. Each channel's foot has a
//   share of its own the correction sets along with the blend (at a quarter
//   and a half of the first level; held to kFootFreedom times the redrawn
//   models' spread there), so that the foot's light goes where it belongs.
// - The drives above the highest one a channel was read at (a warm panel's
//   "sRGB (Default)" drives red to some 220 of 255, while its warmer
//   profiles need red at full drive). There the shapes only extrapolate
//   what the readings below showed; the channel keeps the correction found
//   at the highest drive read instead: its light by the same share, its
//   chromaticity shifted as much.
// The readings of several passes (each a calibration, the profile that was
// loaded and what it showed) correct the fitted model together, so that
// each pass adds its readings to the earlier ones.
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
// light is moved (above the highest drive a channel was read at, as at that
// drive), so that Luminance, Chromaticity, ChannelXyz and
// PredictXyz all tell of the corrected panel. False, with the failure
// recorded and `corrected` unchanged, when a reading is not a finite number
// or its drive lies outside the model's drive range, or the corrected
// measurements make no model.
[[nodiscard]] bool CorrectWithVerification(Failure& failure, const PanelModel& model,
                                           const std::vector<PanelModel>& shapes,
                                           const std::vector<VerificationPass>& passes,
                                           PanelModel* corrected);

}  // namespace lutorix
