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

void NoiseFit::Add(const ColorTriple& centre, const ColorTriple& deviation, double weight, const NoiseLevel& assumed) {
  const ColorTriple floor = ReadingVariance(centre, {1.0, 0.0});
  const ColorTriple share = ReadingVariance(centre, {0.0, 1.0});
  const ColorTriple expected = ReadingVariance(centre, assumed);
  for (std::size_t i = 0; i < 3; ++i) {
    const double w = weight / (expected[i] * expected[i]);
    ff_ += w * floor[i] * floor[i];
    fs_ += w * floor[i] * share[i];
    ss_ += w * share[i] * share[i];
    fr_ += w * floor[i] * deviation[i] * deviation[i];
    sr_ += w * share[i] * deviation[i] * deviation[i];
  }
}

NoiseLevel NoiseFit::Solve() const {
  double a = 0, b = 0;
  const double det = ff_ * ss_ - fs_ * fs_;
  if (det > 0) {
    a = (fr_ * ss_ - sr_ * fs_) / det;
    b = (sr_ * ff_ - fr_ * fs_) / det;
  }
  if (!(a > 0)) {
    a = 0;
    b = sr_ / ss_;
  } else if (!(b > 0)) {
    b = 0;
    a = fr_ / ff_;
  }
  return {std::sqrt(a), std::sqrt(b)};
}

bool NoiseOfRepeats(const PanelMeasurements& measurements, NoiseLevel* noise) {
  int degrees = 0, readings = 0;
  for (const PanelMeasurements::Repeat& repeat : measurements.repeats) {
    if (repeat.count < 2) continue;
    degrees += repeat.count - 1;
    readings += repeat.count;
  }
  if (degrees < kFewestRepeatDegrees) return false;
  // A sample variance of n readings spreads by sigma^2 sqrt(2 / (n - 1)):
  // weighed by the assumed noise first, then again by the noise found.
  NoiseLevel found;
  for (int pass = 0; pass < 2; ++pass) {
    const NoiseLevel assumed{std::max(found.floor, 0.05), std::max(found.share, 0.05)};
    NoiseFit fit;
    for (const PanelMeasurements::Repeat& repeat : measurements.repeats) {
      if (repeat.count < 2) continue;
      const ColorTriple& v = repeat.variance;
      fit.Add(repeat.xyz, {std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2])}, repeat.count - 1, assumed);
    }
    found = fit.Solve();
  }
  *noise = found;
  noise->repeatedReadings = readings;
  return true;
}

NoiseLevel FitNoise(const PanelMeasurements& measurements) {
  NoiseLevel noise;
  NoiseLevel measured;
  if (NoiseOfRepeats(measurements, &measured)) {
    noise.floor = std::max(noise.floor, measured.floor);
    noise.share = std::max(noise.share, measured.share);
  }
  return noise;
}

ColorTriple EstimateBlack(const PanelMeasurements& m, const NoiseLevel& noise) {
  // Each estimate of the black's XYZ with its variance: the black reading
  // first, then one from each of the lowest levels.
  std::vector<ColorTriple> estimates{XyyToXyz(m.black)}, variances{ReadingVariance(estimates[0], noise)};
  const std::size_t levels = std::min(kBlackLevels, m.levels.size() - 1);
  for (std::size_t k = 0; k < levels; ++k) {
    ColorTriple twice{}, variance{};
    for (int t = 0; t < 4; ++t) {
      const ColorTriple reading = XyyToXyz(m.ramps[static_cast<std::size_t>(t)][k]);
      const ColorTriple v = ReadingVariance(reading, noise);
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
