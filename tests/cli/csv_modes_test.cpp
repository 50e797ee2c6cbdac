// -f, -x, -c and -a: CSV measurements to gm_1.ini and CT.dat.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_test.h"

namespace lutorix_test {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kCtDatSize = 18342;

class CsvModes : public ::testing::Test {
 protected:
  void SetUp() override { WriteFile(dir / "panel.csv", SamplePanelCsv()); }

  // Expects a clean success: exit 0, nothing printed.
  void ExpectSuccess(const std::vector<std::string>& args) {
    const RunResult r = RunLutorix(args, dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
  }

  void ExpectFailure(const std::vector<std::string>& args, int code) {
    const RunResult r = RunLutorix(args, dir.path());
    EXPECT_EQ(r.exitCode, code);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(IsOneErrorLine(r.err)) << r.err;
  }

  TempFolder dir;
};

TEST_F(CsvModes, ThreeWordsWriteGmIniInWorkingFolder) {
  ExpectSuccess({"-f", "panel.csv"});
  const std::string ini = ReadFile(dir / "gm_1.ini");
  ASSERT_FALSE(ini.empty());
  EXPECT_TRUE(AllLinesEndInCrLf(ini));
  EXPECT_EQ(ini.rfind("[NativeGamut]\r\nRx= 0.6400\r\n", 0), 0u);
  EXPECT_NE(ini.find("[Display]\r\nPNPID=TOS5094\r\nUpdated=1\r\n"), std::string::npos);
  EXPECT_NE(ini.find("[GammaRamp_sRGB 4400k]\r\nRed[0]=0\r\n"), std::string::npos);
  // The upper-case option is the same mode.
  const std::string first = ini;
  fs::remove(dir / "gm_1.ini");
  ExpectSuccess({"-F", "panel.csv"});
  EXPECT_EQ(ReadFile(dir / "gm_1.ini"), first);
}

TEST_F(CsvModes, OutputPathIsAFolderUnlessItNamesAnIniFile) {
  fs::create_directory(dir / "out");
  ExpectSuccess({"-f", "panel.csv", "out"});
  EXPECT_TRUE(FileExists(dir / "out/gm_1.ini"));
  ExpectSuccess({"-f", "panel.csv", (dir / "named.ini")});
  EXPECT_TRUE(FileExists(dir / "named.ini"));
  EXPECT_EQ(ReadFile(dir / "named.ini"), ReadFile(dir / "out/gm_1.ini"));
}

TEST_F(CsvModes, ThreeWordsComputeBasicRampsFourWordsCorrected) {
  ExpectSuccess({"-f", "panel.csv"});
  ExpectSuccess({"-f", "panel.csv", "corrected.ini"});
  // Without a level-correction table the two computations differ.
  EXPECT_NE(ReadFile(dir / "gm_1.ini"), ReadFile(dir / "corrected.ini"));
  // With one beside the measurements, both use the corrected computation.
  WriteFile(dir / "lxCorrections.csv", SampleCorrectionsCsv());
  ExpectSuccess({"-f", "panel.csv"});
  ExpectSuccess({"-f", "panel.csv", "corrected.ini"});
  EXPECT_EQ(ReadFile(dir / "gm_1.ini"), ReadFile(dir / "corrected.ini"));
}

TEST_F(CsvModes, FiveWordsWriteCtDatAndGmIniBesideOutput) {
  fs::create_directory(dir / "out");
  ExpectSuccess({"-c", "VAR508O", "panel.csv", (dir / "out/result")});
  const std::string ct = ReadFile(dir / "out/CT.dat");
  ASSERT_EQ(ct.size(), kCtDatSize);
  EXPECT_EQ(ct.substr(0, 8), std::string("VAR508O\0", 8));
  const std::string ini = ReadFile(dir / "out/gm_1.ini");
  EXPECT_TRUE(AllLinesEndInCrLf(ini));
  EXPECT_NE(ini.find("PNPID=VAR508O\r\n"), std::string::npos);
  EXPECT_FALSE(FileExists(dir / "out/result"));

  // -x writes CT.dat only, the same bytes.
  fs::create_directory(dir / "x");
  ExpectSuccess({"-x", "VAR508O", "panel.csv", (dir / "x/result")});
  EXPECT_EQ(ReadFile(dir / "x/CT.dat"), ct);
  EXPECT_FALSE(FileExists(dir / "x/gm_1.ini"));
}

TEST_F(CsvModes, BareOutputNameWritesIntoWorkingFolder) {
  ExpectSuccess({"-c", "ABC1234", "panel.csv", "result"});
  EXPECT_EQ(ReadFile(dir / "CT.dat").size(), kCtDatSize);
  EXPECT_TRUE(FileExists(dir / "gm_1.ini"));
}

TEST_F(CsvModes, SevenBitRampsStayWithinEightBits) {
  ExpectSuccess({"-a", "ABC1234", "panel.csv", "result"});
  const std::string ini = ReadFile(dir / "gm_1.ini");
  // The "Full" ramp holds 2 x i; computed ramps end at most at 255.
  EXPECT_NE(ini.find("[GammaRamp_Full]\r\nRed[0]=0\r\nRed[1]=2\r\n"), std::string::npos);
  EXPECT_NE(ini.find("Red[255]=510\r\n"), std::string::npos);
  const std::size_t section = ini.find("[GammaRamp_sRGB (Default)]");
  ASSERT_NE(section, std::string::npos);
  const std::size_t at127 = ini.find("Red[127]=", section);
  ASSERT_NE(at127, std::string::npos);
  EXPECT_LE(std::stoi(ini.substr(at127 + 9)), 255);
}

TEST_F(CsvModes, MissingOrIncompleteMeasurementsExitTwoAndWriteNothing) {
  WriteFile(dir / "short.csv", SamplePanelCsv().substr(0, 400));
  WriteFile(dir / "header.csv", "R,G,B,x,y,Y\r\n" + SamplePanelCsv());
  for (const std::string file : {"missing.csv", "short.csv", "header.csv"}) {
    SCOPED_TRACE(file);
    ExpectFailure({"-f", file}, 2);
    ExpectFailure({"-f", file, "out.ini"}, 2);
    ExpectFailure({"-x", "ID", file, "result"}, 2);
    ExpectFailure({"-c", "ID", file, "result"}, 2);
    ExpectFailure({"-a", "ID", file, "result"}, 2);
  }
  EXPECT_FALSE(FileExists(dir / "gm_1.ini"));
  EXPECT_FALSE(FileExists(dir / "out.ini"));
  EXPECT_FALSE(FileExists(dir / "CT.dat"));
}

TEST_F(CsvModes, UnwritableOutputExitsFourAndKeepsEarlierFile) {
  ExpectFailure({"-f", "panel.csv", (dir / "missing/gm_1.ini")}, 4);
  ExpectFailure({"-c", "ID", "panel.csv", (dir / "missing/result")}, 4);
  // A folder stands where gm_1.ini should go: CT.dat is written, gm_1.ini not.
  fs::create_directories(dir / "out/gm_1.ini");
  ExpectFailure({"-c", "ID", "panel.csv", (dir / "out/result")}, 4);
  EXPECT_TRUE(fs::is_directory(dir / "out/gm_1.ini"));
  // An earlier good file survives a failed run byte for byte.
  WriteFile(dir / "gm_1.ini", "earlier calibration\r\n");
  WriteFile(dir / "bad.csv", "1,2,3\r\n");
  ExpectFailure({"-f", "bad.csv"}, 2);
  EXPECT_EQ(ReadFile(dir / "gm_1.ini"), "earlier calibration\r\n");
}

}  // namespace
}  // namespace lutorix_test
