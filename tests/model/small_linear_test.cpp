#include "model/small_linear.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lutorix {
namespace {

TEST(SmallLinear, SolvesWithPivotingAndRefusesSingularSystems) {
  // The first pivot is 0: only row exchange solves it.
  std::vector<double> x;
  ASSERT_TRUE(SolveSmallSystem(3, {0, 2, 1, 1, 1, 1, 2, 1, 3}, {5, 5, 12}, &x));
  EXPECT_NEAR(x[0], 1, 1e-12);
  EXPECT_NEAR(x[1], 1, 1e-12);
  EXPECT_NEAR(x[2], 3, 1e-12);

  x = {7};
  EXPECT_FALSE(SolveSmallSystem(2, {1, 2, 2, 4}, {1, 2}, &x));
  EXPECT_EQ(x, std::vector<double>{7});                      // unchanged
  EXPECT_FALSE(SolveSmallSystem(2, {1, 2, 3}, {1, 2}, &x));  // wrong size
}

TEST(SmallLinear, AKeptEliminationSolvesEveryRightHandSideAsOneSolveDoes) {
  // Row exchanges at two columns, and values that round differently when
  // the operations come in another order: the answers must match bit for bit.
  const std::vector<double> a = {1e-3, 0.7, 0.2, 0.9, 0.31, 0.05, 0.04, 0.11, 1.7};
  SmallElimination kept;
  ASSERT_TRUE(kept.Reduce(3, a));
  for (int i = 1; i < 200; ++i) {
    const double y = i / 7.0;
    std::vector<double> b = {y * 0.95 - 0.0031, y - 0.0029, y * 1.09 - 0.0057}, once;
    ASSERT_TRUE(SolveSmallSystem(3, a, b, &once));
    ASSERT_TRUE(kept.Solve(b.data()));
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(b[k], once[k]) << "i " << i << " k " << k;
  }
  EXPECT_FALSE(kept.Reduce(2, {1, 2, 2, 4}));
}

TEST(SmallLinear, FitsPolynomialsByWeightedLeastSquares) {
  // Points on a cubic are fitted exactly, whatever their weights.
  std::vector<double> t, v, w;
  for (int i = 0; i < 8; ++i) {
    t.push_back(-1 + 0.3 * i);
    v.push_back(0.5 - 2 * t.back() + 0.25 * std::pow(t.back(), 3));
    w.push_back(1 + i);
  }
  std::vector<double> c;
  ASSERT_TRUE(FitPolynomial(t, v, w, 3, &c));
  ASSERT_EQ(c.size(), 4u);
  EXPECT_NEAR(c[0], 0.5, 1e-9);
  EXPECT_NEAR(c[1], -2, 1e-9);
  EXPECT_NEAR(c[2], 0, 1e-9);
  EXPECT_NEAR(c[3], 0.25, 1e-9);
  EXPECT_NEAR(PolynomialValue(c, 2.0), 0.5 - 4 + 2, 1e-9);

  // A point of weight 0 takes no part: a straight line through the rest.
  ASSERT_TRUE(FitPolynomial({0, 1, 2, 3}, {1, 3, 5, 100}, {1, 1, 1, 0}, 1, &c));
  EXPECT_NEAR(c[0], 1, 1e-12);
  EXPECT_NEAR(c[1], 2, 1e-12);

  // No more points of positive weight than coefficients: no fit.
  EXPECT_FALSE(FitPolynomial({0, 1, 2, 3}, {1, 3, 5, 7}, {1, 1, 0, 0}, 1, &c));
  EXPECT_FALSE(FitPolynomial({0, 1}, {1, 3, 5}, {1, 1}, 1, &c));
}

}  // namespace
}  // namespace lutorix
