// What the benchmarks share: a scratch folder, and the example panel loaded
// into the global tables as a CSV mode's reader loads it.
#pragma once

#include <string>

namespace lutorix_bench {

// `name` ("file" or "folder/file") in a scratch folder of this process,
// removed at exit; its folder is made when missing.
std::string ScratchPath(const std::string& name);

// The example panel in a scratch folder of its own, with the level-correction
// file beside it or without it; returns the measurement file's path.
std::string PanelWithCorrections();
std::string PanelAlone();

// Fresh tables (7-bit levels when asked), a new calibration object, and the
// measurement file at `panel` read into them. Aborts when it cannot be read.
void LoadPanel(const std::string& panel, bool sevenBit);

// The example panel computed with the corrected ramps, as -c computes it;
// g_Run.calibration then holds the result. Aborts when it fails.
void ComputeExamplePanel();

}  // namespace lutorix_bench
