#include "model/level_corrections.h"

#include <algorithm>


namespace lutorix {

namespace {

constexpr int kRec709Key = 6;
constexpr int kDefaultKey = 1;

}  // namespace

int CorrectionKey(int key) { return key == kRec709Key ? kDefaultKey : key; }

double CorrectionShare(RunState& run, const LevelCorrectionBlock& block, int channel, double level) {
  // The relative change at grid entry j; none at entry 0.
  const auto change = [&](int j) { return j == 0 ? 0.0 : block[channel][j - 1] / 1000.0; };
  int j = 0;
  while (j + 1 < kLevelCount - 1 && run.scale.grid[j + 1] < level) ++j;
  const double lo = run.scale.grid[j], hi = run.scale.grid[j + 1];
  const double t = std::min(std::max((level - lo) / (hi - lo), 0.0), 1.0);
  return change(j) + t * (change(j + 1) - change(j));
}

}  // namespace lutorix
