#include <gtest/gtest.h>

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
    ::testing::Values(
        UsageCase{"NoArguments", {}},
        UsageCase{"OptionAlone", {"-f"}},
        UsageCase{"SixWords", {"-c", "id", "in.csv", "out", "extra"}},
        UsageCase{"SevenWords", {"-f", "a", "b", "c", "d", "e"}},
        UsageCase{"CombinedOption", {"-fx", "in.csv"}},
        UsageCase{"DoubleDash", {"--f", "in.csv"}},
        UsageCase{"TrailingBlank", {"-f ", "in.csv"}},
        UsageCase{"UnknownFourWords", {"-y", "in.csv", "out"}},
        // Five words with an unknown option print the usage text too.
        UsageCase{"UnknownFiveWords", {"-y", "id", "in.csv", "out"}},
        // -a switches to 7-bit levels but has no three- or four-word mode.
        UsageCase{"SevenBitThreeWords", {"-a", "in.csv"}},
        UsageCase{"SevenBitFourWords", {"-A", "in.csv", "out"}}),
    [](const ::testing::TestParamInfo<UsageCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace lutorix_test
