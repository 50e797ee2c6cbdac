// The long options that take a calibration elsewhere or look inside a file:
// --export-cal, --export-icc and --info. Each takes the words after the
// option and returns the exit code.
#pragma once

#include <string>
#include <vector>

namespace lutorix {

int RunExportCal(const std::vector<std::string>& args);  // CALIBRATION PROFILE OUT.cal
int RunExportIcc(
    const std::vector<std::string>& args);          // CALIBRATION PROFILE [MEASUREMENTS] OUT.icc
int RunInfo(const std::vector<std::string>& args);  // FILE

}  // namespace lutorix
