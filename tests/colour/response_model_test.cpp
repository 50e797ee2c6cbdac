#include <gtest/gtest.h>

#include <cmath>

#include "colour/calculator_inputs.h"
#include "colour/gamma_calculator.h"
#include "core/reference.h"

namespace lutorix {
namespace {

using lutorix_test::CalculatorInputs;

// Luminance interpolated on a map keyed by 257 * level: a few ulps of 65535.
constexpr double kInterpolationTolerance = 1e-9;

// Knots at the grid levels with luminance y(level) on all three primaries.
template <typename F>
void SetResponse(CalculatorInputs& in, F y) {
  Curve knots;
  for (int k = 0; k < kLevelCount; ++k) knots.push_back({in.scale.grid[k], y(in.scale.grid[k])});
  in.measurements.lumaRed = in.measurements.lumaGreen = in.measurements.lumaBlue = knots;
}

TEST(ResponseModel, SamplesAndNormalisesTheMeasuredKnots) {
  for (bool sevenBit : {false, true}) {
    CalculatorInputs in(sevenBit);
    const double top = in.scale.inputMax;
    SetResponse(in, [top](double x) { return 0.2 + 249.8 * std::pow(x / top, 2.2); });
    CGammaCalculator calculator = in.Calculator();
    calculator.AnalyzeResponse();
    const std::size_t levels = sevenBit ? 128 : 256;
    for (int c = 0; c < 3; ++c) {
      const Curve& response = calculator.responseCurves[c];
      ASSERT_EQ(response.size(), levels);
      EXPECT_EQ(response.front().y, 0.2);
      EXPECT_EQ(response.back().x, top);
      EXPECT_EQ(response.back().y, 250.0);
      const Curve& knots = calculator.normalizedKnots[c];
      ASSERT_EQ(knots.size(), 16u);
      EXPECT_EQ(knots.front().x, 0.0);
      EXPECT_EQ(knots.front().y, 0.2 / 250);
      EXPECT_EQ(knots.back().x, 1.0);
      EXPECT_EQ(knots.back().y, 1.0);
      // The normalised level is accumulated step by step, so the last sample
      // lies just below 1 and there is one sample per drive level.
      const Curve& normalized = calculator.normalizedResponses[c];
      ASSERT_EQ(normalized.size(), levels);
      EXPECT_EQ(normalized.back().x, sevenBit ? 0.9999999999999984 : 0.9999999999999969);
      for (const CurvePoint& p : normalized) {
        EXPECT_GE(p.y, 0.0);
        EXPECT_LE(p.y, 1.0);
      }
      EXPECT_EQ(calculator.responseMaps[c].size(), levels);
      EXPECT_EQ(calculator.responseMaps[c].rbegin()->first, in.scale.outputMax);
    }
  }
}

TEST(ResponseModel, ResponseNeverGoesBelowZeroAndMissingKnotsGiveNoModel) {
  CalculatorInputs in;
  // Dark until level 51, then a steep rise: the spline undershoots below 0.
  SetResponse(in, [](double x) { return x <= 51 ? 0.0 : (x - 51) * 2; });
  in.measurements.lumaBlue = {{0, 0}};
  CGammaCalculator calculator = in.Calculator();
  calculator.AnalyzeResponse();
  for (const CurvePoint& p : calculator.responseCurves[0]) EXPECT_GE(p.y, 0.0);
  EXPECT_TRUE(calculator.responseCurves[2].empty());
  EXPECT_TRUE(calculator.normalizedResponses[2].empty());
  EXPECT_TRUE(calculator.responseMaps[2].empty());
  EXPECT_EQ(calculator.InvertResponse(1.0, 2), 0.0);
  Curve luminance{{1, 1}};
  calculator.PredictLuminance(ReferenceCurvesFor(in.scale).linearGrid, luminance, 2);
  EXPECT_TRUE(luminance.empty());
}

TEST(ResponseModel, LinearResponseInvertsAndPredictsExactly) {
  CalculatorInputs in;
  SetResponse(in, [](double x) { return x; });
  CGammaCalculator calculator = in.Calculator();
  calculator.AnalyzeResponse();
  EXPECT_EQ(calculator.InvertResponse(100.5, 0), 25828.5);
  EXPECT_EQ(NearestRampValue(calculator.InvertResponse(100.5, 0)), 25829.0);
  EXPECT_EQ(calculator.InvertResponse(255.5, 1), 0.0);  // above the top
  EXPECT_EQ(calculator.InvertResponse(-1, 1), 0.0);     // below black

  Curve luminance;
  Curve curve = ReferenceCurvesFor(in.scale).linearGrid;
  curve[0].y = 5000;  // the first point always stands for black
  calculator.PredictLuminance(curve, luminance, 0);
  ASSERT_EQ(luminance.size(), 16u);
  EXPECT_EQ(luminance[0].x, 0.0);
  EXPECT_EQ(luminance[0].y, 0.0);
  for (int k = 1; k < kLevelCount; ++k) {
    EXPECT_EQ(luminance[k].x, in.scale.grid[k]);
    EXPECT_NEAR(luminance[k].y, in.scale.grid[k], kInterpolationTolerance);
  }
}

TEST(ResponseModel, InvertResponseTakesTheFirstQualifyingPair) {
  const CalculatorInputs in;
  CGammaCalculator calculator = in.Calculator();
  // Ramp value -> luminance, with a flat stretch and a dip.
  calculator.responseMaps[0] = {{0, 0}, {100, 0}, {200, 1}, {300, 3}, {400, 3}, {500, 2}, {600, 5}};
  struct Case {
    double luminance, ramp;
    const char* why;
  };
  const Case cases[] = {
      {0.0, 0, "flat pair: its lowest ramp value"},
      {0.00005, 0, "within the tolerance of a flat pair"},
      {0.5, 150, "inside a rising pair"},
      {2.0, 250, "first bracketing pair wins over the later dip"},
      {3.0, 300, "on the top of a rising pair"},
      {3.00005, 300.0025, "just above an entry: the pair ending there"},
      {4.0, 566.6666666666666, "past the dip"},
      {5.1, 0, "above everything"},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(calculator.InvertResponse(c.luminance, 0), c.ramp, 1e-9) << c.why;
  }
}

TEST(ResponseModel, PredictLuminanceInterpolatesBetweenMapEntries) {
  const CalculatorInputs in;
  CGammaCalculator calculator = in.Calculator();
  calculator.responseMaps[1] = {{0, 0.5}, {100, 1}, {200, 3}};
  Curve luminance;
  calculator.PredictLuminance({{0, 7}, {10, 50}, {20, 100}, {30, 150}, {40, 200}}, luminance, 1);
  const Curve expected{{0, 0.5}, {10, 0.75}, {20, 1}, {30, 2}, {40, 3}};
  ASSERT_EQ(luminance.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(luminance[i].x, expected[i].x);
    EXPECT_NEAR(luminance[i].y, expected[i].y, kInterpolationTolerance);
  }
}

// A ramp value on an entry takes the pair that ends there (on the first
// entry, the pair that starts there); one outside the entries' range, or not
// a number, leaves its point out.
TEST(ResponseModel, PredictLuminanceAtTheEntriesAndBeyond) {
  const CalculatorInputs in;
  CGammaCalculator calculator = in.Calculator();
  calculator.responseMaps[0] = {{10, 1}, {20, 2}, {30, 4}};
  const struct {
    double ramp;
    bool kept;
    double luminance;
  } cases[] = {
      {10, true, 1},   {20, true, 2},    {30, true, 4},  {25, true, 3},
      {9.5, false, 0}, {30.5, false, 0}, {-1, false, 0}, {std::nan(""), false, 0},
  };
  for (const auto& c : cases) {
    Curve luminance;
    calculator.PredictLuminance({{0, 0}, {5, c.ramp}}, luminance, 0);
    ASSERT_EQ(luminance.size(), c.kept ? 2u : 1u) << c.ramp;
    EXPECT_EQ(luminance[0].y, 1.0);  // the first point is always black
    if (c.kept) {
      EXPECT_NEAR(luminance[1].y, c.luminance, kInterpolationTolerance) << c.ramp;
    }
  }
  calculator.responseMaps[0] = {{10, 1}};  // a single entry brackets nothing
  Curve luminance;
  calculator.PredictLuminance({{0, 0}, {5, 10}}, luminance, 0);
  EXPECT_EQ(luminance.size(), 1u);
}

}  // namespace
}  // namespace lutorix
