#include "colour/gamma_calculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "colour/ramp_recorder.h"
#include "core/run_state.h"
#include "support/synthetic_panel.h"

namespace lutorix {
namespace {

using lutorix_test::FillMeasurementTables;
using lutorix_test::ScopedRecorder;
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
  RunState run;
  ScopedRecorder recorder(run);
  CGammaCalculator calculator(run);
  Curve out{{1, 2}};
  EXPECT_FALSE(calculator.GetControlCurve(21, out));
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(calculator.GetControlCurve(-1, out));
  ASSERT_TRUE(calculator.GetControlCurve(18, out));
  EXPECT_EQ(out.size(), 16u);
  EXPECT_EQ(out[15].y, 65535.0);

  recorder->answer = false;  // a refusing calibration object does not matter
  EXPECT_TRUE(calculator.SetResultCurve(20, out));
  EXPECT_FALSE(calculator.SetResultCurve(21, out));
  ASSERT_EQ(recorder->ramps.size(), 1u);
  EXPECT_EQ(recorder->ramps[0].type, 20u);
}

TEST(CurvePlumbing, RejectOutliersReplacesKnotsFarFromTheLine) {
  RunState run;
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
    EXPECT_TRUE(RejectOutliers(run.scale, curve));
    ASSERT_EQ(curve.size(), c.out.size()) << c.what;
    for (std::size_t i = 0; i < curve.size(); ++i) {
      EXPECT_EQ(curve[i].x, c.out[i].x) << c.what << ", point " << i;
      EXPECT_EQ(curve[i].y, c.out[i].y) << c.what << ", point " << i;
    }
  }
  Curve empty;
  EXPECT_TRUE(RejectOutliers(run.scale, empty));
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
    RunState run(sevenBit);
    // An overshooting curve: the spline leaves the output range on both sides.
    const Curve knots{{0, 0},
                      {run.scale.grid[1], run.scale.outputMax},
                      {run.scale.grid[2], 0},
                      {run.scale.inputMax, run.scale.outputMax}};
    Curve out{{-1, -1}};
    SampleSpline(run.scale, knots, out);
    ASSERT_EQ(out.size(), sevenBit ? 129u : 257u);  // appended after the existing point
    for (std::size_t i = 1; i < out.size(); ++i) {
      EXPECT_EQ(out[i].x, double(i - 1));
      EXPECT_GE(out[i].y, 0.0);
      EXPECT_LE(out[i].y, run.scale.outputMax);
    }
  }
}

TEST(CurvePlumbing, LevelCorrectionsAreRelativeAndStayInsideTheCurve) {
  RunState run;
  LevelCorrectionBlock block{};
  block[1][0] = 10;
  block[1][6] = -50;
  block[1][14] = 1000;
  block[0][6] = 500;  // another channel's row: not read
  Curve curve = run.reference().linearGrid;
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
  RunState run;
  FillMeasurementTables(run, SyntheticPanel());
  run.measurements.chromaticities.resize(1);  // black only: no level to balance
  ScopedRecorder recorder(run);
  CGammaCalculator calculator(run);
  ASSERT_TRUE(calculator.CalculateBasicRamps());
  ASSERT_EQ(recorder->ramps.size(), 21u);
  for (unsigned t = 0; t < 21; ++t) EXPECT_EQ(recorder->ramps[t].type, t);
  for (unsigned t = 0; t < 18; ++t)
    EXPECT_TRUE(IsStraight(recorder->ramps[t].points)) << "type " << t;
  Curve expected;
  SampleSpline(run.scale, run.reference().gamma22Grid, expected);
  for (unsigned t = 18; t < 21; ++t) {
    const Curve& ramp = recorder->ramps[t].points;
    ASSERT_EQ(ramp.size(), expected.size());
    for (std::size_t x = 0; x < ramp.size(); ++x) EXPECT_EQ(ramp[x].y, expected[x].y);
  }
}

TEST(BasicRamps, BalancesKeysZeroToTwoAndLeavesThreeToFiveStraight) {
  RunState run;
  FillMeasurementTables(run, WarmPanel());
  ScopedRecorder recorder(run);
  CGammaCalculator calculator(run);
  ASSERT_TRUE(calculator.CalculateBasicRamps());
  ASSERT_EQ(recorder->ramps.size(), 21u);
  ASSERT_EQ(calculator.levelXyzToRgb.size(), 15u);
  ASSERT_EQ(calculator.levelBalance.size(), 15u);
  for (unsigned t : {3u, 4u, 5u, 9u, 10u, 11u, 15u, 16u, 17u}) {
    EXPECT_TRUE(IsStraight(recorder->ramps[t].points)) << "type " << t;
  }
  // The channel whose factor is largest stays straight; the others do not.
  for (int key = 0; key < 3; ++key) {
    int straight = 0;
    for (int c = 0; c < 3; ++c)
      straight += IsStraight(recorder->ramps[CurveTypeFor(c, key)].points);
    EXPECT_LT(straight, 3) << "key " << key;
  }
  // Each knot j carries the encoded, normalised factor of its level.
  const auto& triples = calculator.levelBalance.at(6);
  Curve blue, green;
  ASSERT_TRUE(calculator.GetControlCurve(CurveTypeFor(2, 0), blue));
  ASSERT_TRUE(calculator.GetControlCurve(CurveTypeFor(1, 6), green));
  EXPECT_EQ(blue[7].y, 0.0 + 257.0 * 119 * triples[0][2]);
  EXPECT_EQ(green[7].y, 0.0 + run.reference().gamma22Grid[7].y * triples[1][1]);
  // The run's own control curves are the computation's input, left as they were.
  const RunState fresh;
  ASSERT_EQ(run.controlCurves.size(), fresh.controlCurves.size());
  for (std::size_t t = 0; t < run.controlCurves.size(); ++t) {
    ASSERT_EQ(run.controlCurves[t].size(), fresh.controlCurves[t].size());
    for (std::size_t k = 0; k < run.controlCurves[t].size(); ++k) {
      EXPECT_EQ(run.controlCurves[t][k].y, fresh.controlCurves[t][k].y) << t << " " << k;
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
    RunState run;
    FillMeasurementTables(run, panel);
    if (changed > 0)
      run.measurements.chromaticities[changed] = run.measurements.chromaticities.back();
    CGammaCalculator calculator(run);
    EXPECT_TRUE(calculator.CalculateBasicRamps());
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
    RunState run;
    FillMeasurementTables(run, WarmPanel());
    if (out == corrected) {
      run.measurements.corrections.table[0][1][4] = 10;
      run.measurements.corrections.table[1][2][4] = 10;
    }
    ScopedRecorder recorder(run);
    CGammaCalculator calculator(run);
    ASSERT_TRUE(calculator.CalculateBasicRamps());
    Curve curve;
    ASSERT_TRUE(calculator.GetControlCurve(CurveTypeFor(1, 0), curve));
    out[0] = curve[5].y;
    ASSERT_TRUE(calculator.GetControlCurve(CurveTypeFor(2, 6), curve));
    out[1] = curve[5].y;
  }
  // The correction adds 1 % of the knot's starting value, whatever the factor.
  constexpr double kTolerance = 1e-9;
  EXPECT_NEAR(corrected[0] - plain[0], 0.01 * 257 * 85, kTolerance);
  EXPECT_NEAR(corrected[1] - plain[1], 0.01 * RunState().reference().gamma22Grid[5].y, kTolerance);
}

TEST(BasicRamps, SevenBitRampsHave128EntriesOfAtMost255) {
  RunState run(true);
  FillMeasurementTables(run, WarmPanel());
  ScopedRecorder recorder(run);
  CGammaCalculator calculator(run);
  ASSERT_TRUE(calculator.CalculateBasicRamps());
  ASSERT_EQ(recorder->ramps.size(), 21u);
  for (const auto& ramp : recorder->ramps) {
    ASSERT_EQ(ramp.points.size(), 128u) << "type " << ramp.type;
    for (const CurvePoint& p : ramp.points) {
      EXPECT_GE(p.y, 0.0);
      EXPECT_LE(p.y, 255.0);
    }
  }
}

TEST(BasicRamps, FailsInsteadOfDeliveringValuesThatAreNotNumbers) {
  RunState run;
  FillMeasurementTables(run, WarmPanel());
  // A broken top-level record makes the last knot of every balanced curve
  // NaN, and with it the whole reference line.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  run.measurements.chromaticities[15] = {nan, nan, nan, nan, nan, nan, nan, nan};
  ScopedRecorder recorder(run);
  CGammaCalculator calculator(run);
  EXPECT_FALSE(calculator.CalculateBasicRamps());
  EXPECT_EQ(run.failure.what, "gamma computation produced a non-finite ramp value");
  EXPECT_EQ(run.failure.subject, "sRGB Warm/Red");
  EXPECT_TRUE(recorder->ramps.empty());
}

}  // namespace
}  // namespace lutorix
