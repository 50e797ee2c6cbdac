// Measurements of a made-up additive panel whose black tints its readings,
// for tests of the panel model and of what is predicted from it.
#pragma once

#include <array>

#include "model/panel_model.h"
#include "support/synthetic_panel.h"

namespace lutorix_test {

// The readings an additive panel with the parameters of `panel` gives: each
// ramp's reading is the black (at the grey's chromaticity) plus the light
// of its channels, chromaticity included, so that a black above 0 tints
// the dark readings as it does on a real panel.
inline lutorix::PanelMeasurements AdditiveMeasurements(const SyntheticPanel& panel) {
  using lutorix::ColorTriple;
  const auto xyz = [](std::array<double, 2> xy, double y) {
    return lutorix::XyyToXyz({xy[0], xy[1], y});
  };
  const auto reading = [](const ColorTriple& v) {
    const double sum = v[0] + v[1] + v[2];
    return lutorix::Xyy{v[0] / sum, v[1] / sum, v[1]};
  };
  const std::array<double, 2> primaries[3] = {panel.red, panel.green, panel.blue};
  lutorix::PanelMeasurements m;
  m.levels.assign(lutorix::kLevelGrid8Bit, lutorix::kLevelGrid8Bit + lutorix::kLevelCount);
  m.black = {panel.white[0], panel.white[1], panel.black};
  for (int k = 1; k < lutorix::kLevelCount; ++k) {
    ColorTriple grey = xyz(panel.white, panel.black);
    for (int c = 0; c < 3; ++c) {
      ColorTriple v = xyz(panel.white, panel.black);
      const ColorTriple light =
          xyz(primaries[c], panel.ChannelLuminance(c, m.levels[k]) - panel.black);
      for (int i = 0; i < 3; ++i) {
        v[i] += light[i];
        grey[i] += light[i];
      }
      m.ramps[static_cast<std::size_t>(c)].push_back(reading(v));
    }
    m.ramps[lutorix::kRampGrey].push_back(reading(grey));
  }
  return m;
}

}  // namespace lutorix_test
