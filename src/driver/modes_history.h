// --history TARGET [--panel ID] [--lot NAME] [--since DATE] [--json]: what
// the production records in the database TARGET say; with --chart
// [--tolerances FILE] [--profile NAME], the control charts over the lots
// recorded there (lot/line_charts.h).
#pragma once

#include <string>
#include <vector>

#include "driver/program_run.h"

namespace lutorix {

int RunHistory(ProgramRun& run, const std::vector<std::string>& args);

}  // namespace lutorix
