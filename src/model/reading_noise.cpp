#include "model/reading_noise.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lutorix {

namespace {

// The levels above the black whose readings take part in the black's
// estimate: the dim ones, where the absolute noise is all there is; above
// them a reading's relative noise outweighs what it says about the black.
constexpr std::size_t kBlackLevels = 3;

}  // namespace

ColorTriple ReadingVariance(const ColorTriple& xyz, const NoiseLevel& level) {
  ColorTriple v{};
  for (std::size_t i = 0; i < 3; ++i) {
    const double floor = level.floor * kReadingFloor[i];
    const double share = level.share * kReadingShare * xyz[i];
    v[i] = floor * floor + share * share;
  }
  return v;
}

ColorTriple EstimateBlack(const PanelMeasurements& m) {
  // Each estimate of the black's XYZ with its variance: the black reading
  // first, then one from each of the lowest levels.
  std::vector<ColorTriple> estimates{XyyToXyz(m.black)}, variances{ReadingVariance(estimates[0])};
  const std::size_t levels = std::min(kBlackLevels, m.levels.size() - 1);
  for (std::size_t k = 0; k < levels; ++k) {
    ColorTriple twice{}, variance{};
    for (int t = 0; t < 4; ++t) {
      const ColorTriple reading = XyyToXyz(m.ramps[static_cast<std::size_t>(t)][k]);
      const ColorTriple v = ReadingVariance(reading);
      for (std::size_t i = 0; i < 3; ++i) {
        twice[i] += t == kRampGrey ? -reading[i] : reading[i];
        variance[i] += v[i];
      }
    }
    // Half the sum has a quarter of its variance.
    estimates.push_back({twice[0] / 2, twice[1] / 2, twice[2] / 2});
    variances.push_back({variance[0] / 4, variance[1] / 4, variance[2] / 4});
  }
  ColorTriple mean{};
  for (std::size_t i = 0; i < 3; ++i) {
    double sum = 0, weight = 0;
    for (std::size_t e = 0; e < estimates.size(); ++e) {
      sum += estimates[e][i] / variances[e][i];
      weight += 1 / variances[e][i];
    }
    mean[i] = sum / weight;
  }
  bool agree = true;
  for (std::size_t e = 0; e < estimates.size(); ++e) {
    for (std::size_t i = 0; i < 3; ++i) {
      agree &= std::fabs(estimates[e][i] - mean[i]) <= kNoiseSpreads * std::sqrt(variances[e][i]);
    }
  }
  const ColorTriple& black = agree ? mean : estimates[0];
  return {std::max(0.0, black[0]), std::max(0.0, black[1]), std::max(0.0, black[2])};
}

}  // namespace lutorix
