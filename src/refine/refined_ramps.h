// The refined computation: the ramps of every profile found by inverting the
// panel model, so that at each input level the panel is predicted to show
// the profile's white at the luminance of the profile's tone curve.
//
// For white-point key k (0..6, see colour/gamma_calculator.h) the target at
// input i of 0..N (N = scale.inputMax) is the white WhitePoints()[k] at
// luminance Yb + (Yt - Yb) * (i / N)^e: Yb the panel's black, Yt the
// brightest grey of that white the panel shows, e = 2.2, or 2.4 for Rec.709.
// "Full" is not computed; the calibration object keeps it the identity.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "colour/gamma_calculator.h"
#include "core/failure.h"
#include "core/level_scale.h"
#include "core/measurements.h"
#include "model/panel_model.h"
#include "refine/ramp_shaping.h"

namespace lutorix {

// The target tone curve's exponent of white-point key `key`.
double TargetExponent(int key);

// The three ramps (red, green, blue) of one profile on the output scale,
// non-decreasing, before level corrections. False, with the failure
// recorded against `profile`, when the panel cannot show the white.
[[nodiscard]] bool SolveProfileRamps(Failure& failure, const LevelScale& scale,
                                     const PanelModel& model, const ColorTriple& white,
                                     double exponent, const std::string& profile,
                                     std::array<RampValues, 3>* ramps);

// Computes the ramps of keys 0..6 from `model` on `scale` and applies the
// level corrections of `corrections` (key 6 takes key 1's); the ramps go to
// `ramps` white point by white point in key order, red, green, blue. False,
// with `failure` set and `ramps` left as it was, when a profile cannot be
// computed.
[[nodiscard]] bool CalculateRefinedRamps(Failure& failure, const LevelScale& scale,
                                         const LevelCorrections& corrections,
                                         const PanelModel& model, ComputedRamps* ramps);

}  // namespace lutorix
