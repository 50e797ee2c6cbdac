// The tolerances of a lot: defaults, and a file over them.
#include "lot/tolerances.h"

#include <gtest/gtest.h>

#include "support/run_program.h"

namespace lutorix {
namespace {

TEST(Tolerances, DefaultsJudgeEveryProfileButFull) {
  const LotTolerances defaults;
  const ProfileTolerances srgb = defaults.For("sRGB (Default)");
  EXPECT_EQ(srgb.whiteDeltaXy, 0.005);
  EXPECT_EQ(srgb.gammaAt50, 0.2);
  EXPECT_EQ(defaults.For("Rec.709").meanGreyDeltaE, srgb.meanGreyDeltaE);
  const ProfileTolerances full = defaults.For("Full");
  EXPECT_EQ(full.whiteDeltaE, kNoLimit);
  EXPECT_EQ(full.gammaAt50, kNoLimit);
  EXPECT_EQ(full.minContrast, 0);
}

TEST(Tolerances, AllFirstThenEachProfileWhereverTheSectionsStand) {
  LotTolerances t;
  Failure failure;
  ASSERT_TRUE(t.Parse(failure,
                      "; limits of line 3\r\n"
                      "[sRGB Warm]\r\n"
                      "white_delta_xy = 0.008\r\n"
                      "\r\n"
                      "[all]\r\n"
                      "white_delta_xy=0.003\r\n"
                      "mean_grey_delta_e = 1\r\n"
                      "# none lifts a limit; on the contrast it is a smallest of 0\r\n"
                      "max_grey_delta_e = none\r\n"
                      "contrast = none\r\n"
                      "[Full]\n"
                      "gamma_50 = 0.5\n"))
      << failure.what;
  EXPECT_EQ(t.For("sRGB Warm").whiteDeltaXy, 0.008);
  EXPECT_EQ(t.For("sRGB Cool").whiteDeltaXy, 0.003);
  EXPECT_EQ(t.For("sRGB Warm").meanGreyDeltaE, 1.0);
  EXPECT_EQ(t.For("sRGB Cool").maxGreyDeltaE, kNoLimit);
  EXPECT_EQ(t.For("sRGB Cool").minContrast, 0);
  EXPECT_EQ(t.For("sRGB Cool").gammaAt50, 0.2);  // untouched: the default
  EXPECT_EQ(t.For("Full").gammaAt50, 0.5);
  EXPECT_EQ(t.For("Full").whiteDeltaXy, 0.003);  // [all] covers it too
}

TEST(Tolerances, MistakesNameTheLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"[sRGB Warm]\nwhite_dxy = 0.01\n", "line 2: unknown key: white_dxy"},
      {"[sRGB warm]\n", "line 1: unknown profile (a profile's name, all or panel): sRGB warm"},
      {"[panel]\nwhite_delta_e = 1\n", "line 2: unknown key of [panel]: white_delta_e"},
      {"[all]\nsrgb_coverage = 90\n", "line 2: unknown key: srgb_coverage"},
      {"[panel]\nnative_white_y = none\n",
       "line 2: native_white_y is the window's centre, a number >= 0 (with a point): none"},
      {"white_delta_e = 1\n", "line 1: a key before the first [section]: white_delta_e = 1"},
      {"[all]\nwhite_delta_e 1\n", "line 2: expected key = value: white_delta_e 1"},
      {"[all]\nwhite_delta_e = 1,5\n",
       "line 2: white_delta_e is not a number >= 0 (with a point) or none: 1,5"},
      {"[all]\ngamma_50 = -0.1\n",
       "line 2: gamma_50 is not a number >= 0 (with a point) or none: -0.1"},
      {"[all]\ngamma_50 =\n", "line 2: gamma_50 is not a number >= 0 (with a point) or none: "},
      {"[all\n", "line 1: a section line ends in ]: [all"},
  };
  for (const auto& c : cases) {
    LotTolerances t;
    Failure failure;
    EXPECT_FALSE(t.Parse(failure, c.text)) << c.text;
    EXPECT_EQ(failure.what, c.error) << c.text;
  }
}

// [panel] sets the panel's own limits, whatever the profiles'; none on a
// smallest value is 0, and a file that fails leaves the limits as they were.
TEST(Tolerances, PanelSectionSetsThePanelsOwnLimits) {
  LotTolerances t;
  Failure failure;
  ASSERT_TRUE(t.Parse(failure,
                      "[panel]\nwhite_luminance = none\nblack = 0.5\nsrgb_coverage = 95\n"
                      "native_white_radius = none\n[all]\ncontrast = 500\n"))
      << failure.what;
  EXPECT_EQ(t.panel().minWhiteLuminance, 0);
  EXPECT_EQ(t.panel().maxBlack, 0.5);
  EXPECT_EQ(t.panel().minSrgbCoverage, 95);
  EXPECT_EQ(t.panel().whiteRadius, kNoLimit);
  EXPECT_EQ(t.panel().minContrast, PanelTolerances().minContrast);  // [all] is the profiles'
  EXPECT_EQ(t.For("sRGB Cool").minContrast, 500);
  EXPECT_FALSE(t.Parse(failure, "[panel]\nblack = 2\nblack = x\n"));
  EXPECT_EQ(t.panel().maxBlack, 0.5);
}

// The example shipped with the program reads, and means what its comments say.
TEST(Tolerances, ExampleFileReads) {
  LotTolerances t;
  Failure failure;
  ASSERT_TRUE(t.Read(failure, LUTORIX_TEST_DATA "/../../examples/tolerances.ini")) << failure.what;
  EXPECT_EQ(t.For("sRGB Cool").meanGreyDeltaE, 2.0);
  EXPECT_EQ(t.For("sRGB Warm").whiteDeltaE, 3.5);
  EXPECT_EQ(t.For("sRGB 4400k").maxGreyDeltaE, kNoLimit);
  EXPECT_EQ(t.For("Full").meanGreyDeltaE, kNoLimit);
  EXPECT_EQ(t.For("Full").minContrast, 600);
  EXPECT_EQ(t.panel().minWhiteLuminance, 200);
  EXPECT_EQ(t.panel().minSrgbCoverage, 90);
}

TEST(Tolerances, UnreadableFileSaysWhy) {
  LotTolerances t;
  Failure failure;
  EXPECT_FALSE(t.Read(failure, "no/such/tolerances.ini"));
  EXPECT_EQ(failure.what.rfind("cannot read the tolerances file (", 0), 0u) << failure.what;
  EXPECT_EQ(failure.subject, "no/such/tolerances.ini");
}

// A mistake in a file read is told as in its text, on the file's path.
TEST(Tolerances, MistakeInAFileIsToldOnItsPath) {
  lutorix_test::TempFolder folder;
  lutorix_test::WriteFile(folder / "t.ini", "[all]\r\nwhite_delta_e = 1,5\r\n");
  LotTolerances t;
  Failure failure;
  EXPECT_FALSE(t.Read(failure, folder / "t.ini"));
  EXPECT_EQ(failure.what, "line 2: white_delta_e is not a number >= 0 (with a point) or none: 1,5");
  EXPECT_EQ(failure.subject, folder / "t.ini");
}

// A file a thousand times the size of any tolerances file is none; it is
// not read whole.
TEST(Tolerances, LargeFileIsRefused) {
  lutorix_test::TempFolder folder;
  lutorix_test::WriteFile(folder / "t.ini", "[all]\n" + std::string(1 << 20, ';'));
  LotTolerances t;
  Failure failure;
  EXPECT_FALSE(t.Read(failure, folder / "t.ini"));
  EXPECT_EQ(failure.what, "the tolerances file is larger than 1048576 bytes");
  EXPECT_EQ(failure.subject, folder / "t.ini");
}

}  // namespace
}  // namespace lutorix
