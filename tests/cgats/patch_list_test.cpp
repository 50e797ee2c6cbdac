#include "cgats/patch_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cgats/cgats_measurements.h"
#include "cgats/cgats_text.h"
#include "core/level_scale.h"

namespace lutorix {
namespace {

TEST(PatchList, TheStandardComputationsLevelsAlwaysIn) {
  const std::vector<double> grid(kLevelGrid8Bit, kLevelGrid8Bit + kLevelCount);
  EXPECT_EQ(PatchLevels(0), grid);
  EXPECT_EQ(PatchLevels(16), grid);
  EXPECT_EQ(PatchLevels(2), grid);
  const std::vector<double> dense = PatchLevels(52);  // every 5th level, and the grid's
  EXPECT_EQ(dense.size(), 52u + 15u - 3u);            // 0, 85, 170 and 255 are in both
  EXPECT_EQ(dense.front(), 0.0);
  EXPECT_EQ(dense.back(), 255.0);
  for (const double level : grid) EXPECT_TRUE(std::count(dense.begin(), dense.end(), level)) << level;
  EXPECT_EQ(PatchLevels(256).size(), 256u);
}

TEST(PatchList, DispreadsFormInTheMeasurementFilesOrder) {
  const std::string text = ComposePatchList(PatchLevels(0), "Fri Dec 18 13:50:08 2026");
  CgatsDocument d;
  Failure fault;
  ASSERT_TRUE(ParseCgatsText(fault, text, &d)) << fault.what;
  const CgatsTable& t = d.tables[0];
  EXPECT_EQ(t.identifier, "CTI1");
  EXPECT_EQ(t.Keyword("COLOR_REP")->value, "RGB");
  EXPECT_EQ(t.Keyword("CREATED")->value, "Fri Dec 18 13:50:08 2026");
  EXPECT_EQ(t.fields, (std::vector<std::string>{"SAMPLE_ID", "RGB_R", "RGB_G", "RGB_B", "XYZ_X", "XYZ_Y", "XYZ_Z"}));
  ASSERT_EQ(t.SetCount(), 61u);
  // Row by row what the measurement CSV's rows stand for.
  for (std::size_t s = 0; s < 61; ++s) {
    const int ramp = s == 0 ? 0 : static_cast<int>(s - 1) / 15;
    const double level = s == 0 ? 0 : kLevelGrid8Bit[(s - 1) % 15 + 1];
    const ColorTriple drive = RampDrive(ramp, level / 255.0);
    EXPECT_EQ(t.Value(s, 0), std::to_string(s + 1));
    for (int c = 0; c < 3; ++c) EXPECT_EQ(t.Value(s, 1 + c), PercentText(drive[c])) << s;
  }
  EXPECT_EQ(t.Value(15, 5), "100.0000");  // the white of the guide values
  EXPECT_EQ(t.Value(0, 5), "0.0000");
  // A denser set: black and four ramps at every level but 0.
  ASSERT_TRUE(ParseCgatsText(fault, ComposePatchList(PatchLevels(52), "x"), &d)) << fault.what;
  EXPECT_EQ(d.tables[0].SetCount(), 1u + 4u * 63u);
  EXPECT_EQ(d.tables[0].Keyword("SINGLE_DIM_STEPS")->value, "64");
}

}  // namespace
}  // namespace lutorix
