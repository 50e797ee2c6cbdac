// Shaping of a solved ramp before it is delivered: one value per input level
// 0..run.scale.inputMax, on the output scale 0..run.scale.outputMax.
#pragma once

#include <vector>

#include "colour/gamma_calculator.h"
#include "core/run_state.h"

namespace lutorix {

using RampValues = std::vector<double>;

// The non-decreasing sequence nearest to `ramp` in the least-squares sense
// (adjacent values that fall are pooled to their mean).
void MakeNonDecreasing(RampValues* ramp);

// The level corrections of `channel` as relative changes of the ramp values
// (model/level_corrections.h), as the corrected computation applies them to
// its knots.
void ApplyRelativeCorrections(RunState& run, const LevelCorrectionBlock& block, int channel,
                              RampValues* ramp);

// The ramp as whole output values (rounded half up, clamped to the output
// range), one point per input level. False when a value is not a number.
bool ToRampCurve(RunState& run, const RampValues& ramp, Curve* curve);

}  // namespace lutorix
