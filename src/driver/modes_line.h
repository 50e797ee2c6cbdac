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
#include "lot/tolerances.h"

namespace lutorix {

int RunChart(ProgramRun& run, const std::vector<std::string>& args);
int RunRejudge(ProgramRun& run, const std::vector<std::string>& args);

// What a line's charts are judged and drawn under, as --chart and --history
// --chart take it: the tolerances read from `path` (the defaults for ""),
// and `profile`, the profile whose figures are charted (the first of the
// program's for ""), checked. 0, or the exit code of a failure already
// told.
int ReadChartSettings(ProgramRun& run, const std::string& path, std::string* profile,
                      LotTolerances* tolerances);

}  // namespace lutorix
