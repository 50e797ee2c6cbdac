// Measurement tables of a made-up panel, for tests of everything that reads
// them: fills g_Run.measWhite/Red/Green/Blue, g_Run.lumaWhite/Red/Green/Blue and
// g_Run.chromaticities as a reader does for a complete measurement (16 grid
// levels, row 0 black). Call lutorix::ResetTables first; the grid and the
// level scale in force (8-bit or 7-bit) are used.
#pragma once

#include <array>
#include <cmath>
#include <vector>

#include "core/run_state.h"
#include "support/global_run.h"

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

  // Luminance of primary `channel` alone at drive level `level`.
  double ChannelLuminance(int channel, double level) const {
    const double dark = darkLevel[channel];
    if (level <= dark) {
      static const double kPattern[] = {0.0, 1.0, -0.6, 0.8, -1.0, 0.4, -0.2, 0.9};
      const int slot = static_cast<int>(level) % 8;
      return black + darkNoise * kPattern[(slot + 3 * channel) % 8];
    }
    const double u = (level - dark) / (lutorix::g_Run.scale.inputMax - dark);
    return black + peak[channel] * std::pow(u, exponent[channel]);
  }

  // Luminance of the grey (all three primaries) at `level`.
  double GreyLuminance(double level) const {
    double y = black;
    for (int c = 0; c < 3; ++c) y += ChannelLuminance(c, level) - black;
    return y;
  }
};

// Fills the measurement tables from `panel`.
inline void FillMeasurementTables(const SyntheticPanel& panel) {
  using namespace lutorix;
  std::vector<double>* tables[4] = {&g_Run.measWhite, &g_Run.measRed, &g_Run.measGreen, &g_Run.measBlue};
  Curve* lumas[4] = {&g_Run.lumaWhite, &g_Run.lumaRed, &g_Run.lumaGreen, &g_Run.lumaBlue};
  const std::array<double, 2>* colours[4] = {&panel.white, &panel.red, &panel.green, &panel.blue};
  for (int t = 0; t < 4; ++t) {
    tables[t]->clear();
    lumas[t]->clear();
    for (int k = 0; k < kLevelCount; ++k) {
      const double level = g_Run.scale.grid[k];
      const std::array<double, 2>& xy = k == 0 ? panel.white : *colours[t];
      const double y = k == 0   ? panel.black
                       : t == 0 ? panel.GreyLuminance(level)
                                : panel.ChannelLuminance(t - 1, level);
      tables[t]->insert(tables[t]->end(), {xy[0], xy[1], y});
      lumas[t]->push_back({level, y});
    }
  }
  g_Run.chromaticities.clear();
  for (int k = 0; k < kLevelCount; ++k) {
    const auto xy = [k](const std::vector<double>& table, int i) {
      return static_cast<float>(table[3 * k + i]);
    };
    g_Run.chromaticities.push_back({xy(g_Run.measRed, 0), xy(g_Run.measRed, 1), xy(g_Run.measGreen, 0),
                                xy(g_Run.measGreen, 1), xy(g_Run.measBlue, 0), xy(g_Run.measBlue, 1),
                                xy(g_Run.measWhite, 0), xy(g_Run.measWhite, 1)});
  }
}

}  // namespace lutorix_test
