// The program: start-up, mode selection by word count and option, exit code.
#pragma once

#include <string>
#include <vector>

#include "core/run_state.h"

namespace lutorix {

// Runs one invocation. `words` is the whole command line, program name first.
// Prints the usage text on standard output, or one line on standard error
// when a mode fails; returns the exit code.
int RunLutorix(const std::vector<std::string>& words);

// The same, leaving the run's tables, calibration object and failure in
// `finished` for a caller that looks at them afterwards.
int RunLutorix(const std::vector<std::string>& words, RunState* finished);

}  // namespace lutorix
