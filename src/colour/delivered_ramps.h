// The last look at a computation's result before it is written: a computed
// ramp that stays at one value over all its inputs (all 0 is a black screen)
// is no calibration, whatever measurements or arithmetic led to it.
#pragma once

#include "core/run_state.h"

namespace lutorix {

// False, with the failure recorded, when a computed ramp held by
// the run's calibration object (curve types 0..20; "Full" is not computed) has one value
// at every input. Ramps the calibration object does not hold are not judged.
[[nodiscard]] bool CheckDeliveredRamps(RunState& run);

}  // namespace lutorix
