// The long option --report: the HTML report of a calibration on a panel.
#pragma once

#include <string>
#include <vector>

namespace lutorix {

// args: MEASUREMENTS CALIBRATION [COMPARED] OUT.html. Returns the exit code.
int RunReport(const std::vector<std::string>& args);

}  // namespace lutorix
