#include "core/reference.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/run_state.h"

namespace lutorix {
namespace {

TEST(ReferenceCurves, EightBit) {
  const ReferenceCurves& r = ReferenceCurvesFor(LevelScale::For(false));
  ASSERT_EQ(r.linearGrid.size(), 16u);
  EXPECT_EQ(r.linearGrid[0].y, 0.0);
  EXPECT_EQ(r.linearGrid[1].x, 17.0);
  EXPECT_EQ(r.linearGrid[1].y, 4369.0);
  EXPECT_EQ(r.linearGrid[15].y, 65535.0);
  for (const auto& p : r.linearGrid) EXPECT_EQ(p.y, 257.0 * p.x);
  ASSERT_EQ(r.linearFull.size(), 256u);
  EXPECT_EQ(r.linearFull.back().x, 255.0);
  EXPECT_EQ(r.linearFull.back().y, 65535.0);
  ASSERT_EQ(r.sqrt.size(), 256u);
  // The root is rounded to single precision before it is scaled.
  EXPECT_EQ(r.sqrt[2].y, double(float(std::sqrt(2.0 / 255.0))) * 65535.0);
  EXPECT_NE(r.sqrt[2].y, std::sqrt(2.0 / 255.0) * 65535.0);
  ASSERT_EQ(r.gamma22Grid.size(), 16u);
  EXPECT_EQ(r.gamma22Grid.front().x, 0.0);
  EXPECT_EQ(r.gamma22Grid.front().y, 0.0);
  EXPECT_EQ(r.gamma22Grid.back().x, 255.0);
  EXPECT_EQ(r.gamma22Grid.back().y, 65535.0);
  const double s = r.sqrt[17].y;
  EXPECT_EQ(r.gamma22Grid[1].y, std::pow(s / 65535.0, 2.2) * 65535.0);
}

TEST(ReferenceCurves, SevenBit) {
  const LevelScale scale = LevelScale::For(true);
  EXPECT_EQ(scale.inputMax, 127.0);
  EXPECT_EQ(scale.outputMax, 255.0);
  EXPECT_EQ(scale.grid, kLevelGrid7Bit);
  EXPECT_EQ(scale.grid[14], 118.0);
  const ReferenceCurves& r = ReferenceCurvesFor(scale);
  ASSERT_EQ(r.linearGrid.size(), 16u);
  EXPECT_EQ(r.linearGrid[1].x, 9.0);
  EXPECT_EQ(r.linearGrid[1].y, 255.0 / 127.0 * 9.0);
  EXPECT_EQ(r.linearFull.size(), 128u);
  EXPECT_EQ(r.sqrt.size(), 128u);
  ASSERT_EQ(r.gamma22Grid.size(), 16u);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(r.gamma22Grid[k].x, kLevelGrid7Bit[k]);
  EXPECT_EQ(r.gamma22Grid.back().y, 255.0);
  // The two scales keep their own curves.
  EXPECT_EQ(ReferenceCurvesFor(LevelScale::For(false)).linearFull.size(), 256u);
  EXPECT_EQ(LevelScale::For(false).grid, kLevelGrid8Bit);
}

TEST(RunState, StartsWithTheWhitePointsAndControlCurvesOfItsScale) {
  ASSERT_EQ(WhitePoints().size(), 7u);
  EXPECT_EQ(WhitePoints().at(0), (ColorTriple{0.96422, 1.0, 0.82521}));
  EXPECT_EQ(WhitePoints().at(2), (ColorTriple{0.971498, 1.0, 1.438903}));
  EXPECT_EQ(WhitePoints().at(6), WhitePoints().at(1));
  for (bool sevenBit : {false, true}) {
    const RunState run(sevenBit);
    EXPECT_EQ(run.scale.SevenBit(), sevenBit);
    EXPECT_EQ(run.measurements.corrections.mode, CorrectionMode::kBasic);
    EXPECT_TRUE(run.measurements.measWhite.empty());
    ASSERT_EQ(run.controlCurves.size(), 21u);
    for (int t = 0; t < 21; ++t) {
      const Curve& expected = t < 18 ? run.reference().linearGrid : run.reference().gamma22Grid;
      ASSERT_EQ(run.controlCurves[t].size(), 16u);
      for (int k = 0; k < 16; ++k) EXPECT_EQ(run.controlCurves[t][k].y, expected[k].y) << t;
    }
  }
}

TEST(RunState, FailRecordsWhatAndOnWhat) {
  RunState run;
  EXPECT_FALSE(run.Fail("cannot read measurement file", "panel.csv"));
  EXPECT_EQ(run.failure.what, "cannot read measurement file");
  EXPECT_EQ(run.failure.subject, "panel.csv");
}

}  // namespace
}  // namespace lutorix
