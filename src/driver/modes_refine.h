// --refine ID MEASUREMENTS OUT: the refined calibration, written like -c.
#pragma once

#include <string>
#include <vector>

namespace lutorix {

int RunRefine(const std::vector<std::string>& args);

}  // namespace lutorix
