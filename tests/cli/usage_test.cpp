#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_test.h"

namespace lutorix_test {

std::string ExpectedUsage() {
  return AsPrinted(ReadFile(std::string(LUTORIX_TEST_DATA) + "/usage.txt"));
}

namespace {

struct UsageCase {
  const char* name;
  std::vector<std::string> args;
};

class UsageTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageTest, PrintsUsageAndExitsOne) {
  TempFolder folder;
  const RunResult r = RunLutorix(GetParam().args, folder.path());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, ExpectedUsage());
  EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    WordCountsAndUnknownOptions, UsageTest,
    ::testing::Values(UsageCase{"NoArguments", {}}, UsageCase{"OptionAlone", {"-f"}},
                      UsageCase{"SixWords", {"-c", "id", "in.csv", "out", "extra"}},
                      UsageCase{"SevenWords", {"-f", "a", "b", "c", "d", "e"}},
                      UsageCase{"CombinedOption", {"-fx", "in.csv"}},
                      UsageCase{"TrailingBlank", {"-f ", "in.csv"}},
                      UsageCase{"UnknownFourWords", {"-y", "in.csv", "out"}},
                      // Five words with an unknown option print the usage text too.
                      UsageCase{"UnknownFiveWords", {"-y", "id", "in.csv", "out"}},
                      // -a switches to 7-bit levels but has no three- or four-word mode.
                      UsageCase{"SevenBitThreeWords", {"-a", "in.csv"}},
                      UsageCase{"SevenBitFourWords", {"-A", "in.csv", "out"}}),
    [](const ::testing::TestParamInfo<UsageCase>& p) { return std::string(p.param.name); });

// A word spelled as a long option that is none is named on standard error,
// then the usage text follows.
TEST(Usage, UnknownLongOptionIsNamed) {
  TempFolder folder;
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--hepl"}, {"--f", "in.csv"}, {"--export-cla", "a", "b", "c"}}) {
    const RunResult r = RunLutorix(args, folder.path());
    EXPECT_EQ(r.exitCode, 1) << args[0];
    EXPECT_EQ(r.out, ExpectedUsage()) << args[0];
    // Standard error is a text stream: CR LF on Windows.
    std::string err = r.err;
    err.erase(std::remove(err.begin(), err.end(), '\r'), err.end());
    EXPECT_EQ(err, "lutorix: error: unknown option: " + args[0] + "\n");
  }
}

// --help lists every mode of the mode table and every long option, one line
// each with its arguments, and the usual calls; no tabs, a final line break.
TEST(Usage, HelpListsEveryModeAndOption) {
  TempFolder folder;
  const RunResult r = RunLutorix({"--help"}, folder.path());
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.find('\t'), std::string::npos);
  ASSERT_FALSE(r.out.empty());
  EXPECT_EQ(r.out.back(), '\n');
  for (const char* call : {"  -f CSV ",
                           "  -f CSV OUT ",
                           "  -x ID CSV OUT ",
                           "  -c ID CSV OUT ",
                           "  -a ID CSV OUT ",
                           "  -b SOURCE [OUT] ",
                           "  -d SOURCE OUT ",
                           "  -v SOURCE OUT ",
                           "  -z SOURCE OUT ",
                           "  -w ID CSV OUT.dat ",
                           "  -u ID CSV OUT.bin ",
                           "  -q SOURCE OUT.csv ",
                           "  -k CT.dat OUT ",
                           "  -r INI ",
                           "  --report MEASUREMENTS CALIBRATION [CALIBRATION2] OUT.html ",
                           "  --export-cal CALIBRATION PROFILE OUT.cal ",
                           "  --export-icc CALIBRATION PROFILE [MEASUREMENTS] OUT.icc ",
                           "  --info FILE [--text] ",
                           "  --refine ID MEASUREMENTS OUT ",
                           "  --verify MEASUREMENTS CALIBRATION PROFILE READINGS [OUT.html] ",
                           "  --patches [--levels N] OUT.ti1 ",
                           "  --patches --verify [--levels N] OUT.ti1|OUT.csv ",
                           "  --to-ti3 MEASUREMENTS OUT.ti3 ",
                           "  --lot INPUT OUTPUT [OPTIONS] ",
                           "  --history DATABASE [OPTIONS] ",
                           "  --help ",
                           "  --version ",
                           "  lutorix -c LTX0001 panel.csv out/CT.dat "}) {
    EXPECT_NE(r.out.find(std::string("\n") + call), std::string::npos) << call;
  }
}

// The usual calls the help shows do what it says.
TEST(Usage, HelpExamplesWork) {
  TempFolder folder;
  WriteFile(folder / "panel.csv", SamplePanelCsv());
  std::filesystem::create_directory(folder / "out");
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"-c", "LTX0001", "panel.csv", "out/CT.dat"},
                                             {"-f", "panel.csv"},
                                             {"-r", "out/gm_1.ini"},
                                             {"--info", "out/CT.dat"}}) {
    const RunResult r = RunLutorix(args, folder.path());
    EXPECT_EQ(r.exitCode, 0) << args[0] << " " << r.err;
  }
}

}  // namespace
}  // namespace lutorix_test
