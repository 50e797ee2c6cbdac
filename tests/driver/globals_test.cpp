#include "driver/globals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lutorix {
namespace {

TEST(GlobalTables, EightBitCurves) {
  ResetTables(false);
  ASSERT_EQ(g_LinearGridCurve.size(), 16u);
  EXPECT_EQ(g_LinearGridCurve[0].y, 0.0);
  EXPECT_EQ(g_LinearGridCurve[1].x, 17.0);
  EXPECT_EQ(g_LinearGridCurve[1].y, 4369.0);
  EXPECT_EQ(g_LinearGridCurve[15].y, 65535.0);
  for (const auto& p : g_LinearGridCurve) EXPECT_EQ(p.y, 257.0 * p.x);
  ASSERT_EQ(g_LinearFullCurve.size(), 256u);
  EXPECT_EQ(g_LinearFullCurve.back().x, 255.0);
  EXPECT_EQ(g_LinearFullCurve.back().y, 65535.0);
  ASSERT_EQ(g_SqrtCurve.size(), 256u);
  // The root is rounded to single precision before it is scaled.
  EXPECT_EQ(g_SqrtCurve[2].y, double(float(std::sqrt(2.0 / 255.0))) * 65535.0);
  EXPECT_NE(g_SqrtCurve[2].y, std::sqrt(2.0 / 255.0) * 65535.0);
  ASSERT_EQ(g_Gamma22GridCurve.size(), 16u);
  EXPECT_EQ(g_Gamma22GridCurve.front().x, 0.0);
  EXPECT_EQ(g_Gamma22GridCurve.front().y, 0.0);
  EXPECT_EQ(g_Gamma22GridCurve.back().x, 255.0);
  EXPECT_EQ(g_Gamma22GridCurve.back().y, 65535.0);
  const double s = g_SqrtCurve[17].y;
  EXPECT_EQ(g_Gamma22GridCurve[1].y, std::pow(s / 65535.0, 2.2) * 65535.0);
}

TEST(GlobalTables, SevenBitCurves) {
  ResetTables(true);
  EXPECT_EQ(g_InputLevelMax, 127.0);
  EXPECT_EQ(g_OutputLevelMax, 255.0);
  EXPECT_EQ(g_LevelGrid, kLevelGrid7Bit);
  EXPECT_EQ(g_LevelGrid[14], 118.0);
  ASSERT_EQ(g_LinearGridCurve.size(), 16u);
  EXPECT_EQ(g_LinearGridCurve[1].x, 9.0);
  EXPECT_EQ(g_LinearGridCurve[1].y, 255.0 / 127.0 * 9.0);
  EXPECT_EQ(g_LinearFullCurve.size(), 128u);
  EXPECT_EQ(g_SqrtCurve.size(), 128u);
  ASSERT_EQ(g_Gamma22GridCurve.size(), 16u);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(g_Gamma22GridCurve[k].x, kLevelGrid7Bit[k]);
  EXPECT_EQ(g_Gamma22GridCurve.back().y, 255.0);
  ResetTables(false);
  EXPECT_EQ(g_InputLevelMax, 255.0);
  EXPECT_EQ(g_LevelGrid, kLevelGrid8Bit);
}

TEST(GlobalTables, WhitePointsAndControlCurves) {
  ResetTables(false);
  ASSERT_EQ(g_WhitePoints.size(), 7u);
  EXPECT_EQ(g_WhitePoints.at(0), (ColorTriple{0.96422, 1.0, 0.82521}));
  EXPECT_EQ(g_WhitePoints.at(2), (ColorTriple{0.971498, 1.0, 1.438903}));
  EXPECT_EQ(g_WhitePoints.at(6), g_WhitePoints.at(1));
  ASSERT_EQ(g_ControlCurves.size(), 21u);
  for (int t = 0; t < 21; ++t) {
    const Curve& expected = t < 18 ? g_LinearGridCurve : g_Gamma22GridCurve;
    ASSERT_EQ(g_ControlCurves[t].size(), 16u);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(g_ControlCurves[t][k].y, expected[k].y) << t;
  }
}

}  // namespace
}  // namespace lutorix
