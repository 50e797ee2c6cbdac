// Exported ramps read back by Argyll's own tools: the CAL file put into a
// profile by iccvcgt, and the ICC profile's vcgt printed by iccdump, must
// give the calibration's 16-bit ramps. The tools run through
// argyll_sandbox.sh, in a private mount namespace with a minimal /dev,
// because they hang here while scanning /dev for instruments. Without
// Argyll (or without the rights for a namespace) the tests are skipped,
// unless LUTORIX_REQUIRE_ARGYLL is set, as in the CI stage made for them.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstdlib>
#include <sstream>

#include "cli/cli_test.h"
#include "export/export_fixture.h"
#include "export/profile_target.h"

namespace lutorix_test {
namespace {

constexpr int kSkipped = 77;  // argyll_sandbox.sh: no tool or no namespace
constexpr char kProfile[] = "sRGB Cool";

RunResult RunArgyll(const std::vector<std::string>& args, const TempFolder& folder) {
  std::vector<std::string> all = {LUTORIX_ARGYLL_SANDBOX};
  all.insert(all.end(), args.begin(), args.end());
  return RunProgram("/bin/sh", all, folder.path());
}

// Exports the fixture's kProfile as c.cal and p.icc; false when Argyll
// cannot run here (the test is then skipped or failed by the caller).
bool Prepare(const TempFolder& folder) {
  WriteFixtureCalibration(folder);
  EXPECT_EQ(RunLutorix({"--export-cal", "CT.dat", kProfile, "c.cal"}, folder.path()).exitCode, 0);
  EXPECT_EQ(RunLutorix({"--export-icc", "CT.dat", kProfile, "p.icc"}, folder.path()).exitCode, 0);
  return RunArgyll({"iccdump", "-v1", "p.icc"}, folder).exitCode != kSkipped;
}

bool Required() { return std::getenv("LUTORIX_REQUIRE_ARGYLL") != nullptr; }

#define PREPARE_OR_SKIP(folder)                                                   \
  if (!Prepare(folder)) {                                                         \
    if (Required()) FAIL() << "Argyll tools cannot run here";                     \
    GTEST_SKIP() << "Argyll tools (or a mount namespace) are not available here"; \
  }

TEST(ArgyllInterop, CalFileThroughIccvcgtGivesTheRamps) {
  TempFolder folder;
  PREPARE_OR_SKIP(folder);
  const RunResult run = RunArgyll({"iccvcgt", "-i", "p.icc", "c.cal", "fromcal.icc"}, folder);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  cmsHPROFILE h = cmsOpenProfileFromFile((folder / "fromcal.icc").c_str(), "r");
  ASSERT_NE(h, nullptr);
  const auto* vcgt = static_cast<cmsToneCurve**>(cmsReadTag(h, cmsSigVcgtTag));
  ASSERT_NE(vcgt, nullptr);
  for (int c = 0; c < 3; ++c) {
    const std::vector<int32_t> want = FixtureRamp(kProfile, c);
    for (int i = 0; i < 256; ++i) {
      // Within 16-bit rounding of the CAL file's six decimals.
      const int got = cmsEvalToneCurve16(vcgt[c], static_cast<cmsUInt16Number>(257 * i));
      EXPECT_NEAR(got, want[i], 1) << c << " " << i;
    }
  }
  cmsCloseProfile(h);
}

TEST(ArgyllInterop, IccdumpReadsTheVcgtOfTheIccProfile) {
  TempFolder folder;
  PREPARE_OR_SKIP(folder);
  const RunResult run = RunArgyll({"iccdump", "-v3", "-t", "vcgt", "p.icc"}, folder);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // "channel #c" then "  i: value" lines.
  std::istringstream in(run.out);
  int channel = -1, rows = 0;
  for (std::string line; std::getline(in, line);) {
    int a = 0, b = 0;
    if (std::sscanf(line.c_str(), " channel #%d", &a) == 1) {
      channel = a;
    } else if (channel >= 0 && channel < 3 && std::sscanf(line.c_str(), " %d: %d", &a, &b) == 2) {
      ASSERT_TRUE(a >= 0 && a < 256) << line;
      EXPECT_EQ(b, FixtureRamp(kProfile, channel)[a]) << channel << " " << a;
      ++rows;
    }
  }
  EXPECT_EQ(rows, 3 * 256) << run.out.substr(0, 400);
}

// What the profile says it describes, as Argyll reads it: the white the
// profile aims at (sRGB Cool: 9300 K) and a description naming panel and
// profile.
TEST(ArgyllInterop, IccdumpReadsTheTargetWhiteAndTheDescription) {
  TempFolder folder;
  PREPARE_OR_SKIP(folder);
  const RunResult run = RunArgyll({"iccdump", "-v3", "-t", "wtpt", "-t", "desc", "p.icc"}, folder);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const lutorix::ProfileTarget target = lutorix::TargetOfProfile(kProfile, 0.31, 0.325);
  double xyz[3] = {0, 0, 0};
  const std::size_t at = run.out.find("0:");
  ASSERT_NE(at, std::string::npos) << run.out;
  ASSERT_EQ(std::sscanf(run.out.c_str() + at, "0: %lf, %lf, %lf", &xyz[0], &xyz[1], &xyz[2]), 3)
      << run.out;
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(xyz[i], target.white[i], 1e-4) << i;
  EXPECT_NE(run.out.find(std::string("Lutorix ") + kFixturePanelId + " " + kProfile),
            std::string::npos)
      << run.out;
}

}  // namespace
}  // namespace lutorix_test
