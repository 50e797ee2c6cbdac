// The program: start-up, mode selection by word count and option, exit code.
#pragma once

#include <string>
#include <vector>

namespace lutorix {

// Runs one invocation. `words` is the whole command line, program name first.
// Prints the usage text on standard output, or one line on standard error
// when a mode fails; returns the exit code.
int RunLutorix(const std::vector<std::string>& words);

}  // namespace lutorix
