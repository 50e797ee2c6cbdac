// The last look at a computation's result before it is written: a computed
// ramp that stays at one value over all its inputs (all 0 is a black screen)
// is no calibration, whatever measurements or arithmetic led to it.
#pragma once

#include "core/failure.h"

namespace lutorix {

class CCalibrationFile;

// False, with `failure` set, when a computed ramp held by `calibration`
// (curve types 0..20; "Full" is not computed) has one value at every input.
// Ramps the calibration object does not hold are not judged.
[[nodiscard]] bool CheckDeliveredRamps(Failure& failure, const CCalibrationFile& calibration);

}  // namespace lutorix
