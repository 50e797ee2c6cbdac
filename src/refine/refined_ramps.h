// The refined computation: the ramps of every profile found by inverting the
// panel model, so that at each input level the panel is predicted to show
// the profile's white at the luminance of the profile's tone curve.
//
// For white-point key k (0..6, see colour/gamma_calculator.h) the target at
// input i of 0..N (N = run.scale.inputMax) is the white WhitePoints()[k] at
// luminance Yb + (Yt - Yb) * (i / N)^e: Yb the panel's black, Yt the
// brightest grey of that white the panel shows, e = 2.2, or 2.4 for Rec.709.
// "Full" is not computed; the calibration object keeps it the identity.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/run_state.h"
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

// Computes the ramps of keys 0..6 from `model`, applies the level
// corrections of run.measurements.corrections.table (key 6 takes key 1's) and hands each
// ramp to run.calibration->SetRamp under its curve type. False, with the
// failure recorded, when a profile cannot be computed; nothing is delivered
// then.
[[nodiscard]] bool CalculateRefinedRamps(RunState& run, const PanelModel& model);

}  // namespace lutorix
