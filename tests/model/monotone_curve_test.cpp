#include "model/monotone_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace lutorix {
namespace {

using Knots = std::vector<MonotoneCurve::Knot>;

// Bisection stops at the resolution of a double: far below any drive step.
constexpr double kInverseTolerance = 1e-9;

Knots GammaKnots() {
  Knots knots;
  for (int k = 0; k < 16; ++k) knots.push_back({17.0 * k, 250 * std::pow(k / 15.0, 2.2)});
  return knots;
}

TEST(MonotoneCurve, PassesThroughItsKnotsAndKeepsStraightLinesStraight) {
  const Knots gamma = GammaKnots();
  const MonotoneCurve curve(gamma);
  for (const auto& knot : gamma) EXPECT_DOUBLE_EQ(curve.Value(knot.x), knot.y);

  // Collinear knots at uneven spacing: every slope is the line's.
  const MonotoneCurve line({{0, 1}, {3, 7}, {10, 21}, {11, 23}});
  for (double x = 0; x <= 11; x += 0.25) EXPECT_NEAR(line.Value(x), 1 + 2 * x, 1e-12) << x;
}

TEST(MonotoneCurve, NeverOvershootsItsKnots) {
  // A step, a plateau and noisy dark readings: places where a natural
  // spline swings beyond the data.
  const std::vector<Knots> cases = {
      {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}},
      {{0, 0.2}, {17, 0.21}, {34, 0.2}, {51, 0.25}, {68, 3}, {85, 9}},
      {{0, 0}, {10, 100}, {11, 100.5}, {40, 101}},
  };
  for (const Knots& knots : cases) {
    const MonotoneCurve curve(knots);
    for (std::size_t k = 0; k + 1 < knots.size(); ++k) {
      const double lo = std::fmin(knots[k].y, knots[k + 1].y);
      const double hi = std::fmax(knots[k].y, knots[k + 1].y);
      double previous = knots[k].y;
      for (int i = 1; i <= 50; ++i) {
        const double x = knots[k].x + (knots[k + 1].x - knots[k].x) * i / 50.0;
        const double y = curve.Value(x);
        EXPECT_GE(y, lo - 1e-12) << "stretch " << k << " x " << x;
        EXPECT_LE(y, hi + 1e-12) << "stretch " << k << " x " << x;
        // Each stretch runs one way, from one end value to the other.
        if (knots[k + 1].y >= knots[k].y) {
          EXPECT_GE(y, previous - 1e-12);
        } else {
          EXPECT_LE(y, previous + 1e-12);
        }
        previous = y;
      }
    }
  }
}

TEST(MonotoneCurve, TakesValuesBeyondTheKnotsAtTheNearerEnd) {
  const MonotoneCurve curve(GammaKnots());
  EXPECT_EQ(curve.Value(-5), 0.0);
  EXPECT_EQ(curve.Value(300), 250.0);
  EXPECT_EQ(curve.Value(std::nan("")), 0.0);
}

TEST(MonotoneCurve, InverseUndoesValueOnARisingCurve) {
  const MonotoneCurve curve(GammaKnots());
  for (double x = 0.5; x < 255; x += 3.7) {
    EXPECT_NEAR(curve.Inverse(curve.Value(x)), x, kInverseTolerance) << x;
  }
}

TEST(MonotoneCurve, InverseOutsideTheRangeAndOnFlatOrFallingStretches) {
  // Rises to 5 at x 2, stays there to x 4, dips to 3, then rises to 9.
  const MonotoneCurve curve({{0, 1}, {2, 5}, {4, 5}, {6, 3}, {8, 9}});
  // Where a stretch ends with slope 0 the curve equals its end value, to
  // double precision, a little before the knot: hence the wider tolerance.
  constexpr double kFlatEnd = 1e-6;
  struct Case {
    double y;
    double lo, hi;  // where the answer must lie
  };
  const Case cases[] = {
      {0.0, 0.0, 0.0},             // below the first value: the first knot
      {1.0, 0.0, 0.0},             // the first value
      {4.0, 0.0, 2.0},             // inside the first rise
      {5.0, 2.0 - kFlatEnd, 2.0},  // a plateau: where it is first reached
      {7.0, 6.0, 8.0},             // only the last stretch reaches it, not the dip
      {12.0, 8.0, 8.0},            // never reached: the highest knot
  };
  for (const Case& c : cases) {
    const double x = curve.Inverse(c.y);
    EXPECT_GE(x, c.lo) << c.y;
    EXPECT_LE(x, c.hi) << c.y;
    if (c.y >= 1.0 && c.y <= 9.0) {
      EXPECT_NEAR(curve.Value(x), c.y, 1e-9) << c.y;
    }
  }
}

}  // namespace
}  // namespace lutorix
