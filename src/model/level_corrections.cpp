#include "model/level_corrections.h"

#include <algorithm>

#include "core/profile_list.h"

namespace lutorix {

int CorrectionKey(int key) {
  const ProfileInfo* profile = ProfileOfWhiteKey(key);
  return profile != nullptr ? profile->correctionKey : key;
}

double CorrectionShare(const LevelScale& scale, const LevelCorrectionBlock& block, int channel,
                       double level) {
  // The relative change at grid entry j; none at entry 0.
  const auto change = [&](int j) { return j == 0 ? 0.0 : block[channel][j - 1] / 1000.0; };
  int j = 0;
  while (j + 1 < kLevelCount - 1 && scale.grid[j + 1] < level) ++j;
  const double lo = scale.grid[j], hi = scale.grid[j + 1];
  const double t = std::min(std::max((level - lo) / (hi - lo), 0.0), 1.0);
  return change(j) + t * (change(j + 1) - change(j));
}

}  // namespace lutorix
