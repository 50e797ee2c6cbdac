#include <gtest/gtest.h>

#include <cmath>

#include "colour/calculator_inputs.h"
#include "colour/colour_maths.h"
#include "colour/gamma_calculator.h"
#include "core/reference.h"
#include "support/synthetic_panel.h"

namespace lutorix {
namespace {

using lutorix_test::CalculatorInputs;
using lutorix_test::FindRamp;
using lutorix_test::SyntheticPanel;

constexpr float kFixedExponent = 0.4545454680919647f;  // 1/2.2 in single precision

SyntheticPanel WarmPanel() {
  SyntheticPanel panel;
  panel.white = {0.3300, 0.3400};
  panel.black = 0.25;
  return panel;
}

// One channel gives no light above black up to level 51 (the others up to
// 34), with measurement noise around the black luminance.
SyntheticPanel DarkLowEndPanel() {
  SyntheticPanel panel = WarmPanel();
  panel.black = 0.2;
  panel.darkLevel = {34, 51, 34};
  panel.darkNoise = 0.003;
  return panel;
}

void ExpectCompleteFiniteRamps(const LevelScale& scale, const ComputedRamps& ramps) {
  ASSERT_EQ(ramps.size(), 21u);
  const std::size_t levels = scale.inputMax == 127.0 ? 128 : 256;
  for (const ComputedRamp& ramp : ramps) {
    ASSERT_EQ(ramp.points.size(), levels) << RampName(int(ramp.type));
    for (const CurvePoint& p : ramp.points) {
      ASSERT_TRUE(std::isfinite(p.y)) << RampName(int(ramp.type)) << " at " << p.x;
      ASSERT_GE(p.y, 0.0);
      ASSERT_LE(p.y, scale.outputMax);
    }
  }
}

TEST(CorrectedRamps, PowerLawPanelGetsStraightRampsAndSteeperRec709) {
  CalculatorInputs in{SyntheticPanel()};     // 2.2 law, zero black
  in.measurements.chromaticities.resize(1);  // no level to balance: factors of 1
  CGammaCalculator calculator = in.Calculator();
  Failure failure;
  ComputedRamps ramps;
  ASSERT_TRUE(calculator.CalculateCorrectedRamps(failure, &ramps));
  ExpectCompleteFiniteRamps(in.scale, ramps);
  // Types delivered per white point in key order, red, green, blue.
  for (std::size_t i = 0; i < 21; ++i) {
    EXPECT_EQ(ramps[i].type, CurveTypeFor(int(i % 3), int(i / 3)));
  }
  // The spline through 16 measured knots is not the exact power law; within
  // 0.2 % of full scale the panel is followed.
  constexpr double kFollowTolerance = 0.002 * 65535;
  for (int t = 0; t < 18; ++t) {
    const Curve& ramp = *FindRamp(ramps, t);
    for (int x = 0; x <= 255; ++x) EXPECT_NEAR(ramp[x].y, 257.0 * x, kFollowTolerance) << t;
  }
  for (int t = 18; t < 21; ++t) {
    const Curve& ramp = *FindRamp(ramps, t);
    for (int x = 64; x <= 192; ++x) {
      EXPECT_LT(ramp[x].y, 257.0 * x - 1000) << t << " at " << x;
      EXPECT_NEAR(ramp[x].y, 65535 * std::pow(x / 255.0, 2.4 / 2.2), kFollowTolerance);
    }
  }
}

TEST(CorrectedRamps, LinearBalanceSwitchKeepsEveryTripleLinear) {
  for (bool linear : {true, false}) {
    CalculatorInputs in(WarmPanel());
    in.measurements.corrections.table[0][0][15] = linear ? 1 : 0;
    CGammaCalculator calculator = in.Calculator();
    Failure failure;
    ComputedRamps ramps;
    ASSERT_TRUE(calculator.CalculateCorrectedRamps(failure, &ramps));
    ASSERT_EQ(calculator.levelBalanceByKey.size(), 15u);
    for (const auto& [k, byKey] : calculator.levelBalanceByKey) {
      ASSERT_EQ(byKey.size(), 7u);
      for (const auto& [key, t] : byKey) {
        const ColorTriple plain =
            NormalizeToMax(BalanceTriple(calculator.levelXyzToRgb[k], WhitePoints().at(key)));
        for (int c = 0; c < 3; ++c) {
          double expected;
          if (linear) {
            expected = plain[c];
          } else if (key < 6) {
            expected = EncodeSrgb(plain[c]);
          } else if (k < 2) {
            expected = double(float(std::pow(double(float(plain[c])), double(kFixedExponent))));
          } else {
            continue;  // measured exponent: see the adaptive-gamma tests
          }
          EXPECT_EQ(t[c], expected) << k << "/" << key << "/" << c;
        }
      }
    }
  }
}

TEST(CorrectedRamps, AdaptiveGammaFollowsTheMeasuredLocalGamma) {
  struct Case {
    double panelExponent;
    int index;
    double component;
    double expected;
    double tolerance;  // the local gamma is read off a spline through the knots
  };
  const Case cases[] = {
      {2.4, 8, 0.5, std::pow(0.5, 1 / 2.4), 1e-3},
      {2.2, 8, 0.5, std::pow(0.5, 1 / 2.6), 1e-3},
      {2.2, 14, 0.25, std::pow(0.25, 1 / 2.6), 1e-3},
      {2.2, 8, -0.5, -std::pow(0.5, 1 / 2.6), 1e-3},
      {2.2, 8, 1.0, 1.0, 0},
      {2.2, 0, 0.5, double(float(std::pow(0.5, double(kFixedExponent)))), 0},
      {1.0, 1, 0.5, double(float(std::pow(0.5, double(kFixedExponent)))), 0},
  };
  for (const Case& c : cases) {
    SyntheticPanel panel;
    panel.exponent = {c.panelExponent, c.panelExponent, c.panelExponent};
    const CalculatorInputs in(panel);
    CGammaCalculator calculator = in.Calculator();
    calculator.AnalyzeResponse();
    ColorTriple t{c.component, c.component, c.component};
    calculator.EncodeAdaptiveGamma(t, c.index);
    for (double v : t) {
      EXPECT_NEAR(v, c.expected, c.tolerance) << c.panelExponent << " at " << c.index;
    }
  }
}

TEST(CorrectedRamps, AdaptiveGammaOfAChannelWithoutLightUsesTheFixedExponent) {
  CalculatorInputs in(DarkLowEndPanel());
  CGammaCalculator calculator = in.Calculator();
  calculator.AnalyzeResponse();
  // At level 51 (grid entry 3) green measures just below black: no rise, no
  // local gamma, so the fixed exponent instead of a logarithm of a negative.
  ASSERT_LT(calculator.normalizedResponses[1][51].y, calculator.normalizedResponses[1][0].y);
  ColorTriple t{0.5, 0.5, 0.5};
  calculator.EncodeAdaptiveGamma(t, 3);
  EXPECT_EQ(t[1], double(float(std::pow(0.5, double(kFixedExponent)))));
  EXPECT_NE(t[0], t[1]);  // red has light at 51 and its own exponent
}

TEST(CorrectedRamps, TargetCurveUsesGridLevelsAndRoundsInvertedValues) {
  CalculatorInputs in;
  const double* grid = in.scale.grid;
  Curve knots;
  for (int k = 0; k < kLevelCount; ++k) knots.push_back({grid[k], grid[k]});
  in.measurements.lumaRed = in.measurements.lumaGreen = in.measurements.lumaBlue =
      knots;  // luminance = drive level
  CGammaCalculator calculator = in.Calculator();
  calculator.AnalyzeResponse();
  Curve luminance;
  for (int k = 0; k < kLevelCount; ++k) luminance.push_back({999.0 + k, grid[k]});
  Curve target;
  calculator.BuildTargetCurve(luminance, target, 0, 1.0);
  ASSERT_EQ(target.size(), 16u);
  for (int k = 0; k < kLevelCount; ++k) {
    EXPECT_EQ(target[k].x, grid[k]);
    EXPECT_EQ(target[k].y, 257.0 * grid[k]);
  }
  // Every target 0.5 higher inverts to 128.5 more, which rounds half up; the
  // top target lies above anything the panel gives and inverts to 0.
  for (CurvePoint& p : luminance) p.y += 0.5;
  calculator.BuildTargetCurve(luminance, target, 0, 1.0);
  EXPECT_EQ(target[0].y, 0.0);
  for (int k = 1; k < 15; ++k) EXPECT_EQ(target[k].y, 257.0 * grid[k] + 129);
  EXPECT_EQ(target[15].y, 0.0);
}

TEST(CorrectedRamps, NegativeCorrectionLowersTheInvertedKnot) {
  // Key 1 red, knot 8 (level 136); key 6 follows the same row.
  double ramp[2][3] = {};
  for (int pass = 0; pass < 2; ++pass) {
    CalculatorInputs in(WarmPanel());
    in.measurements.corrections.table[1][0][7] = pass == 0 ? 0 : -50;
    CGammaCalculator calculator = in.Calculator();
    Failure failure;
    ComputedRamps ramps;
    ASSERT_TRUE(calculator.CalculateCorrectedRamps(failure, &ramps));
    ramp[pass][0] = (*FindRamp(ramps, CurveTypeFor(0, 1)))[136].y;
    ramp[pass][1] = (*FindRamp(ramps, CurveTypeFor(0, 6)))[136].y;
    ramp[pass][2] = (*FindRamp(ramps, CurveTypeFor(0, 0)))[136].y;
  }
  constexpr double kKnotTolerance = 1e-6;  // the spline meets its knot to rounding
  EXPECT_NEAR(ramp[1][0] / ramp[0][0], 0.95, kKnotTolerance);
  EXPECT_NEAR(ramp[1][1] / ramp[0][1], 0.95, kKnotTolerance);
  EXPECT_EQ(ramp[1][2], ramp[0][2]);  // key 0 has its own row
}

TEST(CorrectedRamps, DarkLowEndPanelGivesCompleteFiniteRamps) {
  for (bool sevenBit : {false, true}) {
    CalculatorInputs in(DarkLowEndPanel(), sevenBit);
    in.measurements.corrections.table[2][1][3] = -120;
    CGammaCalculator calculator = in.Calculator();
    Failure failure;
    ComputedRamps ramps;
    ASSERT_TRUE(calculator.CalculateCorrectedRamps(failure, &ramps)) << failure.what;
    ExpectCompleteFiniteRamps(in.scale, ramps);
  }
}

TEST(CorrectedRamps, SevenBitRampsHave128EntriesOfAtMost255) {
  CalculatorInputs in(WarmPanel(), true);
  CGammaCalculator calculator = in.Calculator();
  Failure failure;
  ComputedRamps ramps;
  ASSERT_TRUE(calculator.CalculateCorrectedRamps(failure, &ramps));
  ExpectCompleteFiniteRamps(in.scale, ramps);
}

}  // namespace
}  // namespace lutorix
