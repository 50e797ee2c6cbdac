// -k and -r: CT.dat to gm_1.ini and back.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_test.h"

namespace lutorix_test {
namespace {

namespace fs = std::filesystem;

class ConvertModes : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir / "panel.csv", SamplePanelCsv());
    fs::create_directory(dir / "c");
    const RunResult r = RunLutorix({"-c", "VAR508O", "panel.csv", (dir / "c/result")}, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }

  RunResult Run(const std::vector<std::string>& args) { return RunLutorix(args, dir.path()); }

  TempFolder dir;
};

TEST_F(ConvertModes, CtDatToIniReproducesTheIniWrittenWithIt) {
  const RunResult r = Run({"-k", (dir / "c/CT.dat"), (dir / "k.ini")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out + r.err, "");
  EXPECT_EQ(ReadFile(dir / "k.ini"), ReadFile(dir / "c/gm_1.ini"));
}

TEST_F(ConvertModes, IniToCtDatGivesBackTheImage) {
  fs::create_directory(dir / "r");
  fs::copy_file(dir / "c/gm_1.ini", dir / "r/gm_1.ini");
  const RunResult r = Run({"-r", (dir / "r/gm_1.ini")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out + r.err, "");
  std::string original = ReadFile(dir / "c/CT.dat");
  std::string back = ReadFile(dir / "r/CT.dat");
  ASSERT_EQ(original.size(), 18342u);
  ASSERT_EQ(back.size(), 18342u);
  // variant, the native gamut beyond its four printed decimals and the
  // records' Type fields do not survive the text form.
  for (std::string* image : {&original, &back}) {
    image->replace(50, 36, 36, '\0');
    for (int p = 0; p < 8; ++p) image->replace(86 + 2282 * p + 742, 4, 4, '\0');
  }
  EXPECT_EQ(back, original);
}

TEST_F(ConvertModes, BareIniNameWritesCtDatIntoWorkingFolder) {
  fs::copy_file(dir / "c/gm_1.ini", dir / "gm_1.ini");
  const RunResult r = Run({"-r", "gm_1.ini"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadFile(dir / "CT.dat").size(), 18342u);
}

TEST_F(ConvertModes, RefusedInputsExitTwo) {
  WriteFile(dir / "short.dat", std::string(100, 'x'));
  WriteFile(dir / "panel.ini", "[Display]\r\nPNPID=X\r\n");
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"-k", "missing.dat", "k.ini"},
           {"-k", "short.dat", "k.ini"},
           {"-r", "panel.ini"},               // not a calibration INI name
           {"-r", (dir / "nowhere/gm_1.ini")},  // a recognised name that is missing
       }) {
    const RunResult r = Run(args);
    EXPECT_EQ(r.exitCode, 2) << args[1];
    EXPECT_TRUE(IsOneErrorLine(r.err)) << r.err;
  }
  EXPECT_FALSE(FileExists(dir / "k.ini"));
  EXPECT_FALSE(FileExists(dir / "CT.dat"));
}

TEST_F(ConvertModes, UnwritableOutputExitsFour) {
  const RunResult r = Run({"-k", (dir / "c/CT.dat"), (dir / "missing/k.ini")});
  EXPECT_EQ(r.exitCode, 4);
  EXPECT_TRUE(IsOneErrorLine(r.err)) << r.err;
}

}  // namespace
}  // namespace lutorix_test
