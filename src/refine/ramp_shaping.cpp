#include "refine/ramp_shaping.h"

#include <algorithm>
#include <cmath>

namespace lutorix {

void MakeNonDecreasing(RampValues* ramp) {
  // Blocks of pooled values: their mean and how many values they hold.
  std::vector<double> mean;
  std::vector<std::size_t> count;
  for (double v : *ramp) {
    mean.push_back(v);
    count.push_back(1);
    while (mean.size() > 1 && mean[mean.size() - 2] > mean.back()) {
      const std::size_t n = count.back() + count[count.size() - 2];
      const double merged =
          (mean.back() * count.back() + mean[mean.size() - 2] * count[count.size() - 2]) / n;
      mean.pop_back();
      count.pop_back();
      mean.back() = merged;
      count.back() = n;
    }
  }
  std::size_t i = 0;
  for (std::size_t b = 0; b < mean.size(); ++b) {
    for (std::size_t k = 0; k < count[b]; ++k) (*ramp)[i++] = mean[b];
  }
}

void ApplyRelativeCorrections(const CorrectionBlock& block, int channel, RampValues* ramp) {
  // The relative change at grid entry j; none at entry 0.
  const auto change = [&](int j) { return j == 0 ? 0.0 : block[channel][j - 1] / 1000.0; };
  for (std::size_t i = 0; i < ramp->size(); ++i) {
    const double level = static_cast<double>(i);
    int j = 0;
    while (j + 1 < kLevelCount - 1 && g_LevelGrid[j + 1] < level) ++j;
    const double lo = g_LevelGrid[j], hi = g_LevelGrid[j + 1];
    const double t = std::min(std::max((level - lo) / (hi - lo), 0.0), 1.0);
    (*ramp)[i] *= 1 + change(j) + t * (change(j + 1) - change(j));
  }
}

bool ToRampCurve(const RampValues& ramp, Curve* curve) {
  curve->clear();
  for (std::size_t i = 0; i < ramp.size(); ++i) {
    if (!std::isfinite(ramp[i])) return false;
    const double v = NearestRampValue(std::min(std::max(ramp[i], 0.0), g_OutputLevelMax));
    curve->push_back({static_cast<double>(i), v});
  }
  return true;
}

}  // namespace lutorix
