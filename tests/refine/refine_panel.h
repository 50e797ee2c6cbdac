// A made-up additive panel for the tests of the refined calibration: its
// true light at any drive, and the 16-level measurements of it, optionally
// with a fixed pattern of relative reading errors standing in for noise.
#pragma once

#include <array>
#include <cmath>
#include <stdexcept>

#include "core/failure.h"
#include "model/normal_deviates.h"
#include "model/panel_model.h"
#include "model/reading_noise.h"

namespace lutorix_test {

struct RefinePanel {
  std::array<std::array<double, 2>, 3> primaries{{{0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}}};
  std::array<double, 3> peak{53.15, 178.8, 18.05};  // cd/m2 each channel adds at full drive
  std::array<double, 3> exponent{2.2, 2.2, 2.2};
  std::array<double, 2> blackXy{0.265, 0.27};  // a bluish black, as laptop panels have
  double black = 0.25;                         // cd/m2
  // Each primary's chromaticity moves towards D65 as its drive falls, by
  // drift * (1 - drive / 255)^2 of the way.
  double drift = 0;
  // Each reading's X, Y, Z are off by `noise` times a fixed pattern of +-1.
  double noise = 0;

  lutorix::ColorTriple BlackXyz() const {
    return lutorix::XyyToXyz({blackXy[0], blackXy[1], black});
  }

  // XYZ channel c adds above the black at `drive` (0..255).
  lutorix::ColorTriple Added(int c, double drive) const {
    const double u = std::fmax(drive, 0.0) / 255.0;
    const double shift = drift * (1 - u) * (1 - u);
    const double x = primaries[c][0] + shift * (0.3127 - primaries[c][0]);
    const double y = primaries[c][1] + shift * (0.3290 - primaries[c][1]);
    return lutorix::XyyToXyz({x, y, peak[c] * std::pow(u, exponent[c])});
  }

  lutorix::ColorTriple Light(const lutorix::ColorTriple& drive) const {
    lutorix::ColorTriple xyz = BlackXyz();
    for (int c = 0; c < 3; ++c) {
      const lutorix::ColorTriple a = Added(c, drive[c]);
      for (int i = 0; i < 3; ++i) xyz[i] += a[i];
    }
    return xyz;
  }

  lutorix::PanelMeasurements Measure() const {
    static const double kPattern[] = {0.9, -0.7, 0.3, -1.0, 0.6, 0.1, -0.4, 1.0, -0.8, 0.5, -0.2};
    int n = 0;
    const auto reading = [&](lutorix::ColorTriple v) {
      for (double& component : v) component *= 1 + noise * kPattern[n++ % 11];
      const double sum = v[0] + v[1] + v[2];
      return lutorix::Xyy{v[0] / sum, v[1] / sum, v[1]};
    };
    lutorix::PanelMeasurements m;
    m.levels.assign(lutorix::kLevelGrid8Bit, lutorix::kLevelGrid8Bit + lutorix::kLevelCount);
    m.black = {blackXy[0], blackXy[1], black};
    for (int k = 1; k < lutorix::kLevelCount; ++k) {
      const double level = m.levels[k];
      for (int c = 0; c < 3; ++c) {
        lutorix::ColorTriple drive{};
        drive[c] = level;
        m.ramps[c].push_back(reading(Light(drive)));
      }
      m.ramps[lutorix::kRampGrey].push_back(reading(Light({level, level, level})));
    }
    return m;
  }

  lutorix::PanelModel Model() const {
    lutorix::Failure failure;
    lutorix::PanelModel model;
    if (!lutorix::PanelModel::Build(failure, Measure(), &model)) {
      throw std::logic_error(failure.what + ": " + failure.subject);
    }
    return model;
  }
};

// `panel`'s readings, each X, Y, Z off by a normal deviate of the spread an
// instrument of noise `level` has.
inline lutorix::PanelMeasurements NoisyReadings(const RefinePanel& panel,
                                                const lutorix::NoiseLevel& level,
                                                lutorix::NormalDeviates& random) {
  lutorix::PanelMeasurements m = panel.Measure();
  const auto noisy = [&](lutorix::Xyy& reading) {
    lutorix::ColorTriple v = lutorix::XyyToXyz(reading);
    const lutorix::ColorTriple variance = lutorix::ReadingVariance(v, level);
    for (std::size_t i = 0; i < 3; ++i) v[i] += std::sqrt(variance[i]) * random.Next();
    reading = lutorix::XyzToXyy(v);
  };
  noisy(m.black);
  for (auto& ramp : m.ramps) {
    for (lutorix::Xyy& reading : ramp) noisy(reading);
  }
  return m;
}

}  // namespace lutorix_test
