#include "refine/refined_ramps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "colour/calculator_inputs.h"
#include "colour/gamma_calculator.h"
#include "model/measurement_smoothing.h"
#include "refine/grey_solver.h"
#include "refine/refine_panel.h"

namespace lutorix {
namespace {

using lutorix_test::FindRamp;
using lutorix_test::RefinePanel;

PanelModel ModelOf(const RefinePanel& panel) {
  Failure failure;
  PanelMeasurements smoothed;
  EXPECT_TRUE(SmoothMeasurements(failure, panel.Measure(), &smoothed));
  PanelModel model;
  EXPECT_TRUE(PanelModel::Build(failure, smoothed, &model));
  return model;
}

ColorTriple Drives(const Curve* const ramps[3], int input) {
  const double toDrive = 255.0 / 65535.0;
  return {(*ramps[0])[input].y * toDrive, (*ramps[1])[input].y * toDrive,
          (*ramps[2])[input].y * toDrive};
}

class RefinedRamps : public ::testing::Test {
 protected:
  void SetUp() override {
    panel.exponent = {2.0, 2.25, 2.4};
    panel.drift = 0.04;
  }

  [[nodiscard]] bool Calculate(const PanelModel& model) {
    return CalculateRefinedRamps(failure, scale, corrections, model, &computed);
  }

  // The three ramps of white-point key `key` as computed.
  void Ramps(int key, const Curve* out[3]) const {
    for (int c = 0; c < 3; ++c) {
      out[c] = FindRamp(computed, CurveTypeFor(c, key));
      ASSERT_NE(out[c], nullptr) << key << "/" << c;
    }
  }

  const LevelScale scale = LevelScale::For(false);
  LevelCorrections corrections;
  Failure failure;
  ComputedRamps computed;
  RefinePanel panel;
};

TEST_F(RefinedRamps, TheTruePanelShowsEachProfilesGrey) {
  ASSERT_TRUE(Calculate(ModelOf(panel))) << failure.what;
  ASSERT_EQ(computed.size(), 21u);
  // White point by white point in key order, red, green, blue.
  for (std::size_t i = 0; i < computed.size(); ++i) {
    EXPECT_EQ(computed[i].type, CurveTypeFor(int(i % 3), int(i / 3)));
  }
  for (int key = 0; key <= 6; ++key) {
    const Curve* ramps[3];
    Ramps(key, ramps);
    int atFull = 0;
    for (const Curve* ramp : ramps) {
      ASSERT_EQ(ramp->size(), 256u);
      EXPECT_EQ(ramp->front().y, 0.0);
      for (std::size_t i = 1; i < ramp->size(); ++i) EXPECT_GE((*ramp)[i].y, (*ramp)[i - 1].y);
      atFull += ramp->back().y == 65535.0;
    }
    EXPECT_EQ(atFull, 1) << key;
    // On the panel itself (not the model): the white's chromaticity, and
    // the tone curve between its black and its white.
    const ColorTriple& white = WhitePoints().at(key);
    const ColorTriple black = panel.Light(Drives(ramps, 0));
    const ColorTriple top = panel.Light(Drives(ramps, 255));
    const ColorTriple reference = {white[0] * top[1], white[1] * top[1], white[2] * top[1]};
    for (int input : {48, 96, 160, 255}) {
      const ColorTriple shown = panel.Light(Drives(ramps, input));
      const double y =
          black[1] + (top[1] - black[1]) * std::pow(input / 255.0, TargetExponent(key));
      const ColorTriple target = {white[0] * y, white[1] * y, white[2] * y};
      const ColorTriple a = XyzToLab(shown, reference), b = XyzToLab(target, reference);
      EXPECT_LT(std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]), 0.1) << key << " at " << input;
    }
  }
}

TEST_F(RefinedRamps, Rec709FollowsTheSteeperToneCurve) {
  ASSERT_TRUE(Calculate(ModelOf(panel)));
  const Curve *srgb[3], *rec709[3];
  Ramps(1, srgb);
  Ramps(6, rec709);
  // Same white (D65): the same top, darker mid-tones by 0.5^(2.4 - 2.2).
  const double top = panel.Light(Drives(srgb, 255))[1];
  EXPECT_NEAR(panel.Light(Drives(rec709, 255))[1], top, 1e-6 * top);
  const double black = panel.Light({0, 0, 0})[1];
  const double mid709 = panel.Light(Drives(rec709, 128))[1] - black;
  const double midSrgb = panel.Light(Drives(srgb, 128))[1] - black;
  EXPECT_NEAR(mid709 / midSrgb, std::pow(128 / 255.0, 0.2), 2e-3);
}

TEST_F(RefinedRamps, LevelCorrectionsChangeTheRampsRelatively) {
  const PanelModel model = ModelOf(panel);
  ASSERT_TRUE(Calculate(model));
  const auto green = [&](int key) { return *FindRamp(computed, CurveTypeFor(1, key)); };
  const Curve plain[3] = {green(0), green(1), green(6)};  // sRGB Warm, sRGB (Default), Rec.709
  corrections.table[1][1][7] = -30;  // green of the D65 white at grid level 8 (136): -3 %
  ASSERT_TRUE(Calculate(model));
  // Rec.709 takes the D65 corrections; the warm white has its own.
  const Curve corrected[3] = {green(0), green(1), green(6)};
  for (int p : {1, 2}) {
    EXPECT_NEAR(corrected[p][136].y, plain[p][136].y * 0.97, 1.0) << p;
    EXPECT_NEAR(corrected[p][127].y, plain[p][127].y * (1 - 0.03 * 8 / 17.0), 1.0) << p;
    EXPECT_EQ(corrected[p][119].y, plain[p][119].y) << p;
    EXPECT_EQ(corrected[p][153].y, plain[p][153].y) << p;
  }
  for (std::size_t i = 0; i < plain[0].size(); ++i) EXPECT_EQ(corrected[0][i].y, plain[0][i].y);
}

TEST_F(RefinedRamps, APanelThatCannotShowTheWhiteDeliversNothing) {
  panel.peak[2] = 0;  // no blue light
  PanelModel model;
  ASSERT_TRUE(PanelModel::Build(failure, panel.Measure(), &model));
  failure = {};
  computed = {{20, {{0, 1}}}};
  EXPECT_FALSE(Calculate(model));
  EXPECT_EQ(failure.what, "target white lies outside the panel's colours");
  EXPECT_EQ(failure.subject, "sRGB Warm");
  ASSERT_EQ(computed.size(), 1u);  // left as it was
  EXPECT_EQ(computed[0].type, 20);
}

}  // namespace
}  // namespace lutorix
