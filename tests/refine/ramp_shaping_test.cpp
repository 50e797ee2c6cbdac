#include "refine/ramp_shaping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/level_scale.h"

namespace lutorix {
namespace {

TEST(RampShaping, MakeNonDecreasingPoolsFallingRunsToTheirMean) {
  struct Case {
    RampValues in, out;
  } cases[] = {
      {{0, 1, 2, 3}, {0, 1, 2, 3}},        // already rising: unchanged
      {{0, 3, 1, 4}, {0, 2, 2, 4}},        // one dip
      {{0, 5, 4, 3, 9}, {0, 4, 4, 4, 9}},  // a falling run
      {{4, 3, 2}, {3, 3, 3}},              // falling throughout
      {{1, 1, 0, 6}, {2.0 / 3, 2.0 / 3, 2.0 / 3, 6}},
      {{}, {}},
  };
  for (Case& c : cases) {
    MakeNonDecreasing(&c.in);
    ASSERT_EQ(c.in.size(), c.out.size());
    for (std::size_t i = 0; i < c.in.size(); ++i) EXPECT_NEAR(c.in[i], c.out[i], 1e-12) << i;
  }
}

TEST(RampShaping, CorrectionsAreRelativeChangesAtTheGridLevels) {
  const LevelScale scale;  // 8-bit
  LevelCorrectionBlock block;
  std::memset(block, 0, sizeof block);
  block[1][0] = -50;  // green at grid level 1 (17): -5 %
  block[1][1] = 20;   // green at grid level 2 (34): +2 %
  block[2][14] = 10;  // blue at full drive: +1 %
  RampValues ramp(256, 1000.0);
  RampValues green = ramp, blue = ramp, red = ramp;
  ApplyRelativeCorrections(scale, block, 0, &red);
  ApplyRelativeCorrections(scale, block, 1, &green);
  ApplyRelativeCorrections(scale, block, 2, &blue);
  EXPECT_EQ(red, ramp);
  EXPECT_DOUBLE_EQ(green[0], 1000);  // level 0 is never changed
  EXPECT_DOUBLE_EQ(green[17], 950);
  EXPECT_DOUBLE_EQ(green[34], 1020);
  EXPECT_NEAR(green[9], 1000 - 50 * 9 / 17.0, 1e-9);  // between 0 and 17
  EXPECT_NEAR(green[25], 950 + 70 * 8 / 17.0, 1e-9);  // between 17 and 34
  EXPECT_DOUBLE_EQ(green[51], 1000);
  EXPECT_DOUBLE_EQ(blue[255], 1010);
  EXPECT_NEAR(blue[246], 1000 + 10 * 8 / 17.0, 1e-9);
}

TEST(RampShaping, RampCurvesAreWholeValuesInTheOutputRange) {
  const LevelScale scale;  // 8-bit
  Curve curve;
  ASSERT_TRUE(ToRampCurve(scale, {-3, 0.5, 1.49, 257.5, 70000}, &curve));
  ASSERT_EQ(curve.size(), 5u);
  const double expected[] = {0, 1, 1, 258, 65535};
  for (std::size_t i = 0; i < curve.size(); ++i) {
    EXPECT_EQ(curve[i].x, double(i));
    EXPECT_EQ(curve[i].y, expected[i]) << i;
  }
  EXPECT_FALSE(ToRampCurve(scale, {0, NAN, 2}, &curve));
  EXPECT_FALSE(ToRampCurve(scale, {0, INFINITY}, &curve));
}

}  // namespace
}  // namespace lutorix
