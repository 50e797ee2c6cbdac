// Shared set-up of the command-line tests.
#pragma once

#include <string>
#include <vector>

#include "support/run_program.h"

namespace lutorix_test {

// Runs the built lutorix with `args` in `folder`.
inline RunResult RunLutorix(const std::vector<std::string>& args, const std::string& folder) {
  return RunProgram(LUTORIX_EXE, args, folder);
}

// The usage text as the program prints it on this platform's standard output.
std::string ExpectedUsage();

}  // namespace lutorix_test
