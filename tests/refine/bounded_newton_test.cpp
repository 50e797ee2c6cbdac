#include "refine/bounded_newton.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lutorix {
namespace {

NewtonSettings Box(double lo, double hi) {
  NewtonSettings s;
  s.lower = {lo, lo, lo};
  s.upper = {hi, hi, hi};
  s.difference = {1e-6, 1e-6, 1e-6};
  s.maxSteps = 20;
  s.tolerance = 1e-12;
  return s;
}

TEST(BoundedNewton, SolvesANonlinearSystemInsideTheBounds) {
  // u0^3 + u1 = 9, u1 * u2 = 3, u0 + u2^2 = 11: solved by (2, 1, 3).
  const Residual3 f = [](const Vector3& u) {
    return Vector3{u[0] * u[0] * u[0] + u[1] - 9, u[1] * u[2] - 3, u[0] + u[2] * u[2] - 11};
  };
  Vector3 u{2.3, 0.8, 2.6};
  const double miss = SolveBounded(f, Box(0, 10), &u);
  EXPECT_LT(miss, 1e-9);
  EXPECT_NEAR(u[0], 2, 1e-8);
  EXPECT_NEAR(u[1], 1, 1e-8);
  EXPECT_NEAR(u[2], 3, 1e-8);
}

TEST(BoundedNewton, HoldsAnUnknownAtItsBoundAndSolvesTheRestInLeastSquares) {
  // The exact answer (-1, 2, 3) lies below the bound of u0. With u0 held at
  // 0 the best the others can do for u0 + u1 = 1, u1 = 2, u2 = 3 is
  // u1 = 1.5 (missing both first equations by 0.5), u2 = 3.
  const Residual3 f = [](const Vector3& u) { return Vector3{u[0] + u[1] - 1, u[1] - 2, u[2] - 3}; };
  Vector3 u{0.5, 0.5, 0.5};
  const double miss = SolveBounded(f, Box(0, 10), &u);
  EXPECT_EQ(u[0], 0.0);
  EXPECT_NEAR(u[1], 1.5, 1e-6);
  EXPECT_NEAR(u[2], 3, 1e-6);
  EXPECT_NEAR(miss, std::sqrt(0.5), 1e-6);
}

TEST(BoundedNewton, StartsInsideTheBoundsAndNeverWorsens) {
  // A start outside the bounds is taken in first; a residual without a
  // usable slope (flat) leaves the start as it is.
  const Residual3 flat = [](const Vector3&) { return Vector3{1, 1, 1}; };
  Vector3 u{-5, 0.5, 50};
  EXPECT_DOUBLE_EQ(SolveBounded(flat, Box(0, 10), &u), std::sqrt(3.0));
  EXPECT_EQ(u, (Vector3{0, 0.5, 10}));

  // A residual that is not a number stops the solver at once.
  const Residual3 nan = [](const Vector3&) { return Vector3{NAN, 0, 0}; };
  u = {1, 1, 1};
  EXPECT_TRUE(std::isnan(SolveBounded(nan, Box(0, 10), &u)));
  EXPECT_EQ(u, (Vector3{1, 1, 1}));
}

}  // namespace
}  // namespace lutorix
