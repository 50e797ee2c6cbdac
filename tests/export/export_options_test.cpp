// --export-cal, --export-icc and --info run as the built program.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_test.h"
#include "export/export_fixture.h"
#include "export/icc_profile.h"
#include "inspect/info_report.h"

namespace lutorix_test {
namespace {

// The text without its CREATED line, the one part that depends on the time.
std::string WithoutCreated(const std::string& text) {
  const std::size_t at = text.find("CREATED ");
  if (at == std::string::npos) return text;
  return text.substr(0, at) + text.substr(text.find('\n', at) + 1);
}

TEST(ExportOptions, WriteTheSameCalFileFromEitherForm) {
  TempFolder folder;
  WriteFixtureCalibration(folder);
  for (const char* source : {"CT.dat", "gm_1.ini"}) {
    const RunResult run = RunLutorix(
        {"--export-cal", source, "sRGB Warm", std::string(source) + ".cal"}, folder.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
  }
  const std::string fromCtDat = ReadFile(folder / "CT.dat.cal");
  EXPECT_TRUE(AllLinesEndInCrLf(fromCtDat));
  EXPECT_EQ(CountCrLfLines(fromCtDat), 278);
  EXPECT_EQ(WithoutCreated(fromCtDat), WithoutCreated(ReadFile(folder / "gm_1.ini.cal")));

  std::filesystem::create_directory(folder / "all");
  const RunResult all = RunLutorix({"--export-cal", "gm_1.ini", "all", "all"}, folder.path());
  EXPECT_EQ(all.exitCode, 0) << all.err;
  EXPECT_EQ(WithoutCreated(ReadFile(folder / "all" + '/' + "sRGB Warm.cal")),
            WithoutCreated(fromCtDat));
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder / "all"))
    files += entry.is_regular_file();
  EXPECT_EQ(files, 8);
}

TEST(ExportOptions, FailWithOneLineAndTheirExitCode) {
  TempFolder folder;
  WriteFixtureCalibration(folder);
  WriteFile(folder / "junk.bin", std::string("\x01\x02\x03\x00\xff", 5));
  WriteFile(folder / "short.csv", "0,0,0,0.3,0.3,0.2\r\n");
  const bool icc = lutorix::IccExportAvailable();
  const struct {
    std::vector<std::string> args;
    int code;
    std::string err;  // the start of the error line
  } cases[] = {
      {{"--export-cal", "CT.dat", "Full"},
       2,
       "lutorix: error: usage: --export-cal CALIBRATION PROFILE OUT.cal: 2 words given"},
      {{"--export-cal", "none.dat", "Full", "x.cal"},
       2,
       "lutorix: error: cannot find CT.dat file: none.dat"},
      {{"--export-cal", "CT.dat", "Nope", "x.cal"},
       2,
       "lutorix: error: no profile of this name in CT.dat (its profiles: \"sRGB (Default)\", "},
      {{"--export-cal", "CT.dat", "Full", "missing/x.cal"},
       4,
       "lutorix: error: cannot write CAL file"},
      {{"--export-cal", "CT.dat", "all", "missing"},
       4,
       "lutorix: error: output folder not found: missing"},
      {{"--export-icc", "CT.dat", "Full", "none.csv", "x.icc"},
       2,
       icc ? "lutorix: error: measurement file not found: none.csv"
           : "lutorix: error: ICC export is not available in this build: x.icc"},
      {{"--export-icc", "CT.dat", "Full", "short.csv", "x.icc"},
       2,
       icc ? "lutorix: error: incomplete measurement file"
           : "lutorix: error: ICC export is not available"},
      {{"--export-icc", "CT.dat", "Full", "missing/x.icc"},
       icc ? 4 : 2,
       icc ? "lutorix: error: cannot write ICC profile"
           : "lutorix: error: ICC export is not available"},
      {{"--export-icc", "CT.dat"}, 2, "lutorix: error: usage: --export-icc"},
      {{"--info"}, 2, "lutorix: error: usage: --info FILE: 0 words given"},
      {{"--info", "none.csv"}, 2, "lutorix: error: cannot find file: none.csv"},
      {{"--info", "junk.bin"},
       2,
       "lutorix: error: not a file of a kind the program knows: junk.bin"},
  };
  for (const auto& c : cases) {
    const RunResult run = RunLutorix(c.args, folder.path());
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : "") + ": " + run.err);
    EXPECT_EQ(run.exitCode, c.code);
    EXPECT_TRUE(IsOneErrorLine(run.err));
    EXPECT_EQ(run.err.compare(0, c.err.size(), c.err), 0);
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(FileExists(folder / "x.cal") || FileExists(folder / "x.icc"));
  }
}

TEST(ExportOptions, InfoPrintsOneJsonDocument) {
  TempFolder folder;
  WriteFixtureCalibration(folder);
  for (const char* file : {"CT.dat", "gm_1.ini"}) {
    const RunResult run = RunLutorix({"--info", file}, folder.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const lutorix::Json doc = lutorix::Json::parse(run.out);
    EXPECT_EQ(doc["identifier"], kFixturePanelId);
    EXPECT_EQ(doc["profiles"].size(), 8u);
  }
}

TEST(ExportOptions, IccProfileFromMeasurements) {
  if (!lutorix::IccExportAvailable()) GTEST_SKIP() << "no ICC export in this build";
  TempFolder folder;
  WriteFixtureCalibration(folder);
  WriteFile(folder / "panel.csv", SamplePanelCsv());
  const RunResult run =
      RunLutorix({"--export-icc", "CT.dat", "Rec.709", "panel.csv", "p.icc"}, folder.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out + run.err, "");
  const std::string icc = ReadFile(folder / "p.icc");
  ASSERT_GT(icc.size(), 128u);
  EXPECT_EQ(icc.substr(36, 4), "acsp");
  EXPECT_EQ(icc.substr(8, 2), std::string("\x02\x40", 2));  // version 2.4
  EXPECT_EQ(icc.substr(12, 4), "mntr");
}

// The measurements an ICC profile describes the panel by are judged as every
// computing mode judges them.
TEST(ExportOptions, IccRefusesImplausibleMeasurements) {
  if (!lutorix::IccExportAvailable()) GTEST_SKIP() << "no ICC export in this build";
  TempFolder folder;
  WriteFixtureCalibration(folder);
  WriteFile(folder / "swapped.csv",
            ReadFile(std::string(LUTORIX_TEST_DATA) + "/bad/measurement/red-green-swapped.csv"));
  const RunResult run =
      RunLutorix({"--export-icc", "CT.dat", "Rec.709", "swapped.csv", "p.icc"}, folder.path());
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(IsOneErrorLine(run.err)) << run.err;
  EXPECT_NE(run.err.find("implausible measurement, red level 15 (row 31)"), std::string::npos)
      << run.err;
  EXPECT_FALSE(FileExists(folder / "p.icc"));
}

}  // namespace
}  // namespace lutorix_test

namespace lutorix_test {
namespace {

TEST(ExportOptions, HelpListsThem) {
  TempFolder folder;
  const RunResult help = RunLutorix({"--help"}, folder.path());
  EXPECT_EQ(help.exitCode, 0);
  for (const char* synopsis :
       {"--export-cal CALIBRATION PROFILE OUT.cal",
        "--export-icc CALIBRATION PROFILE [MEASUREMENTS] OUT.icc", "--info FILE"}) {
    EXPECT_NE(help.out.find(synopsis), std::string::npos) << synopsis;
  }
}

}  // namespace
}  // namespace lutorix_test
