#include "model/panel_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "model/additive_panel_fixture.h"
#include "support/synthetic_panel.h"

namespace lutorix {
namespace {

using lutorix_test::FillMeasurementTables;
using lutorix_test::SyntheticPanel;

// Luminance sums of a few terms of up to 250 cd/m2.
constexpr double kSumTolerance = 1e-9;

const LevelScale kScale = LevelScale::For(false);

// The measurements of `panel` taken from its tables as a reader leaves them.
PanelMeasurements MeasurementsOf(const SyntheticPanel& panel) {
  Measurements tables;
  FillMeasurementTables(kScale, tables, panel);
  Failure failure;
  PanelMeasurements measurements;
  EXPECT_TRUE(MeasurementsFromTables(failure, kScale, tables, &measurements)) << failure.what;
  return measurements;
}

PanelModel ModelOf(const SyntheticPanel& panel) {
  Failure failure;
  PanelModel model;
  EXPECT_TRUE(PanelModel::Build(failure, MeasurementsOf(panel), &model)) << failure.what;
  return model;
}

TEST(PanelModel, TakesTheTablesAsTheReadersLeaveThem) {
  SyntheticPanel panel;
  panel.black = 0.3;
  const PanelModel model = ModelOf(panel);
  const PanelMeasurements& m = model.measurements();
  ASSERT_EQ(m.levels.size(), 16u);
  EXPECT_EQ(m.levels.front(), 0.0);
  EXPECT_EQ(model.FullLevel(), 255.0);
  EXPECT_EQ(m.black.Y, 0.3);
  for (const auto& ramp : m.ramps) ASSERT_EQ(ramp.size(), 15u);
  EXPECT_DOUBLE_EQ(m.ramps[kRampGreen][14].Y, panel.ChannelLuminance(1, 255));
  EXPECT_EQ(m.ramps[kRampBlue][3].x, 0.15);
  EXPECT_DOUBLE_EQ(m.ramps[kRampGrey][9].Y, panel.GreyLuminance(170));

  Measurements tables;
  FillMeasurementTables(kScale, tables, panel);
  tables.measBlue.pop_back();
  Failure failure;
  PanelMeasurements partial;
  EXPECT_FALSE(MeasurementsFromTables(failure, kScale, tables, &partial));
  EXPECT_EQ(failure.what, "measurement tables are incomplete");
  EXPECT_EQ(failure.subject, "blue ramp");
}

TEST(PanelModel, ChannelsAddUpOverTheBlack) {
  SyntheticPanel panel;
  panel.black = 0.5;
  const PanelModel model = ModelOf(panel);
  const ColorTriple black = XyyToXyz({0.3127, 0.3290, 0.5});
  // The black is counted once, not once per channel.
  const ColorTriple dark = model.PredictXyz({0, 0, 0});
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(dark[i], black[i], kSumTolerance);
  // At the measured levels the grey's luminance is the panel's own grey.
  for (int k = 1; k < kLevelCount; ++k) {
    const double level = kScale.grid[k];
    EXPECT_NEAR(model.PredictXyz({level, level, level})[1], panel.GreyLuminance(level),
                kSumTolerance)
        << level;
  }
  // One channel alone: its own measurement, chromaticity included.
  const ColorTriple red = model.PredictXyz({255, 0, 0});
  const ColorTriple expected = XyyToXyz({0.64, 0.33, panel.ChannelLuminance(0, 255)});
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(red[i], expected[i], kSumTolerance);
  // Drive values beyond the measured range are taken at full drive.
  EXPECT_EQ(model.PredictXyz({400, 0, 0}), red);
}

TEST(PanelModel, LuminanceFollowsTheMeasuredResponseBothWays) {
  SyntheticPanel panel;
  panel.exponent = {2.0, 2.2, 2.5};
  const PanelModel model = ModelOf(panel);
  for (int c = 0; c < 3; ++c) {
    for (double drive = 0; drive <= 255; drive += 5) {
      const double exact = panel.ChannelLuminance(c, drive);
      // Between the levels: the monotone curve stays close to a smooth power law.
      EXPECT_NEAR(model.Luminance(c, drive), exact, 0.01 * panel.peak[c] + 1e-12) << drive;
      if (drive > 0) {
        EXPECT_NEAR(model.DriveForLuminance(c, model.Luminance(c, drive)), drive, 1e-6);
      }
    }
  }
}

TEST(PanelModel, ChromaticityIsInterpolatedBetweenTheMeasuredLevels) {
  PanelMeasurements m = MeasurementsOf(SyntheticPanel());
  m.ramps[kRampRed][0] = {0.50, 0.30, 1.0};  // level 17
  m.ramps[kRampRed][1] = {0.60, 0.34, 2.0};  // level 34
  m.black = {0.0, 0.0, 0.0};                 // no light: no chromaticity of its own
  Failure failure;
  PanelModel model;
  ASSERT_TRUE(PanelModel::Build(failure, m, &model));
  const auto mid = model.Chromaticity(kRampRed, 25.5);
  EXPECT_NEAR(mid[0], 0.55, 1e-12);
  EXPECT_NEAR(mid[1], 0.32, 1e-12);
  const auto dark = model.Chromaticity(kRampRed, 4);
  EXPECT_NEAR(dark[0], 0.50, 1e-12);
  EXPECT_NEAR(dark[1], 0.30, 1e-12);
}

TEST(PanelModel, SeparatesTheChannelsLightFromTheBlackUnderIt) {
  // A bright bluish black tints every dark reading; the light each channel
  // adds keeps its primary's colour, and so does the prediction between the
  // measured levels, where the readings' own colours would mislead.
  SyntheticPanel panel;
  panel.black = 2.0;
  panel.white = {0.26, 0.27};
  Failure failure;
  PanelModel model;
  ASSERT_TRUE(PanelModel::Build(failure, lutorix_test::AdditiveMeasurements(panel), &model));
  const std::array<double, 2> primaries[3] = {panel.red, panel.green, panel.blue};
  for (int c = 0; c < 3; ++c) {
    for (const double drive : {0.0, 5.0, 8.5, 17.0, 30.0, 255.0}) {
      const auto xy = model.Chromaticity(c, drive);
      EXPECT_NEAR(xy[0], primaries[c][0], 1e-9) << c << " at " << drive;
      EXPECT_NEAR(xy[1], primaries[c][1], 1e-9) << c << " at " << drive;
    }
  }
  const ColorTriple black = model.BlackXyz();
  const ColorTriple red = model.PredictXyz({8.5, 0, 0});
  const double light = model.Luminance(kRampRed, 8.5) - 2.0;
  const ColorTriple expected = XyyToXyz({0.64, 0.33, light});
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(red[i], black[i] + expected[i], kSumTolerance);
}

// An instrument's noise at black: a luminance a little below zero, a
// chromaticity off the diagram. The model takes such dim readings as they are.
TEST(PanelModel, TakesNoisyDimReadings) {
  PanelMeasurements m = MeasurementsOf(SyntheticPanel());
  m.black = {0.3374, -0.0043, 0.0006};
  m.ramps[kRampBlue][0] = {0.9, 0.4, -0.03};
  Failure failure;
  PanelModel model;
  ASSERT_TRUE(PanelModel::Build(failure, m, &model)) << failure.what;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::isfinite(model.PredictXyz({255, 255, 255})[i]));
}

TEST(PanelModel, RefusesMeasurementsItCannotUse) {
  const PanelMeasurements good = MeasurementsOf(SyntheticPanel());
  struct Case {
    const char* name;
    std::function<void(PanelMeasurements&)> spoil;
    const char* subject;
  };
  const Case cases[] = {
      {"one level", [](PanelMeasurements& m) { m.levels = {0}; }, "1"},
      {"levels not ascending", [](PanelMeasurements& m) { m.levels[5] = m.levels[4]; }, "68"},
      {"short ramp", [](PanelMeasurements& m) { m.ramps[kRampGreen].pop_back(); },
       "green ramp: 14"},
      {"not a number", [](PanelMeasurements& m) { m.ramps[kRampBlue][2].x = std::nan(""); },
       "blue ramp at level 51"},
      {"light without chromaticity", [](PanelMeasurements& m) { m.ramps[kRampGrey][0].y = 0; },
       "grey ramp at level 17"},
  };
  for (const Case& c : cases) {
    PanelMeasurements spoilt = good;
    c.spoil(spoilt);
    Failure failure;
    PanelModel model;
    ASSERT_TRUE(PanelModel::Build(failure, good, &model));
    EXPECT_FALSE(PanelModel::Build(failure, spoilt, &model)) << c.name;
    EXPECT_EQ(failure.subject, c.subject) << c.name;
    EXPECT_FALSE(failure.what.empty()) << c.name;
    EXPECT_EQ(model.measurements().ramps[kRampGreen].size(), 15u) << c.name << ": model changed";
  }
}

}  // namespace
}  // namespace lutorix
