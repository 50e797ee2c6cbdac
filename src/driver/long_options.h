// Options beyond the mode table, spelled with two dashes (--help,
// --version and the tools that look at or export a calibration). They are
// matched before the mode table; the classic options keep their meaning.
#pragma once

#include <string>
#include <vector>

#include "driver/program_run.h"

namespace lutorix {

// A long option's handler: `args` are the words after the option; returns
// the exit code.
using LongOptionFunction = int (*)(ProgramRun& run, const std::vector<std::string>& args);

struct LongOption {
  const char* name;  // e.g. "--info"
  LongOptionFunction run;
};

// The handler of `word`, or null when it is no long option.
LongOptionFunction FindLongOption(const std::string& word);

}  // namespace lutorix
