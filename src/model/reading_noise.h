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
  // The repeated readings it was measured from (NoiseOfRepeats); 0 when it
  // is assumed or estimated otherwise.
  int repeatedReadings = 0;
};

// The floor and share (NoiseLevel) that best account for spreads, by least
// squares: each X, Y or Z of a reading about `centre` adds its deviation's
// square with the variance the floor and the share would give it, weighed
// by `weight` over the square of the variance an instrument of noise
// `assumed` gives it.
class NoiseFit {
 public:
  void Add(const ColorTriple& centre, const ColorTriple& deviation, double weight, const NoiseLevel& assumed = {});
  // The fit; when one of the two comes out below 0, the other alone.
  NoiseLevel Solve() const;

 private:
  double ff_ = 0, fs_ = 0, ss_ = 0, fr_ = 0, sr_ = 0;
};

// The instrument's noise the repeated readings of `measurements` show: the
// floor and share that best account for the sample variances of their X, Y
// and Z (each weighted by its degrees of freedom). False when they have
// fewer than kFewestRepeatDegrees degrees of freedom in all.
constexpr int kFewestRepeatDegrees = 6;
bool NoiseOfRepeats(const PanelMeasurements& measurements, NoiseLevel* noise);

// The noise the fit of the panel model weighs readings by: the assumed one
// (NoiseLevel{}), or where the repeated readings show a larger floor or
// share, that. (A smaller one is not taken: the assumed share also allows
// for a panel's light following the fitted curves less closely than an
// instrument repeats itself.)
NoiseLevel FitNoise(const PanelMeasurements& measurements);

// The expected variance of each of X, Y, Z of a reading of `xyz`, by an
// instrument of noise `level`.
ColorTriple ReadingVariance(const ColorTriple& xyz, const NoiseLevel& level = {});

// The black's XYZ from every reading that speaks about it: the black
// reading, and at each of the lowest levels the red, green and blue readings
// less the grey reading (with additive mixing, R + G + B - grey is twice
// the black), each weighted by its expected noise. When they do not agree
// within their noise (a panel that does not mix additively) the black
// reading alone. No component is below 0.
ColorTriple EstimateBlack(const PanelMeasurements& measurements, const NoiseLevel& noise = {});

}  // namespace lutorix
