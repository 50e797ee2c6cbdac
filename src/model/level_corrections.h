// Level corrections as they act on a computed ramp: relative changes of the
// ramp values, one per grid level and channel, in thousandths (the table of
// lxCorrections.csv or of a binary source's correction file, per white-point
// key 0..5).
#pragma once

#include <cstdint>

#include "core/level_scale.h"
#include "core/measurements.h"

namespace lutorix {

// The white-point key whose corrections the profile of `key` (0..6) takes:
// "Rec.709" (6) takes those of the D65 white, "sRGB (Default)" (1).
int CorrectionKey(int key);

// The relative change of `channel`'s ramp value at input `level` (0 to the
// input range's top): block[channel][j - 1] / 1000 at grid level j = 1..15,
// linear between grid levels, fading to none at level 0.
double CorrectionShare(const LevelScale& scale, const LevelCorrectionBlock& block, int channel,
                       double level);

}  // namespace lutorix
