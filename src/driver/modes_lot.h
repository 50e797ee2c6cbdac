// --lot INPUT OUTPUT [--refine] [--tolerances FILE] [--jobs N] [--reports]:
// every panel of a production lot calibrated as -c (or --refine) calibrates
// one, judged against tolerances, and summarised.
#pragma once

#include <string>
#include <vector>

#include "driver/program_run.h"

namespace lutorix {

int RunLot(ProgramRun& run, const std::vector<std::string>& args);

}  // namespace lutorix
