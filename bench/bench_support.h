// What the benchmarks share: a scratch folder, and the example panel loaded
// into a run's tables as a CSV mode's reader loads it.
#pragma once

#include <string>

#include "core/run_state.h"

namespace lutorix_bench {

// `name` ("file" or "folder/file") in a scratch folder of this process,
// removed at exit; its folder is made when missing.
std::string ScratchPath(const std::string& name);

// The example panel in a scratch folder of its own, with the level-correction
// file beside it or without it; returns the measurement file's path.
std::string PanelWithCorrections();
std::string PanelAlone();

// A fresh run (7-bit levels when asked) with a new calibration object, and the
// measurement file at `panel` read into it. Aborts when it cannot be read.
lutorix::RunState LoadPanel(const std::string& panel, bool sevenBit);

// The example panel computed with the corrected ramps, as -c computes it;
// the run's calibration then holds the result. Aborts when it fails.
lutorix::RunState ComputeExamplePanel();

}  // namespace lutorix_bench
