#include "colour/gamma_calculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "colour/calculator_inputs.h"
#include "core/reference.h"
#include "support/synthetic_panel.h"

namespace lutorix {
namespace {

using lutorix_test::CalculatorInputs;
using lutorix_test::SyntheticPanel;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A panel whose grey is not D65, so that every white point needs balancing.
SyntheticPanel WarmPanel() {
  SyntheticPanel panel;
  panel.white = {0.3300, 0.3400};
  return panel;
}

bool IsStraight(const Curve& ramp) {
  if (ramp.size() != 256) return false;
  for (std::size_t x = 0; x < ramp.size(); ++x) {
    if (ramp[x].x != double(x) || ramp[x].y != 257.0 * x) return false;
  }
  return true;
}

TEST(CurvePlumbing, CurveTypesAndRampNames) {
  struct Case {
    int channel, key, type;
  };
  const Case cases[] = {{0, 0, 0},  {1, 0, 6},  {2, 0, 12}, {0, 1, 1},  {0, 5, 5},
                        {2, 5, 17}, {0, 6, 18}, {1, 6, 19}, {2, 6, 20}, {3, 0, 0},
                        {0, 7, 0},  {-1, 2, 0}, {1, -1, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(CurveTypeFor(c.channel, c.key), c.type) << c.channel << "," << c.key;
  }
  EXPECT_EQ(RampName(0), "sRGB Warm/Red");
  EXPECT_EQ(RampName(13), "sRGB (Default)/Blue");
  EXPECT_EQ(RampName(19), "Rec.709/Green");
}

TEST(CurvePlumbing, GetControlCurveAndSetResultCurveCheckTheType) {
  const CalculatorInputs in;
  CGammaCalculator calculator = in.Calculator();
  Curve out{{1, 2}};
  EXPECT_FALSE(calculator.GetControlCurve(21, out));
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(calculator.GetControlCurve(-1, out));
  ASSERT_TRUE(calculator.GetControlCurve(18, out));
  EXPECT_EQ(out.size(), 16u);
  EXPECT_EQ(out[15].y, 65535.0);

  EXPECT_TRUE(calculator.SetResultCurve(20, out));
  EXPECT_FALSE(calculator.SetResultCurve(21, out));
  ASSERT_EQ(calculator.Results().size(), 1u);
  EXPECT_EQ(calculator.Results()[0].type, 20);
}

TEST(CurvePlumbing, RejectOutliersReplacesKnotsFarFromTheLine) {
  const LevelScale scale = LevelScale::For(false);
  struct Case {
    const char* what;
    Curve in, out;
  };
  const Case cases[] = {
      {"more than 50 % below",
       {{0, 0}, {17, 100}, {255, 65535}},
       {{0, 0}, {17, 4369}, {255, 65535}}},
      {"more than 50 % above",
       {{0, 0}, {17, 6600}, {255, 65535}},
       {{0, 0}, {17, 4369}, {255, 65535}}},
      {"within 50 % stays",
       {{0, 0}, {17, 6500}, {34, 4400}, {255, 65535}},
       {{0, 0}, {17, 6500}, {34, 4400}, {255, 65535}}},
      {"first point counts as black",
       {{0, 900}, {17, 4369}, {255, 65535}},
       {{0, 900}, {17, 4369}, {255, 65535}}},
      {"last at 0 replaces nothing", {{0, 0}, {17, 100}, {255, 0}}, {{0, 0}, {17, 100}, {255, 0}}},
      {"clamped into range",
       {{-4, -3}, {17, 4369}, {300, 70000}},
       {{0, 0}, {17, 4369}, {255, 65535}}},
      {"not a number", {{0, 0}, {17, kNaN}, {255, 65535}}, {{0, 0}, {17, 4369}, {255, 65535}}},
  };
  for (const Case& c : cases) {
    Curve curve = c.in;
    EXPECT_TRUE(RejectOutliers(scale, curve));
    ASSERT_EQ(curve.size(), c.out.size()) << c.what;
    for (std::size_t i = 0; i < curve.size(); ++i) {
      EXPECT_EQ(curve[i].x, c.out[i].x) << c.what << ", point " << i;
      EXPECT_EQ(curve[i].y, c.out[i].y) << c.what << ", point " << i;
    }
  }
  Curve empty;
  EXPECT_TRUE(RejectOutliers(scale, empty));
}

TEST(CurvePlumbing, NearestRampValueRoundsHalfUpWithoutIntegerCasts) {
  struct Case {
    double in, out;
  };
  const Case cases[] = {{25828.5, 25829}, {25828.49, 25828}, {0.0, 0.0},
                        {0.5, 1},         {65535.4, 65535},  {-1.5, -1},
                        {-1.2, 0},        {1e300, 1e300},    {-1e300, -1e300}};
  // Below zero the rule is no longer rounding (-1.2 gives 0); ramp values
  // there are clamped to 0 afterwards anyway.
  for (const Case& c : cases) EXPECT_EQ(NearestRampValue(c.in), c.out) << "of " << c.in;
  EXPECT_TRUE(std::isnan(NearestRampValue(kNaN)));
}

TEST(CurvePlumbing, SampleSplineCoversEveryDriveLevelWithinRange) {
  for (bool sevenBit : {false, true}) {
    const LevelScale scale = LevelScale::For(sevenBit);
    // An overshooting curve: the spline leaves the output range on both sides.
    const Curve knots{{0, 0},
                      {scale.grid[1], scale.outputMax},
                      {scale.grid[2], 0},
                      {scale.inputMax, scale.outputMax}};
    Curve out{{-1, -1}};
    SampleSpline(scale, knots, out);
    ASSERT_EQ(out.size(), sevenBit ? 129u : 257u);  // appended after the existing point
    for (std::size_t i = 1; i < out.size(); ++i) {
      EXPECT_EQ(out[i].x, double(i - 1));
      EXPECT_GE(out[i].y, 0.0);
      EXPECT_LE(out[i].y, scale.outputMax);
    }
  }
}

TEST(CurvePlumbing, LevelCorrectionsAreRelativeAndStayInsideTheCurve) {
  LevelCorrectionBlock block{};
  block[1][0] = 10;
  block[1][6] = -50;
  block[1][14] = 1000;
  block[0][6] = 500;  // another channel's row: not read
  Curve curve = ReferenceCurvesFor(LevelScale::For(false)).linearGrid;
  ApplyLevelCorrections(curve, block, 1);
  EXPECT_EQ(curve[0].y, 0.0);
  EXPECT_DOUBLE_EQ(curve[1].y, 4369 * 1.01);
  EXPECT_DOUBLE_EQ(curve[7].y, 257 * 119 * 0.95);
  EXPECT_EQ(curve[8].y, 257.0 * 136);
  EXPECT_EQ(curve[15].y, 2 * 65535.0);

  Curve shorter{{0, 0}, {17, 1000}, {34, 2000}};
  block[1][2] = 300;  // would be knot 3, which this curve lacks
  ApplyLevelCorrections(shorter, block, 1);
  ASSERT_EQ(shorter.size(), 3u);
  EXPECT_DOUBLE_EQ(shorter[1].y, 1010.0);
  EXPECT_EQ(shorter[2].y, 2000.0);
}

TEST(BasicRamps, UnbalancedStraightCurvesGiveTheLine) {
  CalculatorInputs in{SyntheticPanel()};
  in.measurements.chromaticities.resize(1);  // black only: no level to balance
  CGammaCalculator calculator = in.Calculator();
  Failure failure;
  ComputedRamps ramps;
  ASSERT_TRUE(calculator.CalculateBasicRamps(failure, &ramps));
  ASSERT_EQ(ramps.size(), 21u);
  for (int t = 0; t < 21; ++t) EXPECT_EQ(ramps[t].type, t);
  for (int t = 0; t < 18; ++t) EXPECT_TRUE(IsStraight(ramps[t].points)) << "type " << t;
  Curve expected;
  SampleSpline(in.scale, ReferenceCurvesFor(in.scale).gamma22Grid, expected);
  for (int t = 18; t < 21; ++t) {
    const Curve& ramp = ramps[t].points;
    ASSERT_EQ(ramp.size(), expected.size());
    for (std::size_t x = 0; x < ramp.size(); ++x) EXPECT_EQ(ramp[x].y, expected[x].y);
  }
}

TEST(BasicRamps, BalancesKeysZeroToTwoAndLeavesThreeToFiveStraight) {
  CalculatorInputs in(WarmPanel());
  CGammaCalculator calculator = in.Calculator();
  Failure failure;
  ComputedRamps ramps;
  ASSERT_TRUE(calculator.CalculateBasicRamps(failure, &ramps));
  ASSERT_EQ(ramps.size(), 21u);
  ASSERT_EQ(calculator.levelXyzToRgb.size(), 15u);
  ASSERT_EQ(calculator.levelBalance.size(), 15u);
  for (int t : {3, 4, 5, 9, 10, 11, 15, 16, 17}) {
    EXPECT_TRUE(IsStraight(ramps[t].points)) << "type " << t;
  }
  // The channel whose factor is largest stays straight; the others do not.
  for (int key = 0; key < 3; ++key) {
    int straight = 0;
    for (int c = 0; c < 3; ++c) straight += IsStraight(ramps[CurveTypeFor(c, key)].points);
    EXPECT_LT(straight, 3) << "key " << key;
  }
  // Each knot j carries the encoded, normalised factor of its level.
  const auto& triples = calculator.levelBalance.at(6);
  Curve blue, green;
  ASSERT_TRUE(calculator.GetControlCurve(CurveTypeFor(2, 0), blue));
  ASSERT_TRUE(calculator.GetControlCurve(CurveTypeFor(1, 6), green));
  EXPECT_EQ(blue[7].y, 0.0 + 257.0 * 119 * triples[0][2]);
  EXPECT_EQ(green[7].y, 0.0 + ReferenceCurvesFor(in.scale).gamma22Grid[7].y * triples[1][1]);
  // The control curves given are the computation's input, left as they were.
  const std::vector<Curve> fresh = InitialControlCurves(in.scale);
  ASSERT_EQ(in.controlCurves.size(), fresh.size());
  for (std::size_t t = 0; t < in.controlCurves.size(); ++t) {
    ASSERT_EQ(in.controlCurves[t].size(), fresh[t].size());
    for (std::size_t k = 0; k < in.controlCurves[t].size(); ++k) {
      EXPECT_EQ(in.controlCurves[t][k].y, fresh[t][k].y) << t << " " << k;
    }
  }
}

TEST(BasicRamps, EachKnotIsBalancedWithItsOwnLevelsChromaticities) {
  // Primaries that pale toward black give every level its own chromaticity
  // record. Record L set to another level's changes knot L of every
  // balanced curve and no other knot: a knot balanced with a neighbour's
  // record would move one knot off.
  SyntheticPanel panel = WarmPanel();
  panel.drift = 0.3;
  const auto knots = [&](int changed) {
    CalculatorInputs in(panel);
    if (changed > 0)
      in.measurements.chromaticities[changed] = in.measurements.chromaticities.back();
    CGammaCalculator calculator = in.Calculator();
    Failure failure;
    ComputedRamps ramps;
    EXPECT_TRUE(calculator.CalculateBasicRamps(failure, &ramps));
    std::vector<Curve> curves(kCurveTypeCount);
    for (int type = 0; type < kCurveTypeCount; ++type)
      calculator.GetControlCurve(type, curves[type]);
    return curves;
  };
  const std::vector<Curve> drifting = knots(0);
  const int balanced[] = {CurveTypeFor(0, 0), CurveTypeFor(1, 1), CurveTypeFor(2, 2),
                          CurveTypeFor(0, 6), CurveTypeFor(1, 6), CurveTypeFor(2, 6)};
  for (const int level : {1, 7, 14}) {
    const std::vector<Curve> changed = knots(level);
    int moved = 0;
    for (const int type : balanced) {
      ASSERT_EQ(changed[type].size(), drifting[type].size());
      for (std::size_t j = 0; j < changed[type].size(); ++j) {
        const bool differs = changed[type][j].y != drifting[type][j].y;
        if (static_cast<int>(j) != level) {
          EXPECT_FALSE(differs) << "type " << type << " knot " << j;
        }
        moved += differs;
      }
    }
    EXPECT_GT(moved, 0) << "record " << level << " moved no knot";
  }
}

TEST(BasicRamps, CorrectionsRaiseKnotsRelativeToTheirStart) {
  // Knot 5 of key 0 green, and knot 5 of key 6 blue through the D65 row.
  double plain[2] = {}, corrected[2] = {};
  for (double* out : {plain, corrected}) {
    CalculatorInputs in(WarmPanel());
    if (out == corrected) {
      in.measurements.corrections.table[0][1][4] = 10;
      in.measurements.corrections.table[1][2][4] = 10;
    }
    CGammaCalculator calculator = in.Calculator();
    Failure failure;
    ComputedRamps ramps;
    ASSERT_TRUE(calculator.CalculateBasicRamps(failure, &ramps));
    Curve curve;
    ASSERT_TRUE(calculator.GetControlCurve(CurveTypeFor(1, 0), curve));
    out[0] = curve[5].y;
    ASSERT_TRUE(calculator.GetControlCurve(CurveTypeFor(2, 6), curve));
    out[1] = curve[5].y;
  }
  // The correction adds 1 % of the knot's starting value, whatever the factor.
  constexpr double kTolerance = 1e-9;
  EXPECT_NEAR(corrected[0] - plain[0], 0.01 * 257 * 85, kTolerance);
  EXPECT_NEAR(corrected[1] - plain[1],
              0.01 * ReferenceCurvesFor(LevelScale::For(false)).gamma22Grid[5].y, kTolerance);
}

TEST(BasicRamps, SevenBitRampsHave128EntriesOfAtMost255) {
  CalculatorInputs in(WarmPanel(), true);
  CGammaCalculator calculator = in.Calculator();
  Failure failure;
  ComputedRamps ramps;
  ASSERT_TRUE(calculator.CalculateBasicRamps(failure, &ramps));
  ASSERT_EQ(ramps.size(), 21u);
  for (const ComputedRamp& ramp : ramps) {
    ASSERT_EQ(ramp.points.size(), 128u) << "type " << ramp.type;
    for (const CurvePoint& p : ramp.points) {
      EXPECT_GE(p.y, 0.0);
      EXPECT_LE(p.y, 255.0);
    }
  }
}

TEST(BasicRamps, FailsInsteadOfDeliveringValuesThatAreNotNumbers) {
  // A broken top-level record makes the last knot of every balanced curve
  // NaN, and with it the whole reference line: the first ramp fails. A
  // broken knot of a straight curve fails a ramp after 17 good ones, which
  // are not handed over either.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    bool brokenRecord;
    int brokenCurve;
    std::string subject;
  };
  const Case cases[] = {
      {true, -1, "sRGB Warm/Red"},
      {false, CurveTypeFor(2, 5), RampName(CurveTypeFor(2, 5))},
  };
  for (const Case& c : cases) {
    CalculatorInputs in(WarmPanel());
    if (c.brokenRecord)
      in.measurements.chromaticities[15] = {nan, nan, nan, nan, nan, nan, nan, nan};
    if (c.brokenCurve >= 0) in.controlCurves[c.brokenCurve][15].y = kNaN;
    CGammaCalculator calculator = in.Calculator();
    Failure failure;
    ComputedRamps ramps{{20, {{0, 1}}}};
    EXPECT_FALSE(calculator.CalculateBasicRamps(failure, &ramps)) << c.subject;
    EXPECT_EQ(failure.what, "gamma computation produced a non-finite ramp value");
    EXPECT_EQ(failure.subject, c.subject);
    ASSERT_EQ(ramps.size(), 1u) << c.subject;  // left as it was
    EXPECT_EQ(ramps[0].type, 20);
  }
}

}  // namespace
}  // namespace lutorix
