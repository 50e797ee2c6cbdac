#include "colour/cubic_spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace lutorix {
namespace {

// Reference values were computed in exact rational arithmetic from the same
// system and end rules; 1e-12 covers the double rounding of a 5x5 solve.
constexpr double kSolveTolerance = 1e-12;

std::string ErrorOf(CCubicSpline& spline, double x) {
  try {
    spline.Evaluate(x);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

TEST(CubicSpline, TwoKnotLineContinuesBeyondBothEnds) {
  CCubicSpline spline({{0, 0}, {255, 65535}});
  EXPECT_EQ(spline.Evaluate(100), 100 * 65535.0 / 255);
  EXPECT_EQ(spline.Evaluate(300), 257.0 * 300);
  EXPECT_EQ(spline.Evaluate(-10), -2570.0);
  EXPECT_EQ(spline.secondDerivatives, (std::vector<double>{0, 0}));
}

TEST(CubicSpline, CollinearGridKnotsGiveTheLineExactly) {
  Curve knots;
  for (int x = 0; x <= 255; x += 17) knots.push_back({double(x), 257.0 * x});
  CCubicSpline spline(knots);
  for (int x = 0; x <= 255; ++x) ASSERT_EQ(spline.Evaluate(x), 257.0 * x) << "at " << x;
  for (double m : spline.secondDerivatives) EXPECT_EQ(m, 0.0);
}

TEST(CubicSpline, SortsItsOwnCopyOfTheKnots) {
  const Curve given{{34, 2}, {0, 0}, {17, 1}};
  CCubicSpline spline(given);
  spline.Build();
  ASSERT_EQ(spline.points.size(), 3u);
  EXPECT_EQ(spline.points[0].x, 0);
  EXPECT_EQ(spline.points[1].x, 17);
  EXPECT_EQ(spline.points[2].x, 34);
  EXPECT_EQ(given[0].x, 34);  // the caller's vector is untouched
  EXPECT_EQ(spline.Evaluate(17), 1.0);
}

TEST(CubicSpline, SeparatesKnotsAtTheSameLevel) {
  struct Case {
    Curve knots;
    std::vector<double> levels;  // expected x after Build, in order
  };
  const Case cases[] = {
      {{{5, 2}, {5, 1}}, {5, 5.000000000000011}},  // the larger value moves
      {{{0, 1}, {0, 2}}, {0, 2.220446049250313e-15}},
      {{{-3, 1}, {-3, 2}}, {-3 * 2.220446049250313e-16 * 10 + -3, -3}},  // moves left, sorts first
  };
  for (const Case& c : cases) {
    CCubicSpline spline(c.knots);
    spline.Build();
    ASSERT_EQ(spline.points.size(), c.levels.size());
    for (std::size_t i = 0; i < c.levels.size(); ++i) EXPECT_EQ(spline.points[i].x, c.levels[i]);
  }
  CCubicSpline second({{5, 1}, {5, 2}});
  second.Build();
  EXPECT_EQ(second.points[1].x, 5 * 2.220446049250313e-16 * 10 + 5);
  EXPECT_EQ(second.points[1].y, 2.0);

  // Three knots at one level end strictly increasing.
  CCubicSpline triple({{5, 3}, {5, 1}, {5, 2}, {9, 0}});
  triple.Build();
  for (std::size_t i = 1; i < triple.points.size(); ++i) {
    EXPECT_LT(triple.points[i - 1].x, triple.points[i].x);
  }
  EXPECT_EQ(triple.points[0].y, 1.0);
  EXPECT_EQ(triple.points[2].y, 3.0);
}

TEST(CubicSpline, MatchesExactValuesForEveryBoundaryKind) {
  const Curve knots{{0, 0}, {1, 3}, {2.5, 1}, {4, 7}, {6, 2}};
  struct Case {
    int left;
    double leftValue;
    int right;
    double rightValue;
    std::vector<double> values;  // at the levels below
  };
  const double levels[] = {-1.5, 0, 0.5, 3, 6, 7.5};
  // clang-format off
  const Case cases[] = {
      {1, 0, 1, 0, {-8.48155737704918, 0, 1.9976946721311475, 2.5591226472374013, 2, -9.295081967213115}},
      {2, 0, 2, 0, {-23.77906976744186, 0, 2.3032945736434107, 2.4737295434969853, 2, -31.825581395348838}},
      {0, 1, 0, -2, {-1.5, 0, 1.4545223577235773, 2.60546522131888, 2, -1.0}},
      {1, 4, 1, -3, {1.1209016393442623, 0, 1.7973872950819672, 2.4657710989678203, 2, -21.184426229508198}},
      {0, 2, 2, 0, {-3.0, 0, 1.6094576719576719, 2.3771310993533215, 2, -32.52777777777778}},
      {2, 0, 0, 1, {-24.767857142857142, 0, 2.3444940476190474, 2.8399470899470898, 2, 3.5}},
  };
  // clang-format on
  for (const Case& c : cases) {
    CCubicSpline spline(knots);
    spline.leftBoundary = c.left;
    spline.leftValue = c.leftValue;
    spline.rightBoundary = c.right;
    spline.rightValue = c.rightValue;
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      EXPECT_NEAR(spline.Evaluate(levels[i]), c.values[i], kSolveTolerance)
          << "kinds " << c.left << "/" << c.right << " at " << levels[i];
    }
  }
}

TEST(CubicSpline, EndKnotsAreExactAndInteriorKnotsUseTheLeftSegment) {
  CCubicSpline spline({{0, 0.1}, {1, 3.3}, {2.5, 1.7}, {4, 7.9}, {6, 2.3}});
  EXPECT_EQ(spline.Evaluate(0), 0.1);
  EXPECT_EQ(spline.Evaluate(6), 2.3);
  for (std::size_t j = 1; j + 1 < spline.points.size(); ++j) {
    const SplineSegment& left = spline.segments[j - 1];
    const double t = spline.points[j].x - left.x;
    EXPECT_EQ(spline.Evaluate(spline.points[j].x),
              ((left.a * t + left.b) * t + left.c) * t + left.d);
  }
}

TEST(CubicSpline, ReportsTooFewKnotsAndUnknownBoundaryKinds) {
  CCubicSpline one({{3, 4}});
  EXPECT_EQ(ErrorOf(one, 3), "Spline requires at least 2 points");
  CCubicSpline none({});
  EXPECT_EQ(ErrorOf(none, 0), "Spline requires at least 2 points");

  CCubicSpline left({{0, 0}, {1, 1}, {2, 0}});
  left.leftBoundary = 7;
  EXPECT_EQ(ErrorOf(left, 0), "Unknown BC");
  EXPECT_EQ(ErrorOf(left, 1.5), "");  // inside the range the kinds are not read
  EXPECT_EQ(ErrorOf(left, 2), "");

  CCubicSpline right({{0, 0}, {1, 1}, {2, 0}});
  right.rightBoundary = -1;
  EXPECT_EQ(ErrorOf(right, 2), "Unknown BC");
  EXPECT_EQ(ErrorOf(right, 0), "");
}

TEST(CubicSpline, LinearKindJoinsTheKnotsWithStraightSegments) {
  CCubicSpline spline({{0, 0}, {10, 20}, {20, 0}});
  spline.kind = CCubicSpline::kLinear;
  EXPECT_EQ(spline.Evaluate(5), 10.0);
  EXPECT_EQ(spline.Evaluate(15), 10.0);
  EXPECT_EQ(spline.Evaluate(10), 20.0);
  EXPECT_TRUE(spline.secondDerivatives.empty());
}

TEST(SolveByInverse, PivotsPastAZeroDiagonal) {
  // [0 1; 1 0] m = (2, 3): no solution without a row exchange.
  EXPECT_EQ(SolveByInverse({0, 1, 1, 0}, {2, 3}), (std::vector<double>{3, 2}));
  // [2 1 1; 4 3 3; 8 7 9] m = (4, 10, 24) has the solution (1, 1, 1).
  const std::vector<double> m = SolveByInverse({2, 1, 1, 4, 3, 3, 8, 7, 9}, {4, 10, 24});
  for (double v : m) EXPECT_NEAR(v, 1.0, 1e-14);
}

// The elimination without the zero products left out: every product taken.
std::vector<double> FullElimination(std::vector<double> s, const std::vector<double>& r) {
  const std::size_t n = r.size();
  const auto at = [&](std::size_t row, std::size_t col) -> double& { return s[row * n + col]; };
  std::vector<std::size_t> swaps(n);
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t pivot = i;
    for (std::size_t row = i + 1; row < n; ++row) {
      if (std::fabs(at(row, i)) > std::fabs(at(pivot, i))) pivot = row;
    }
    swaps[i] = pivot;
    if (pivot != i) {
      for (std::size_t col = 0; col < n; ++col) std::swap(at(i, col), at(pivot, col));
    }
    const double diagonal = at(i, i);
    if (diagonal == 0.0) continue;
    const double reciprocal = 1.0 / diagonal;
    for (std::size_t row = i + 1; row < n; ++row) at(row, i) *= reciprocal;
    for (std::size_t row = i + 1; row < n; ++row) {
      for (std::size_t col = i + 1; col < n; ++col) at(row, col) -= at(row, i) * at(i, col);
    }
  }
  std::vector<double> inverse(n * n, 0.0);
  const auto inv = [&](std::size_t row, std::size_t col) -> double& {
    return inverse[row * n + col];
  };
  for (std::size_t i = 0; i < n; ++i) inv(i, i) = 1.0;
  for (std::size_t i = 0; i < n; ++i) {
    if (swaps[i] == i) continue;
    for (std::size_t col = 0; col < n; ++col) std::swap(inv(i, col), inv(swaps[i], col));
  }
  for (std::size_t col = 0; col < n; ++col) {
    for (std::size_t k = 0; k < n; ++k) {
      const double t = inv(k, col);
      for (std::size_t row = k + 1; row < n; ++row) inv(row, col) -= at(row, k) * t;
    }
    for (std::size_t k = n; k-- > 0;) {
      const double t = inv(k, col) /= at(k, k);
      for (std::size_t row = 0; row < k; ++row) inv(row, col) -= at(row, k) * t;
    }
  }
  std::vector<double> m(n, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    double sum = 0.0;
    for (std::size_t j = 0; j < n; ++j) sum += inv(i, j) * r[j];
    m[i] = sum;
  }
  return m;
}

// Bit for bit, NaNs included.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// Leaving out the products of zeros changes no bit of the solution: on
// spline systems (tridiagonal, the natural ends as unit rows), on dense
// ones, with zero diagonals, singular, with -0 and non-finite entries.
TEST(SolveByInverse, GivesTheFullEliminationBitForBit) {
  std::mt19937 random(12345);
  std::uniform_real_distribution<double> value(-3.0, 3.0), step(0.01, 40.0);
  for (int trial = 0; trial < 400; ++trial) {
    const std::size_t n = 2 + static_cast<std::size_t>(trial % 30);
    std::vector<double> s(n * n, 0.0), r(n);
    const int kind = trial % 5;
    if (kind <= 1) {  // a spline's system over random knot steps
      std::vector<double> h(n);
      for (double& v : h) v = step(random);
      s[0] = 1;
      s[n * n - 1] = kind == 0 ? 1 : 2 * h[n - 2];
      if (kind == 1) s[n * n - 2] = h[n - 2];
      for (std::size_t j = 1; j + 1 < n; ++j) {
        s[j * n + j - 1] = h[j - 1];
        s[j * n + j] = 2 * (h[j] + h[j - 1]);
        s[j * n + j + 1] = h[j];
      }
    } else {  // dense, with zeros scattered (some on the diagonal)
      for (double& v : s) v = random() % 3 == 0 ? 0.0 : value(random);
    }
    for (double& v : r) v = value(random);
    if (kind == 3) s[random() % (n * n)] = -0.0;
    if (kind == 4 && trial % 3 == 0) s[random() % (n * n)] = trial % 2 ? INFINITY : NAN;
    if (kind == 4 && trial % 3 == 1) {  // singular: a row of zeros
      const std::size_t row = random() % n;
      for (std::size_t col = 0; col < n; ++col) s[row * n + col] = 0.0;
    }
    EXPECT_TRUE(SameBits(SolveByInverse(s, r), FullElimination(s, r))) << "trial " << trial;
  }
}

}  // namespace
}  // namespace lutorix
