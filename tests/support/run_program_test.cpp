#include "support/run_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lutorix_test {
namespace {

// Arguments reach the program exactly as given, whatever the shell or the
// command-line parser of the platform would make of them.
TEST(RunProgram, PassesArgumentsUnchangedAndReportsTheRun) {
  const std::vector<std::string> args = {
      "3", "plain", "two words", "", "-f ", "quote\"inside", "ends\\", "ends in space\\ ",
      "back\\\\slash\\\"quote", "%PATH%", "$HOME", "a&b|c>d<e^f", "'single'", "*.csv", "C:\\m\\x.csv",
  };
  TempFolder folder;
  const RunResult r = RunProgram(LUTORIX_ECHO_ARGS, args, folder.path());
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(r.out, AsPrinted("out\n"));
  EXPECT_EQ(r.err, AsPrinted("err\n"));
  std::string expected;
  for (const auto& a : args) expected += "[" + a + "]\n";
  expected += "stdin 0\n";
  // The report lands in the folder the program was run in.
  EXPECT_EQ(ReadFile(folder / "received.txt"), expected);
}

TEST(RunProgram, ReportsEachExitCode) {
  TempFolder folder;
  for (const int code : {0, 1, 2, 4}) {
    EXPECT_EQ(RunProgram(LUTORIX_ECHO_ARGS, {std::to_string(code)}, folder.path()).exitCode, code);
  }
}

TEST(TempFolder, IsNewEmptyAndRemovedWithItsContent) {
  std::string path;
  {
    TempFolder a;
    TempFolder b;
    path = a.path();
    EXPECT_NE(a.path(), b.path());
    EXPECT_TRUE(FileExists(path));
    WriteFile(a / "f.bin", std::string("x\0\r\ny", 5));
    EXPECT_EQ(ReadFile(a / "f.bin"), std::string("x\0\r\ny", 5));
  }
  EXPECT_FALSE(FileExists(path));
}

}  // namespace
}  // namespace lutorix_test
