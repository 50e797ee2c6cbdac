#include "driver/globals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lutorix {
namespace {

TEST(GlobalTables, EightBitCurves) {
  ResetTables(false);
  ASSERT_EQ(g_Run.reference().linearGrid.size(), 16u);
  EXPECT_EQ(g_Run.reference().linearGrid[0].y, 0.0);
  EXPECT_EQ(g_Run.reference().linearGrid[1].x, 17.0);
  EXPECT_EQ(g_Run.reference().linearGrid[1].y, 4369.0);
  EXPECT_EQ(g_Run.reference().linearGrid[15].y, 65535.0);
  for (const auto& p : g_Run.reference().linearGrid) EXPECT_EQ(p.y, 257.0 * p.x);
  ASSERT_EQ(g_Run.reference().linearFull.size(), 256u);
  EXPECT_EQ(g_Run.reference().linearFull.back().x, 255.0);
  EXPECT_EQ(g_Run.reference().linearFull.back().y, 65535.0);
  ASSERT_EQ(g_Run.reference().sqrt.size(), 256u);
  // The root is rounded to single precision before it is scaled.
  EXPECT_EQ(g_Run.reference().sqrt[2].y, double(float(std::sqrt(2.0 / 255.0))) * 65535.0);
  EXPECT_NE(g_Run.reference().sqrt[2].y, std::sqrt(2.0 / 255.0) * 65535.0);
  ASSERT_EQ(g_Run.reference().gamma22Grid.size(), 16u);
  EXPECT_EQ(g_Run.reference().gamma22Grid.front().x, 0.0);
  EXPECT_EQ(g_Run.reference().gamma22Grid.front().y, 0.0);
  EXPECT_EQ(g_Run.reference().gamma22Grid.back().x, 255.0);
  EXPECT_EQ(g_Run.reference().gamma22Grid.back().y, 65535.0);
  const double s = g_Run.reference().sqrt[17].y;
  EXPECT_EQ(g_Run.reference().gamma22Grid[1].y, std::pow(s / 65535.0, 2.2) * 65535.0);
}

TEST(GlobalTables, SevenBitCurves) {
  ResetTables(true);
  EXPECT_EQ(g_Run.scale.inputMax, 127.0);
  EXPECT_EQ(g_Run.scale.outputMax, 255.0);
  EXPECT_EQ(g_Run.scale.grid, kLevelGrid7Bit);
  EXPECT_EQ(g_Run.scale.grid[14], 118.0);
  ASSERT_EQ(g_Run.reference().linearGrid.size(), 16u);
  EXPECT_EQ(g_Run.reference().linearGrid[1].x, 9.0);
  EXPECT_EQ(g_Run.reference().linearGrid[1].y, 255.0 / 127.0 * 9.0);
  EXPECT_EQ(g_Run.reference().linearFull.size(), 128u);
  EXPECT_EQ(g_Run.reference().sqrt.size(), 128u);
  ASSERT_EQ(g_Run.reference().gamma22Grid.size(), 16u);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(g_Run.reference().gamma22Grid[k].x, kLevelGrid7Bit[k]);
  EXPECT_EQ(g_Run.reference().gamma22Grid.back().y, 255.0);
  ResetTables(false);
  EXPECT_EQ(g_Run.scale.inputMax, 255.0);
  EXPECT_EQ(g_Run.scale.grid, kLevelGrid8Bit);
}

TEST(GlobalTables, WhitePointsAndControlCurves) {
  ResetTables(false);
  ASSERT_EQ(WhitePoints().size(), 7u);
  EXPECT_EQ(WhitePoints().at(0), (ColorTriple{0.96422, 1.0, 0.82521}));
  EXPECT_EQ(WhitePoints().at(2), (ColorTriple{0.971498, 1.0, 1.438903}));
  EXPECT_EQ(WhitePoints().at(6), WhitePoints().at(1));
  ASSERT_EQ(g_Run.controlCurves.size(), 21u);
  for (int t = 0; t < 21; ++t) {
    const Curve& expected = t < 18 ? g_Run.reference().linearGrid : g_Run.reference().gamma22Grid;
    ASSERT_EQ(g_Run.controlCurves[t].size(), 16u);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(g_Run.controlCurves[t][k].y, expected[k].y) << t;
  }
}

}  // namespace
}  // namespace lutorix
