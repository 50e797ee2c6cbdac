// One process-wide run for tests that exercise the program's parts on a
// shared run: one RunState and a failure recorder. The program itself keeps
// no such run: each call of RunLutorix makes its own.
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
