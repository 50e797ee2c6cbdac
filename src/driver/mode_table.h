// The modes the command line can select, by word count and option word.
#pragma once

#include <string>

#include "driver/program_run.h"

namespace lutorix {

// A mode reads its positional words from run.arguments and returns the exit code.
using ModeFunction = int (*)(ProgramRun& run);

struct ModeEntry {
  int wordCount;
  const char* lower;  // the option in lower case, e.g. "-f"
  const char* upper;  // and in upper case, e.g. "-F"
  ModeFunction run;
};

// The mode registered for `wordCount` words whose option word is `option`
// (exact match, either spelling; the first entry of the table wins), or null.
ModeFunction FindMode(int wordCount, const std::string& option);

}  // namespace lutorix
