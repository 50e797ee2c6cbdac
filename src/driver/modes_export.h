// The long options that take a calibration elsewhere or look inside a file:
// --export-cal, --export-icc and --info. Each takes the words after the
// option and returns the exit code.
#pragma once

#include <string>
#include <vector>

#include "driver/program_run.h"

namespace lutorix {

int RunExportCal(ProgramRun& run, const std::vector<std::string>& args);  // CALIBRATION PROFILE OUT.cal
int RunExportIcc(ProgramRun& run, 
    const std::vector<std::string>& args);          // CALIBRATION PROFILE [MEASUREMENTS] OUT.icc
int RunInfo(ProgramRun& run, const std::vector<std::string>& args);  // FILE

}  // namespace lutorix
