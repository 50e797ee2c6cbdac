// One run of the program: its command line and the working data of the
// calibration it carries out. RunLutorix makes one per call and hands it to
// the option it runs; nothing else lives longer than the run.
#pragma once

#include <string>
#include <vector>

#include "core/run_state.h"

namespace lutorix {

struct ProgramRun : RunState {
  // The command line (empty for fewer than two words) and the tables of the
  // level scale it selects.
  ProgramRun(std::vector<std::string> words, bool sevenBit)
      : RunState(sevenBit), arguments(std::move(words)) {}

  std::vector<std::string> arguments;
  // A quiet run records its failure but prints nothing: a lot tells each
  // panel's failure in its summary instead.
  bool quiet = false;
};

}  // namespace lutorix
