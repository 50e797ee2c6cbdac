// The long option --report: the HTML report of a calibration on a panel.
#pragma once

#include <string>
#include <vector>

#include "driver/program_run.h"

namespace lutorix {

// args: MEASUREMENTS CALIBRATION [COMPARED] OUT.html. Returns the exit code.
int RunReport(ProgramRun& run, const std::vector<std::string>& args);

}  // namespace lutorix
