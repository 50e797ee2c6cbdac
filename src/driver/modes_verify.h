// The long option --verify: a calibration verified on the panel.
#pragma once

#include <string>
#include <vector>

#include "driver/program_run.h"

namespace lutorix {

// args: MEASUREMENTS CALIBRATION PROFILE READINGS [OUT.html] [--tolerances
// FILE]. Returns the exit code.
int RunVerify(ProgramRun& run, const std::vector<std::string>& args);

}  // namespace lutorix
