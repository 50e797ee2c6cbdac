// The process-wide run state the parts not yet handed a run of their own
// still reach: one RunState, the command line, and the failure recorder.
#pragma once

#include <string>
#include <vector>

#include "core/run_state.h"

namespace lutorix {

extern RunState g_Run;

// Fresh tables in g_Run, in 7-bit mode when asked.
void ResetTables(bool sevenBit);

// Records a failure in g_Run and returns false, so readers can `return Fail(...)`.
bool Fail(const std::string& what, const std::string& subject);

}  // namespace lutorix
