// A reader's result taken into a run: the measurements into the run, what
// the source says about the calibration into the run's calibration object.
#pragma once

#include "core/measurements.h"
#include "core/run_state.h"

namespace lutorix {

// Hands the source's header comment, native gamut and panel name to
// run.calibration, in that order and each when the source gives it (also
// when the read failed, after what it gave), and puts the measurements read
// in place of the run's; the panel identifier given on the command line
// stays. True when the read succeeded; otherwise false with run.failure the
// read's.
[[nodiscard]] bool TakeMeasurementSource(RunState& run, const MeasurementSource& read);

}  // namespace lutorix
