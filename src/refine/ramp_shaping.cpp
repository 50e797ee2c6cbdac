#include "refine/ramp_shaping.h"

#include <algorithm>
#include <cmath>

#include "model/level_corrections.h"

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

void ApplyRelativeCorrections(const LevelScale& scale, const LevelCorrectionBlock& block,
                              int channel, RampValues* ramp) {
  for (std::size_t i = 0; i < ramp->size(); ++i) {
    (*ramp)[i] *= 1 + CorrectionShare(scale, block, channel, static_cast<double>(i));
  }
}

bool ToRampCurve(const LevelScale& scale, const RampValues& ramp, Curve* curve) {
  curve->clear();
  for (std::size_t i = 0; i < ramp.size(); ++i) {
    if (!std::isfinite(ramp[i])) return false;
    const double v = NearestRampValue(std::min(std::max(ramp[i], 0.0), scale.outputMax));
    curve->push_back({static_cast<double>(i), v});
  }
  return true;
}

}  // namespace lutorix
