#include "export/native_panel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/level_scale.h"
#include "core/measurements.h"
#include "export/export_fixture.h"
#include "refine/refine_panel.h"
#include "support/synthetic_panel.h"

namespace lutorix {
namespace {

const LevelScale kScale = LevelScale::For(false);

Curve PowerKnots(double exponent) {
  Curve knots;
  for (int k = 0; k < 16; ++k) knots.push_back({17.0 * k, std::pow(k / 15.0, exponent)});
  return knots;
}

TEST(ToneCurve, FollowsAPowerCurveThroughItsKnots) {
  for (const double exponent : {1.0, 1.8, 2.2, 2.6}) {
    SCOPED_TRACE(exponent);
    const std::vector<double> tone = ToneCurveThrough(PowerKnots(exponent));
    ASSERT_EQ(tone.size(), 256u);
    for (int level = 0; level < 256; ++level) {
      const double want = std::pow(level / 255.0, exponent);
      EXPECT_NEAR(tone[level], want, level % 17 == 0 ? 1e-12 : 4e-3) << level;
      if (level > 0) {
        EXPECT_GE(tone[level], tone[level - 1]);
      }
    }
  }
}

TEST(ToneCurve, NeverFallsOrLeavesZeroToOne) {
  // Noisy knots: a dip, an overshoot and a value below zero.
  Curve knots = PowerKnots(2.2);
  knots[3].y = -0.01;
  knots[8].y = knots[6].y;
  knots[14].y = 1.05;
  const std::vector<double> tone = ToneCurveThrough(knots);
  for (int level = 0; level < 256; ++level) {
    EXPECT_GE(tone[level], 0.0);
    EXPECT_LE(tone[level], 1.0);
    if (level > 0) {
      EXPECT_GE(tone[level], tone[level - 1]) << level;
    }
  }
  EXPECT_EQ(ToneCurveThrough({{0, 0.5}}), std::vector<double>(256, 0.0));
}

TEST(NativePanel, TakesTheMeasuredGamutAndResponses) {
  lutorix_test::SyntheticPanel panel;
  panel.exponent = {2.0, 2.2, 2.4};
  panel.black = 0.3;
  Measurements tables;
  lutorix_test::FillMeasurementTables(kScale, tables, panel);
  Failure failure;
  NativePanel native;
  ASSERT_TRUE(NativePanelFromMeasurements(failure, kScale, tables, "m.csv", nullptr, &native))
      << failure.what;
  // The primaries' own light, the black taken off, and their sum.
  EXPECT_NEAR(native.gamut.Rx, 0.64, 2e-3);
  EXPECT_NEAR(native.gamut.By, 0.06, 2e-3);
  EXPECT_NEAR(native.gamut.Wx, 0.3127, 2e-3);
  EXPECT_NEAR(native.gamut.Wy, 0.3290, 2e-3);
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(native.tone[c][0], 0.0);
    EXPECT_DOUBLE_EQ(native.tone[c][255], 1.0);
    // Black is taken off: the curve is the primary's own light.
    EXPECT_NEAR(native.tone[c][128], std::pow(128 / 255.0, panel.exponent[c]), 4e-3) << c;
  }
}

TEST(NativePanel, ADimReadingsNoiseStaysOutOfTheToneCurve) {
  // Blue's first level reads 0.012 cd/m2 too bright, an instrument's floor
  // of noise and a fifth of its light: the tone curve follows the panel
  // model fitted to all the readings, not that one reading.
  // The tables hold an additive panel's readings, its black tinting them.
  lutorix_test::RefinePanel panel;
  const PanelMeasurements m = panel.Measure();
  Measurements tables;
  lutorix_test::FillTablesFromReadings(tables, m);
  tables.measBlue[3 * 1 + 2] += 0.012;
  tables.lumaBlue[1].y += 0.012;
  Failure failure;
  NativePanel native;
  ASSERT_TRUE(NativePanelFromMeasurements(failure, kScale, tables, "m.csv", nullptr, &native))
      << failure.what;
  const double truth = std::pow(17 / 255.0, panel.exponent[2]);
  EXPECT_LT(std::fabs(native.tone[2][17] - truth), 0.2 * 0.012 / panel.peak[2]);
}

// Each fault against the source, but that of a readings table without the
// readings of the file (MeasurementsFromTables's), which names the ramp.
TEST(NativePanel, RefusesMeasurementsItCannotUse) {
  const struct {
    const char* what;
    const char* subject;
    void (*spoil)(Measurements&);
  } cases[] = {
      {"incomplete measurements", "m.csv", [](Measurements& m) { m.chromaticities.pop_back(); }},
      {"incomplete measurements", "m.csv", [](Measurements& m) { m.lumaGreen.clear(); }},
      {"measured chromaticity out of range", "m.csv",
       [](Measurements& m) { m.chromaticities.back().Gy = 0.0f; }},
      {"no light from the blue primary at full drive", "m.csv",
       [](Measurements& m) { m.lumaBlue.back().y = m.lumaBlue.front().y; }},
      {"measurement tables are incomplete", "red ramp",
       [](Measurements& m) { m.measRed.pop_back(); }},
  };
  for (const auto& c : cases) {
    Measurements tables;
    lutorix_test::FillMeasurementTables(kScale, tables, lutorix_test::SyntheticPanel{});
    c.spoil(tables);
    Failure failure;
    NativePanel native;
    EXPECT_FALSE(NativePanelFromMeasurements(failure, kScale, tables, "m.csv", nullptr, &native))
        << c.what;
    EXPECT_EQ(failure.what, c.what);
    EXPECT_EQ(failure.subject, c.subject);
  }
}

}  // namespace
}  // namespace lutorix
