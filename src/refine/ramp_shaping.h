// Shaping of a solved ramp before it is delivered: one value per input level
// 0..scale.inputMax, on the output scale 0..scale.outputMax of the run's level
// scale.
#pragma once

#include <vector>

#include "colour/gamma_calculator.h"
#include "core/level_scale.h"

namespace lutorix {

using RampValues = std::vector<double>;

// The non-decreasing sequence nearest to `ramp` in the least-squares sense
// (adjacent values that fall are pooled to their mean).
void MakeNonDecreasing(RampValues* ramp);

// The level corrections of `channel` as relative changes of the ramp values
// (model/level_corrections.h), as the corrected computation applies them to
// its knots.
void ApplyRelativeCorrections(const LevelScale& scale, const LevelCorrectionBlock& block,
                              int channel, RampValues* ramp);

// The ramp as whole output values (rounded half up, clamped to the output
// range), one point per input level. False when a value is not a number.
[[nodiscard]] bool ToRampCurve(const LevelScale& scale, const RampValues& ramp, Curve* curve);

}  // namespace lutorix
