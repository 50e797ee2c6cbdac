// --export-cal, --export-icc and --info run as the built program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "cli/cli_test.h"
#include "export/export_fixture.h"
#include "export/icc_profile.h"
#include "info/info_report.h"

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
      {{"--info"}, 2, "lutorix: error: usage: --info FILE [--text]: 0 words given"},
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

// A 7-bit calibration (-a: 128 inputs, outputs 0..255) goes out as full-scale
// 256-entry ramps: the 128 inputs spread over the 256 entries, the outputs
// scaled to 0..1. --info tells the kind and checks the entries it uses.
TEST(ExportOptions, SevenBitCalibrationsGoOutAtFullScale) {
  TempFolder folder;
  WriteFile(folder / "panel.csv", SamplePanelCsv());
  std::filesystem::create_directory(folder / "cal");
  ASSERT_EQ(RunLutorix({"-a", "ID", "panel.csv", "a"}, folder.path()).exitCode, 0);
  // A bare output name puts the calibration into the working folder.
  const std::string image = ReadFile(folder / "CT.dat");
  ASSERT_EQ(image.size(), lutorix::kCtDatImageSize);
  const RunResult all = RunLutorix({"--export-cal", "CT.dat", "all", "cal"}, folder.path());
  ASSERT_EQ(all.exitCode, 0) << all.err;
  for (std::size_t p = 0; p < lutorix::kKavexProfileCount; ++p) {
    const std::string name = lutorix::kProfiles[p].name;
    SCOPED_TRACE(name);
    const std::string cal = ReadFile(folder / "cal/" + name + ".cal");
    std::istringstream rows(cal.substr(cal.find("BEGIN_DATA\r\n") + 12));
    double top = 0.0;
    for (int c = 0; c < 3; ++c) {
      // Entries 0..127 of the 7-bit ramp, outputs 0..255.
      std::vector<double> seven;
      for (std::size_t i = 0; i < 128; ++i) {
        const std::size_t at = lutorix::RecordOffset(p) + lutorix::RampOffset(c) + 2 * i;
        seven.push_back(static_cast<uint8_t>(image[at]) +
                        256.0 * static_cast<uint8_t>(image[at + 1]));
      }
      rows.clear();
      rows.seekg(0);
      double previous = 0.0;
      for (int j = 0; j < 256; ++j) {
        double level = 0.0, values[3] = {0.0, 0.0, 0.0};
        ASSERT_TRUE(rows >> level >> values[0] >> values[1] >> values[2]) << j;
        const double at = j * 127.0 / 255.0;
        const std::size_t below = static_cast<std::size_t>(at);
        const std::size_t above = std::min<std::size_t>(below + 1, 127);
        const double want = (seven[below] + (at - below) * (seven[above] - seven[below])) / 255.0;
        ASSERT_NEAR(values[c], want, 2e-5) << c << " " << j;
        ASSERT_GE(values[c], previous) << c << " " << j;
        previous = values[c];
      }
      top = std::max(top, previous);
    }
    // The 7-bit "Full" ramp steps by 2: 254 at input 127.
    EXPECT_NEAR(top, name == "Full" ? 254.0 / 255.0 : 1.0, 2e-6);
  }

  const RunResult info = RunLutorix({"--info", "CT.dat"}, folder.path());
  ASSERT_EQ(info.exitCode, 0) << info.err;
  const lutorix::Json doc = lutorix::Json::parse(info.out);
  EXPECT_EQ(doc["levels"], "7-bit");
  EXPECT_EQ(doc["failed_checks"], 0) << info.out;
  const RunResult eightBit = RunLutorix({"-c", "ID", "panel.csv", "cal/c"}, folder.path());
  ASSERT_EQ(eightBit.exitCode, 0) << eightBit.err;
  for (const char* file : {"cal/CT.dat", "cal/gm_1.ini", "gm_1.ini"}) {
    const RunResult r = RunLutorix({"--info", file}, folder.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(lutorix::Json::parse(r.out)["levels"], file[0] == 'c' ? "8-bit" : "7-bit") << file;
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

// The measurements may come in any form the program reads; a folder whose
// name holds ".dat" or ".bin" does not make a CSV in it a binary source.
TEST(ExportOptions, IccProfileFromEveryKindOfMeasurementFile) {
  if (!lutorix::IccExportAvailable()) GTEST_SKIP() << "no ICC export in this build";
  TempFolder folder;
  WriteFixtureCalibration(folder);
  WriteFile(folder / "panel.csv", SamplePanelCsv());
  for (const char* sub : {"dat", "bin", "lot.data", "run.bin"}) std::filesystem::create_directory(folder / sub);
  WriteFile(folder / "lot.data/panel.csv", SamplePanelCsv());
  WriteFile(folder / "run.bin/panel.csv", SamplePanelCsv());
  ASSERT_EQ(RunLutorix({"-w", "ID", "panel.csv", "dat/LCD_B.dat"}, folder.path()).exitCode, 0);
  ASSERT_EQ(RunLutorix({"-u", "ID", "panel.csv", "bin/native.bin"}, folder.path()).exitCode, 0);
  // The ICC header's creation time (bytes 24 to 35) left out.
  const auto profileOf = [&](const std::string& measurements) {
    const RunResult run =
        RunLutorix({"--export-icc", "CT.dat", "Rec.709", measurements, "p.icc"}, folder.path());
    EXPECT_EQ(run.exitCode, 0) << measurements << ": " << run.err;
    EXPECT_EQ(run.out + run.err, "") << measurements;
    std::string icc = ReadFile(folder / "p.icc");
    if (icc.size() > 36) icc.replace(24, 12, 12, '\0');
    return icc;
  };
  const std::string fromCsv = profileOf("panel.csv");
  ASSERT_GT(fromCsv.size(), 128u);
  EXPECT_EQ(profileOf("lot.data/panel.csv"), fromCsv);
  EXPECT_EQ(profileOf("run.bin/panel.csv"), fromCsv);
  for (const char* binary : {"dat/LCD_B.dat", "bin/native.bin"}) {
    const std::string icc = profileOf(binary);
    ASSERT_GT(icc.size(), 128u) << binary;
    EXPECT_EQ(icc.substr(36, 4), "acsp") << binary;
  }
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
