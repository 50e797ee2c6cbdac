// The CGATS modes: the patch list an instrument measures (--patches) and
// measurements written as CGATS (--to-ti3).
#pragma once

#include <string>
#include <vector>

#include "driver/program_run.h"

namespace lutorix {

int RunPatches(ProgramRun& run,
               const std::vector<std::string>& args);  // --patches [--verify] [--levels N] OUT.ti1
int RunToTi3(ProgramRun& run, const std::vector<std::string>& args);    // --to-ti3 MEASUREMENTS OUT.ti3

}  // namespace lutorix
