// The instrument's noise from patches read more than once: a direct measure
// that the fit of the panel model and the report's likely ranges take.
#include <gtest/gtest.h>

#include <cmath>

#include "core/failure.h"
#include "model/measurement_smoothing.h"
#include "model/noise_spread.h"
#include "model/normal_deviates.h"
#include "model/reading_noise.h"
#include "refine/refine_panel.h"

namespace lutorix {
namespace {

// `panel`'s readings with each patch of the grey and blue ramps and the black
// read `count` times by an instrument of noise `level`: the sample variance
// of each, as a reader hands it in.
PanelMeasurements WithRepeats(const lutorix_test::RefinePanel& panel, const NoiseLevel& level,
                              int count, NormalDeviates& random) {
  PanelMeasurements m = panel.Measure();
  const auto repeat = [&](const Xyy& reading) {
    const ColorTriple centre = XyyToXyz(reading);
    const ColorTriple variance = ReadingVariance(centre, level);
    std::vector<ColorTriple> reads(static_cast<std::size_t>(count));
    PanelMeasurements::Repeat r;
    r.count = count;
    for (ColorTriple& v : reads) {
      for (std::size_t i = 0; i < 3; ++i) v[i] = centre[i] + std::sqrt(variance[i]) * random.Next();
      for (std::size_t i = 0; i < 3; ++i) r.xyz[i] += v[i] / count;
    }
    for (const ColorTriple& v : reads) {
      for (std::size_t i = 0; i < 3; ++i) r.variance[i] += (v[i] - r.xyz[i]) * (v[i] - r.xyz[i]) / (count - 1);
    }
    m.repeats.push_back(r);
  };
  repeat(m.black);
  for (const int ramp : {kRampGrey, kRampBlue}) {
    for (const Xyy& reading : m.ramps[static_cast<std::size_t>(ramp)]) repeat(reading);
  }
  return m;
}

TEST(RepeatNoise, RecoversTheInstrumentsFloorAndShare) {
  const lutorix_test::RefinePanel panel;
  // What matters is the spread it gives a reading, dim or bright: the
  // lesser of the two parts, hidden under the greater, is known less well.
  const PanelMeasurements clean = panel.Measure();
  const ColorTriple dim = XyyToXyz(clean.black), bright = XyyToXyz(clean.ramps[kRampGrey].back());
  for (const NoiseLevel level : {NoiseLevel{1.0, 1.0}, NoiseLevel{2.5, 0.4}, NoiseLevel{0.5, 3.0}}) {
    NormalDeviates random(7);
    const PanelMeasurements m = WithRepeats(panel, level, 8, random);
    NoiseLevel measured;
    ASSERT_TRUE(NoiseOfRepeats(m, &measured));
    for (const ColorTriple& xyz : {dim, bright}) {
      const ColorTriple want = ReadingVariance(xyz, level), got = ReadingVariance(xyz, measured);
      for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(std::sqrt(got[i]), std::sqrt(want[i]), 0.15 * std::sqrt(want[i]))
            << level.floor << " " << level.share << " Y " << xyz[1];
      }
    }
    EXPECT_EQ(measured.repeatedReadings, 31 * 8);
    // The report's estimate takes the repeats over the readings' misses.
    Failure failure;
    PanelModel model;
    ASSERT_TRUE(BuildFittedModel(failure, m, &model)) << failure.what;
    const NoiseLevel estimated = EstimateNoiseLevel(model);
    EXPECT_EQ(estimated.floor, measured.floor);
    EXPECT_EQ(estimated.repeatedReadings, measured.repeatedReadings);
    // The fit weighs readings by the larger of what was measured and what
    // is assumed.
    const NoiseLevel fit = FitNoise(m);
    EXPECT_EQ(fit.floor, std::max(1.0, measured.floor));
    EXPECT_EQ(fit.share, std::max(1.0, measured.share));
  }
}

TEST(RepeatNoise, TooFewRepeatsTellNothing) {
  const lutorix_test::RefinePanel panel;
  NormalDeviates random(3);
  PanelMeasurements m = WithRepeats(panel, {}, 2, random);
  m.repeats.resize(5);  // five degrees of freedom
  NoiseLevel measured;
  EXPECT_FALSE(NoiseOfRepeats(m, &measured));
  EXPECT_EQ(FitNoise(m).floor, 1.0);
  EXPECT_EQ(FitNoise(m).share, 1.0);
}

}  // namespace
}  // namespace lutorix
