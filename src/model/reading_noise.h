// The noise a colorimeter's reading carries, as the fit of the panel model
// weighs the readings by it. A colorimeter's noise is largely absolute: a
// floor of a few hundredths of a cd/m2 on each of X, Y and Z, whatever the
// patch, on top of a small share of the value. A dim reading (the black,
// the first levels of a ramp, the blue ramp) is therefore far noisier in
// chromaticity than a bright one.
#pragma once

#include "model/panel_model.h"

namespace lutorix {

// One standard deviation of the absolute part on X, Y, Z, in cd/m2, and of
// the relative part: a colorimeter of the kind panels are tuned with on a
// production line.
constexpr double kReadingFloor[3] = {0.012, 0.006, 0.023};
constexpr double kReadingShare = 0.0025;

// A value may be off from what it estimates by this many times its expected
// spread before it tells of something beyond the noise.
constexpr double kNoiseSpreads = 4.0;

// An instrument's noise as multiples of the floor and of the share above.
struct NoiseLevel {
  double floor = 1.0;
  double share = 1.0;
};

// The expected variance of each of X, Y, Z of a reading of `xyz`, by an
// instrument of noise `level`.
ColorTriple ReadingVariance(const ColorTriple& xyz, const NoiseLevel& level = {});

// The black's XYZ from every reading that speaks about it: the black
// reading, and at each of the lowest levels the red, green and blue readings
// less the grey reading (with additive mixing, R + G + B - grey is twice
// the black), each weighted by its expected noise. When they do not agree
// within their noise (a panel that does not mix additively) the black
// reading alone. No component is below 0.
ColorTriple EstimateBlack(const PanelMeasurements& measurements);

}  // namespace lutorix
