// Measurement tables of a made-up panel, for tests of everything that reads
// them: fills measWhite/Red/Green/Blue, lumaWhite/Red/Green/Blue and
// chromaticities as a reader does for a complete measurement (16 grid
// levels, row 0 black), on a grid and level scale (8-bit or 7-bit).
#pragma once

#include <array>
#include <cmath>
#include <vector>

#include "core/run_state.h"

namespace lutorix_test {

struct SyntheticPanel {
  // CIE xy of the primaries and of the grey; black measures as the grey's xy.
  std::array<double, 2> red{0.64, 0.33};
  std::array<double, 2> green{0.30, 0.60};
  std::array<double, 2> blue{0.15, 0.06};
  std::array<double, 2> white{0.3127, 0.3290};
  // Luminance (cd/m2) each primary adds at full drive, and above black at
  // level 0. The defaults are the sRGB shares of a 250 cd/m2 white.
  std::array<double, 3> peak{53.15, 178.8, 18.05};
  double black = 0.0;
  // Each primary follows peak * ((L - dark) / (max - dark))^exponent above
  // black; at and below its dark level it gives no light, only
  // `darkNoise` times a fixed pattern of +-1 values (measurement noise).
  std::array<double, 3> exponent{2.2, 2.2, 2.2};
  std::array<double, 3> darkLevel{0, 0, 0};
  double darkNoise = 0.0;
  // The top drive level: 255, or 127 on a 7-bit level scale.
  double inputMax = 255.0;
  // How far the primaries' xy move toward the grey's at the lowest level
  // (0 to 1; none at full drive, in proportion to what is left below it), as
  // a real panel's primaries pale toward black: every level's chromaticity
  // record then differs from the others'.
  double drift = 0.0;

  // CIE xy of primary `channel` at drive level `level`.
  std::array<double, 2> ChannelXy(int channel, double level) const {
    const std::array<double, 2>& full = channel == 0 ? red : channel == 1 ? green : blue;
    const double share = drift * (1 - level / inputMax);
    return {full[0] + share * (white[0] - full[0]), full[1] + share * (white[1] - full[1])};
  }

  // Luminance of primary `channel` alone at drive level `level`.
  double ChannelLuminance(int channel, double level) const {
    const double dark = darkLevel[channel];
    if (level <= dark) {
      static const double kPattern[] = {0.0, 1.0, -0.6, 0.8, -1.0, 0.4, -0.2, 0.9};
      const int slot = static_cast<int>(level) % 8;
      return black + darkNoise * kPattern[(slot + 3 * channel) % 8];
    }
    const double u = (level - dark) / (inputMax - dark);
    return black + peak[channel] * std::pow(u, exponent[channel]);
  }

  // Luminance of the grey (all three primaries) at `level`.
  double GreyLuminance(double level) const {
    double y = black;
    for (int c = 0; c < 3; ++c) y += ChannelLuminance(c, level) - black;
    return y;
  }
};

// Fills the measurement tables of `measurements` from `panel`, driven on
// `scale`; the rest of `measurements` is left as it was.
inline void FillMeasurementTables(const lutorix::LevelScale& scale,
                                  lutorix::Measurements& measurements, SyntheticPanel panel) {
  using namespace lutorix;
  panel.inputMax = scale.inputMax;
  std::vector<double>* tables[4] = {&measurements.measWhite, &measurements.measRed,
                                    &measurements.measGreen, &measurements.measBlue};
  Curve* lumas[4] = {&measurements.lumaWhite, &measurements.lumaRed, &measurements.lumaGreen,
                     &measurements.lumaBlue};
  for (int t = 0; t < 4; ++t) {
    tables[t]->clear();
    lumas[t]->clear();
    for (int k = 0; k < kLevelCount; ++k) {
      const double level = scale.grid[k];
      const std::array<double, 2> xy =
          k == 0 || t == 0 ? panel.white : panel.ChannelXy(t - 1, level);
      const double y = k == 0   ? panel.black
                       : t == 0 ? panel.GreyLuminance(level)
                                : panel.ChannelLuminance(t - 1, level);
      tables[t]->insert(tables[t]->end(), {xy[0], xy[1], y});
      lumas[t]->push_back({level, y});
    }
  }
  measurements.chromaticities.clear();
  for (int k = 0; k < kLevelCount; ++k) {
    const auto xy = [k](const std::vector<double>& table, int i) {
      return static_cast<float>(table[3 * k + i]);
    };
    measurements.chromaticities.push_back(
        {xy(measurements.measRed, 0), xy(measurements.measRed, 1), xy(measurements.measGreen, 0),
         xy(measurements.measGreen, 1), xy(measurements.measBlue, 0), xy(measurements.measBlue, 1),
         xy(measurements.measWhite, 0), xy(measurements.measWhite, 1)});
  }
}

// Fills the measurement tables of `run` from `panel`, driven on the run's
// level scale.
inline void FillMeasurementTables(lutorix::RunState& run, const SyntheticPanel& panel) {
  FillMeasurementTables(run.scale, run.measurements, panel);
}

}  // namespace lutorix_test
