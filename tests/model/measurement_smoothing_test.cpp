#include "model/measurement_smoothing.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/failure.h"
#include "core/level_scale.h"
#include "model/normal_deviates.h"
#include "refine/refine_panel.h"

namespace lutorix {
namespace {

using lutorix_test::RefinePanel;

PanelModel SmoothedModel(const PanelMeasurements& m) {
  Failure failure;
  PanelMeasurements smoothed;
  EXPECT_TRUE(SmoothMeasurements(failure, m, &smoothed)) << failure.what;
  PanelModel model;
  EXPECT_TRUE(PanelModel::Build(failure, smoothed, &model)) << failure.what;
  return model;
}

PanelModel RawModel(const PanelMeasurements& m) {
  Failure failure;
  PanelModel model;
  EXPECT_TRUE(PanelModel::Build(failure, m, &model));
  return model;
}

// Relative miss of the model's light of channel c at `drive` from the panel's.
double LightMiss(const PanelModel& model, const RefinePanel& panel, int c, double drive) {
  ColorTriple d{};
  d[c] = drive;
  const ColorTriple shown = model.PredictXyz(d), truth = panel.Light(d);
  const ColorTriple black = panel.BlackXyz();
  const double added = truth[1] - black[1];
  double worst = 0;
  for (int i = 0; i < 3; ++i) worst = std::fmax(worst, std::fabs(shown[i] - truth[i]));
  return worst / added;
}

TEST(MeasurementSmoothing, GivesEveryDriveLevelWithTheGreyAsTheSum) {
  Failure failure;
  RefinePanel panel;
  PanelMeasurements smoothed;
  ASSERT_TRUE(SmoothMeasurements(failure, panel.Measure(), &smoothed));
  ASSERT_EQ(smoothed.levels.size(), 256u);
  for (int level = 0; level <= 255; ++level) EXPECT_EQ(smoothed.levels[level], level);
  for (const auto& ramp : smoothed.ramps) ASSERT_EQ(ramp.size(), 255u);
  EXPECT_NEAR(smoothed.black.Y, panel.black, 1e-9);
  const ColorTriple grey = XyyToXyz(smoothed.ramps[kRampGrey][99]);  // level 100
  const ColorTriple truth = panel.Light({100, 100, 100});
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(grey[i] / truth[i], 1, 1e-4);
}

TEST(MeasurementSmoothing, FollowsASmoothPanelBetweenItsLevels) {
  // Noise-free readings of power laws with drifting primaries: the fit
  // follows the panel where interpolating the readings cannot (between
  // the dark levels the interpolation misses by per cent).
  RefinePanel panel;
  panel.exponent = {2.0, 2.25, 2.4};
  panel.drift = 0.05;
  const PanelMeasurements m = panel.Measure();
  const PanelModel smooth = SmoothedModel(m), raw = RawModel(m);
  for (int c = 0; c < 3; ++c) {
    for (double drive : {25.0, 42.0, 100.0, 200.0, 250.0}) {
      EXPECT_LT(LightMiss(smooth, panel, c, drive), 2e-3) << c << " at " << drive;
    }
  }
  EXPECT_GT(LightMiss(raw, panel, 1, 25), 1e-2);
}

TEST(MeasurementSmoothing, AveragesOutReadingNoise) {
  RefinePanel panel;
  panel.noise = 0.003;
  RefinePanel exact = panel;
  exact.noise = 0;
  const PanelModel smooth = SmoothedModel(panel.Measure()), raw = RawModel(panel.Measure());
  double smoothSum = 0, rawSum = 0;
  for (int c = 0; c < 3; ++c) {
    for (int k = 3; k < kLevelCount; ++k) {
      const double s = LightMiss(smooth, exact, c, kLevelGrid8Bit[k]);
      const double r = LightMiss(raw, exact, c, kLevelGrid8Bit[k]);
      smoothSum += s * s;
      rawSum += r * r;
    }
  }
  EXPECT_LT(smoothSum, 0.5 * rawSum);
}

TEST(MeasurementSmoothing, AtFullDriveKeepsNoCoefficientTheReadingsDoNotCallFor) {
  // Primaries that keep their colour, read with noise: a calibration's white
  // is mixed at full drive, the end of the levels, where every coefficient
  // more than the panel needs carries the readings' noise into the model.
  // The model's full-drive light must miss the panel's by well under what
  // the top reading does.
  RefinePanel panel;
  panel.noise = 0.003;
  RefinePanel exact = panel;
  exact.noise = 0;
  const PanelModel smooth = SmoothedModel(panel.Measure()), raw = RawModel(panel.Measure());
  const double full = smooth.FullLevel();
  for (int c = 0; c < 3; ++c) {
    EXPECT_LT(LightMiss(smooth, exact, c, full), 0.5 * LightMiss(raw, exact, c, full)) << c;
  }
}

// `panel`'s readings with normal noise of relative spread `share` on each of
// X, Y, Z, drawn from `random` (deviates of spread 1).
PanelMeasurements NoisyMeasurements(const RefinePanel& panel, double share,
                                    NormalDeviates& random) {
  PanelMeasurements m = panel.Measure();
  const auto noisy = [&](Xyy& reading) {
    ColorTriple v = XyyToXyz(reading);
    for (double& component : v) component *= 1 + share * random.Next();
    const double sum = v[0] + v[1] + v[2];
    reading = {v[0] / sum, v[1] / sum, v[1]};
  };
  noisy(m.black);
  for (auto& ramp : m.ramps) {
    for (Xyy& reading : ramp) noisy(reading);
  }
  return m;
}

// Every X, Y, Z of the grey ramp's readings times `factor`.
void ScaleGrey(PanelMeasurements& m, double factor) {
  for (Xyy& reading : m.ramps[kRampGrey]) reading.Y *= factor;
}

// Relative miss of the model's full-drive white (all three channels at full
// drive) from the panel's, worst of X, Y, Z.
double WhiteMiss(const PanelModel& model, const RefinePanel& panel) {
  const double full = model.FullLevel();
  const ColorTriple shown = model.PredictXyz({full, full, full});
  const ColorTriple truth = panel.Light({full, full, full});
  double worst = 0;
  for (int i = 0; i < 3; ++i) worst = std::fmax(worst, std::fabs(shown[i] / truth[i] - 1));
  return worst;
}

TEST(MeasurementSmoothing, TheGreyRampSharpensTheWhite) {
  // With additive mixing each grey reading is one more reading of the
  // channels' sum: over many noise draws the full-drive white misses the
  // panel's by clearly less than when the grey ramp is left out (a grey
  // ramp 5 % too bright does not add up, so the channels keep their own
  // fits).
  RefinePanel panel;
  panel.exponent = {2.1, 2.25, 2.4};
  panel.drift = 0.03;
  NormalDeviates random(7);
  double joint = 0, alone = 0;
  const int draws = 40;
  for (int n = 0; n < draws; ++n) {
    PanelMeasurements m = NoisyMeasurements(panel, 0.001, random);
    const double a = WhiteMiss(SmoothedModel(m), panel);
    ScaleGrey(m, 1.05);
    const double b = WhiteMiss(SmoothedModel(m), panel);
    joint += a * a;
    alone += b * b;
  }
  EXPECT_LT(std::sqrt(joint / draws), 0.8 * std::sqrt(alone / draws));
}

TEST(MeasurementSmoothing, AGreyRampThatDoesNotAddUpIsLeftOut) {
  // Grey readings a few per cent off the sum of the channels (a panel that
  // does not mix additively) give the channels nothing: too bright or too
  // dim, the model is the same, and follows the channels, not the grey.
  RefinePanel panel;
  panel.noise = 0.002;
  RefinePanel exact = panel;
  exact.noise = 0;
  for (double factor : {0.97, 1.03}) {
    PanelMeasurements bright = panel.Measure(), dim = panel.Measure();
    ScaleGrey(bright, factor);
    ScaleGrey(dim, 1 / factor);
    const PanelModel a = SmoothedModel(bright), b = SmoothedModel(dim);
    for (int c = 0; c < 3; ++c) {
      for (double drive : {40.0, 128.0, 255.0}) {
        EXPECT_EQ(a.Luminance(c, drive), b.Luminance(c, drive)) << factor << " " << c;
      }
    }
    EXPECT_LT(WhiteMiss(a, exact), 0.01) << factor;
  }
}

TEST(MeasurementSmoothing, KeepsAChannelTheFitDoesNotFollow) {
  // Green's reading at level 136 is 5 % brighter than its neighbours
  // suggest: more than noise, so green stays as measured; the others are
  // still fitted.
  RefinePanel panel;
  PanelMeasurements m = panel.Measure();
  const ColorTriple bump = panel.Added(1, 136);
  ColorTriple reading = panel.Light({0, 136, 0});
  for (int i = 0; i < 3; ++i) reading[i] += 0.05 * bump[i];
  const double sum = reading[0] + reading[1] + reading[2];
  m.ramps[kRampGreen][7] = {reading[0] / sum, reading[1] / sum, reading[1]};
  const PanelModel smooth = SmoothedModel(m), raw = RawModel(m);
  for (double drive : {119.0, 130.0, 136.0, 140.0}) {
    EXPECT_NEAR(smooth.Luminance(kRampGreen, drive), raw.Luminance(kRampGreen, drive), 1e-9);
  }
  EXPECT_NEAR(smooth.Luminance(kRampGreen, 136), reading[1], 1e-9);
  EXPECT_LT(LightMiss(smooth, panel, kRampRed, 25), 2e-3);
}

TEST(MeasurementSmoothing, ADimReadingsChromaticityCountsForLittle) {
  // Blue's first reading carries an instrument's floor of noise on X and Z:
  // far off in chromaticity, within its noise all the same. The blue the
  // fit gives at full drive stays that of the bright readings.
  RefinePanel panel;
  PanelMeasurements m = panel.Measure();
  ColorTriple reading = panel.Light({0, 0, 17});
  reading[0] += 0.03;
  reading[2] -= 0.06;
  const double sum = reading[0] + reading[1] + reading[2];
  m.ramps[kRampBlue][0] = {reading[0] / sum, reading[1] / sum, reading[1]};
  const PanelModel smooth = SmoothedModel(m);
  const std::array<double, 2> fitted = smooth.Chromaticity(kRampBlue, 255);
  EXPECT_NEAR(fitted[0], panel.primaries[2][0], 5e-4);
  EXPECT_NEAR(fitted[1], panel.primaries[2][1], 5e-4);
  EXPECT_LT(LightMiss(smooth, panel, kRampBlue, 120), 2e-3);
}

TEST(MeasurementSmoothing, TheFittedModelKeepsTheReadings) {
  Failure failure;
  RefinePanel panel;
  const PanelMeasurements m = panel.Measure();
  PanelModel model;
  ASSERT_TRUE(BuildFittedModel(failure, m, &model)) << failure.what;
  EXPECT_EQ(model.measurements().levels.size(), 256u);
  ASSERT_EQ(model.readings().levels, m.levels);
  EXPECT_EQ(model.readings().ramps[kRampGrey].back().Y, m.ramps[kRampGrey].back().Y);
}

TEST(MeasurementSmoothing, UnusableMeasurementsFail) {
  Failure failure;
  RefinePanel panel;
  PanelMeasurements m = panel.Measure();
  m.ramps[kRampBlue][3].Y = NAN;
  PanelMeasurements smoothed;
  failure = {};
  EXPECT_FALSE(SmoothMeasurements(failure, m, &smoothed));
  EXPECT_FALSE(failure.what.empty());
}

}  // namespace
}  // namespace lutorix
