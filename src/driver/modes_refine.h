// --refine ID MEASUREMENTS OUT: the refined calibration, written like -c.
#pragma once

#include <string>
#include <vector>

#include "driver/program_run.h"

namespace lutorix {

int RunRefine(ProgramRun& run, const std::vector<std::string>& args);

}  // namespace lutorix
