// The line's lots after they ran, read from their output folders without
// calculating anything:
//   --chart LOTS... [--tolerances FILE] [--profile NAME] [--json]: the
//     control charts over the lots (lot/line_charts.h);
//   --rejudge LOT_OUTPUT [--tolerances FILE] [--db TARGET]: the lot judged
//     again under other tolerances, the verdicts written beside the
//     original's as lot.rejudged-N.csv and lot.rejudged-N.json, and with
//     --db beside its records in the database.
#pragma once

#include <string>
#include <vector>

#include "driver/program_run.h"

namespace lutorix {

int RunChart(ProgramRun& run, const std::vector<std::string>& args);
int RunRejudge(ProgramRun& run, const std::vector<std::string>& args);

}  // namespace lutorix
