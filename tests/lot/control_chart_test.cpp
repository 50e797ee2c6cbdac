// The line's statistics against figures worked out by hand.
#include "lot/control_chart.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lutorix {
namespace {

constexpr double kClose = 1e-9;

// Lots {1, 3}, {4, 6, 8} and {5} (with a value not defined and an infinite
// one, left out): 6 panels of sum 27, so the centre is 4.5; the squares
// about each lot's mean are 2 + 8 + 0 over 1 + 2 + 0 degrees of freedom, so
// sigma = sqrt(10 / 3); 3 sigma / sqrt(n) is sqrt(15), sqrt(10), sqrt(30)
// for n = 2, 3, 1.
TEST(ControlChart, CentreSigmaAndLimitsOfEachLot) {
  const ControlChart chart =
      MakeControlChart({{1, 3}, {4, 6, 8}, {5, NAN, INFINITY}}, FigureLimits{});
  EXPECT_NEAR(chart.centre, 4.5, kClose);
  EXPECT_NEAR(chart.sigma, std::sqrt(10.0 / 3.0), kClose);
  const struct {
    std::size_t n;
    double mean, halfWidth;
  } expected[] = {{2, 2, std::sqrt(15.0)}, {3, 6, std::sqrt(10.0)}, {1, 5, std::sqrt(30.0)}};
  ASSERT_EQ(chart.points.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(chart.points[i].n, expected[i].n);
    EXPECT_NEAR(chart.points[i].mean, expected[i].mean, kClose);
    EXPECT_NEAR(chart.points[i].lower, 4.5 - expected[i].halfWidth, kClose);
    EXPECT_NEAR(chart.points[i].upper, 4.5 + expected[i].halfWidth, kClose);
  }
  EXPECT_TRUE(chart.hits.empty());
  EXPECT_TRUE(std::isnan(chart.cpk));  // no limits
  // Against 0 and 10, the lower limit is nearer: 4.5 / (3 sigma).
  EXPECT_NEAR(MakeControlChart({{1, 3}, {4, 6, 8}, {5}}, {0, 10}).cpk, 4.5 / std::sqrt(30.0),
              kClose);
}

TEST(ControlChart, NoSpreadWithoutTwoPanelsInALot) {
  const ControlChart chart = MakeControlChart({{1}, {2}, {}}, FigureLimits{0, 10});
  EXPECT_NEAR(chart.centre, 1.5, kClose);
  EXPECT_TRUE(std::isnan(chart.sigma));
  EXPECT_TRUE(std::isnan(chart.points[0].lower));
  EXPECT_EQ(chart.points[2].n, 0u);
  EXPECT_TRUE(std::isnan(chart.points[2].mean));
  EXPECT_TRUE(std::isnan(chart.cpk));
}

// The process of the chart above, 4.5 with sigma sqrt(10 / 3), so that
// 3 sigma = sqrt(30) = 5.4772.
TEST(Cpk, NearerLimitInUnitsOfThreeSigma) {
  const double sigma = std::sqrt(10.0 / 3.0);
  const struct {
    FigureLimits limits;
    double cpk;
  } cases[] = {
      {{0, 10}, 4.5 / std::sqrt(30.0)},          // two-sided: the lower side is nearer
      {{-INFINITY, 10}, 5.5 / std::sqrt(30.0)},  // upper limit only
      {{0, INFINITY}, 4.5 / std::sqrt(30.0)},    // lower limit only
      {{5, 10}, -0.5 / std::sqrt(30.0)},         // the centre outside: negative
      {{}, NAN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limits.lower);
    const double cpk = Cpk(4.5, sigma, c.limits);
    if (std::isnan(c.cpk)) {
      EXPECT_TRUE(std::isnan(cpk));
    } else {
      EXPECT_NEAR(cpk, c.cpk, kClose);
    }
  }
  EXPECT_TRUE(std::isnan(Cpk(4.5, 0, {0, 10})));
}

TEST(ShiftRules, EachRuleAtTheLotThatCompletesIt) {
  using R = ShiftRule;
  const std::vector<double> nine(9, 0.1);
  std::vector<double> nineAcrossAGap = {0.1, 0.1, 0.1, 0.1, NAN, 0.1, 0.1, 0.1, 0.1, 0.1};
  std::vector<double> ten(10, -0.2);
  std::vector<double> eightThenOther(8, 0.1);
  eightThenOther.push_back(-0.1);
  eightThenOther.push_back(-0.1);
  const struct {
    const char* name;
    std::vector<double> z;
    std::vector<RuleHit> hits;
  } cases[] = {
      {"beyond 3 on either side",
       {0.5, 3.2, -3.1},
       {{1, R::kBeyondThreeSigma}, {2, R::kBeyondThreeSigma}}},
      {"exactly 3 is within", {3.0, -3.0}, {}},
      {"2 of 3 beyond 2", {2.5, 1, 2.1}, {{2, R::kTwoOfThreeBeyondTwo}}},
      {"2 in a row beyond 2", {0, 2.5, 2.5}, {{2, R::kTwoOfThreeBeyondTwo}}},
      {"beyond 2 on opposite sides", {2.5, -2.5, 1}, {}},
      {"beyond 2 but four apart", {2.5, 1, 1, 2.5}, {}},
      {"beyond 3 counts as beyond 2",
       {2.5, 3.5},
       {{1, R::kBeyondThreeSigma}, {1, R::kTwoOfThreeBeyondTwo}}},
      {"nine on one side", nine, {{8, R::kNineOnOneSide}}},
      {"a lot without a mean does not break the run", nineAcrossAGap, {{9, R::kNineOnOneSide}}},
      {"each lot beyond the ninth", ten, {{8, R::kNineOnOneSide}, {9, R::kNineOnOneSide}}},
      {"eight, then the other side", eightThenOther, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<RuleHit> hits = ApplyShiftRules(c.z);
    ASSERT_EQ(hits.size(), c.hits.size());
    for (std::size_t i = 0; i < hits.size(); ++i) {
      EXPECT_EQ(hits[i].lot, c.hits[i].lot);
      EXPECT_EQ(hits[i].rule, c.hits[i].rule);
    }
  }
}

// Stations A and B in turn, sigma 1, two panels a lot (the window holds
// every lot here):
//   lot 0  A {0, 0}: no other station yet
//   lot 1  B {0, 0}: against A's {0, 0}: 0, z 0
//   lot 2  A {5, 5}: against B's 2 panels of mean 0: z = 5 / sqrt(1/2 + 1/2) = 5,
//          high sum 4.5
//   lot 3  B {0, 0}: against A's 4 of mean 2.5: z = -2.5 / sqrt(1/2 + 1/4), low sum
//          -z - 0.5 = 2.39
//   lot 4  A {5, 5}: against B's 4 of mean 0: z = 5 / sqrt(3/4), high sum
//          4.5 + z - 0.5 = 9.77 > 8: flagged
//   lot 5  B {0, 0}: A, flagged, is no reference any more: no comparison
TEST(CheckStations, CusumOfEachStationAgainstTheOthers) {
  const std::vector<StationLotValues> lots = {{"A", {0, 0}}, {"B", {0, 0}}, {"A", {5, 5}},
                                              {"B", {0, 0}}, {"A", {5, 5}}, {"B", {0, 0}}};
  const std::vector<StationDrift> drifts = CheckStations(lots, 1.0);
  ASSERT_EQ(drifts.size(), 2u);
  const StationDrift& a = drifts[0];
  const StationDrift& b = drifts[1];
  EXPECT_EQ(a.station, "A");
  ASSERT_EQ(a.points.size(), 3u);
  EXPECT_TRUE(std::isnan(a.points[0].z));
  EXPECT_NEAR(a.points[1].z, 5, kClose);
  EXPECT_NEAR(a.points[1].cusumHigh, 4.5, kClose);
  const double z4 = 5 / std::sqrt(0.75);
  EXPECT_NEAR(a.points[2].difference, 5, kClose);
  EXPECT_NEAR(a.points[2].z, z4, kClose);
  EXPECT_NEAR(a.points[2].cusumHigh, 4.5 + z4 - 0.5, kClose);
  EXPECT_EQ(a.flaggedAt, 4u);
  EXPECT_TRUE(a.high);

  ASSERT_EQ(b.points.size(), 3u);
  EXPECT_NEAR(b.points[0].z, 0, kClose);
  EXPECT_NEAR(b.points[0].cusumHigh, 0, kClose);
  const double z3 = -2.5 / std::sqrt(0.75);
  EXPECT_NEAR(b.points[1].z, z3, kClose);
  EXPECT_NEAR(b.points[1].cusumLow, -z3 - 0.5, kClose);
  EXPECT_TRUE(std::isnan(b.points[2].difference));
  EXPECT_NEAR(b.points[2].cusumLow, -z3 - 0.5, kClose);  // kept across the gap
  EXPECT_EQ(b.flaggedAt, std::string::npos);
}

TEST(Pareto, ReasonKindsWithoutTheirFigures) {
  const struct {
    const char* reason;
    std::vector<std::string> kinds;
  } cases[] = {
      {"", {}},
      {"white \xCE\x94"
       "E2000 3.02 > 3.00",
       {"white \xCE\x94"
        "E2000"}},
      {"gamma at 50 % off its target by 0.30 > 0.20; contrast 250 < 300",
       {"gamma at 50 % off its target by", "contrast"}},
      {"gamma at 50 % not defined", {"gamma at 50 % not defined"}},
      {"contrast 250 < 300; contrast 20 < 300", {"contrast"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    EXPECT_EQ(ReasonKinds(c.reason), c.kinds);
  }
}

TEST(Pareto, MostOftenFirstWithTheShareSoFar) {
  const std::vector<ParetoBar> bars = MakePareto({"b", "a", "c", "a", "b", "a", "d"});
  const struct {
    const char* reason;
    std::size_t count;
    double cumulative;
  } expected[] = {{"a", 3, 3 / 7.0}, {"b", 2, 5 / 7.0}, {"c", 1, 6 / 7.0}, {"d", 1, 1.0}};
  ASSERT_EQ(bars.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(bars[i].reason, expected[i].reason);
    EXPECT_EQ(bars[i].count, expected[i].count);
    EXPECT_NEAR(bars[i].cumulative, expected[i].cumulative, kClose);
  }
  EXPECT_TRUE(MakePareto({}).empty());
}

}  // namespace
}  // namespace lutorix
