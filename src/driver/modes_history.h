// --history TARGET [--panel ID] [--lot NAME] [--since DATE] [--json]: what
// the production records in the database TARGET say.
#pragma once

#include <string>
#include <vector>

#include "driver/program_run.h"

namespace lutorix {

int RunHistory(ProgramRun& run, const std::vector<std::string>& args);

}  // namespace lutorix
