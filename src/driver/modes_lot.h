// --lot INPUT OUTPUT [--refine] [--tolerances FILE] [--jobs N] [--reports]:
// every panel of a production lot calibrated as -c (or --refine) calibrates
// one, judged against tolerances, and summarised.
#pragma once

#include <string>
#include <vector>

#include "driver/program_run.h"
#include "lot/lot_summary.h"

namespace lutorix {

int RunLot(ProgramRun& run, const std::vector<std::string>& args);

// The exit of a lot's verdicts (of --lot and --rejudge): 5 with its line when
// a panel failed or was not calibrated, else 6 when one is to retest, else 0.
int LotVerdictsExit(ProgramRun& run, const LotCounts& counts, std::size_t panels,
                    const std::string& csv);

}  // namespace lutorix
