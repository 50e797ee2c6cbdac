// -w and -u (CSV to binary measurement files), -b, -d, -z, -v (binary
// measurements to ramps, or the built-in reference calibration) and -q.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_test.h"

namespace lutorix_test {
namespace {

namespace fs = std::filesystem;

class BinaryModes : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir / "panel.csv", SamplePanelCsv());
    fs::create_directory(dir / "src");
    fs::create_directory(dir / "out");
  }

  void ExpectSuccess(const std::vector<std::string>& args) {
    const RunResult r = RunLutorix(args, dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
  }

  RunResult ExpectFailure(const std::vector<std::string>& args, int code) {
    const RunResult r = RunLutorix(args, dir.path());
    EXPECT_EQ(r.exitCode, code);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(IsOneErrorLine(r.err)) << r.err;
    return r;
  }

  TempFolder dir;
};

TEST_F(BinaryModes, CsvToDatAndBinWriteMeasurementAndCorrectionFiles) {
  ExpectSuccess({"-w", "TOS5094", "panel.csv", (dir / "src/LCD_B.dat")});
  EXPECT_EQ(ReadFile(dir / "src/LCD_B.dat").size(), 753u);
  EXPECT_EQ(ReadFile(dir / "src/LCD_C.dat").size(), 576u);
  ExpectSuccess({"-u", "CMN1735", "panel.csv", (dir / "src/native.bin")});
  EXPECT_EQ(ReadFile(dir / "src/native.bin").size(), 769u);
  EXPECT_EQ(ReadFile(dir / "src/adj.bin").size(), 576u);
  ExpectFailure({"-w", "ID", "missing.csv", (dir / "src/x.dat")}, 2);
  ExpectFailure({"-u", "ID", "panel.csv", (dir / "nowhere/x.bin")}, 4);
  EXPECT_FALSE(FileExists(dir / "src/x.dat"));
}

TEST_F(BinaryModes, DatSourceGivesTheRampsOfTheCsv) {
  // -w writes a 576-byte LCD_C.dat, so -b computes corrected ramps, as -f with
  // an output path does on the CSV itself.
  ExpectSuccess({"-w", "TOS5094", "panel.csv", (dir / "src/LCD_B.dat")});
  ExpectSuccess({"-b", (dir / "src"), (dir / "out/from_dat.ini")});
  ExpectSuccess({"-f", "panel.csv", (dir / "out/from_csv.ini")});
  const std::string fromDat = ReadFile(dir / "out/from_dat.ini");
  const std::string fromCsv = ReadFile(dir / "out/from_csv.ini");
  // The DAT file carries a three-line comment naming its source.
  ASSERT_EQ(fromDat.rfind(";\r\n;   This data was built from file ", 0), 0u);
  const std::string body = fromDat.substr(fromDat.find("[GammaRamp_sRGB (Default)]"));
  EXPECT_EQ(body, fromCsv.substr(fromCsv.find("[GammaRamp_sRGB (Default)]")));
}

TEST_F(BinaryModes, CtDatFromDatAndBinSources) {
  ExpectSuccess({"-w", "TOS5094", "panel.csv", (dir / "src/LCD_B.dat")});
  ExpectSuccess({"-u", "TOS5094", "panel.csv", (dir / "src/native.bin")});
  ExpectSuccess({"-d", (dir / "src"), (dir / "out/d")});
  EXPECT_EQ(ReadFile(dir / "out/CT.dat").size(), 18342u);
  const std::string fromDat = ReadFile(dir / "out/CT.dat");
  ExpectSuccess({"-z", (dir / "src"), (dir / "out/z")});
  // Both carry the same float32 measurements and the same corrections.
  EXPECT_EQ(ReadFile(dir / "out/CT.dat"), fromDat);
  ExpectSuccess({"-v", (dir / "src/LCD_B.dat"), (dir / "out/v")});
  EXPECT_EQ(ReadFile(dir / "out/CT.dat"), fromDat);
}

TEST_F(BinaryModes, NoMeasurementFileDeliversTheReferenceCalibration) {
  RunResult r = ExpectFailure({"-b", (dir / "src")}, 2);
  EXPECT_NE(r.err.find("gm_1.ini"), std::string::npos);
  const std::string ini = ReadFile(dir / "gm_1.ini");
  EXPECT_EQ(CountCrLfLines(ini), 4130);
  EXPECT_EQ(ini.size(), 62515u + 4130u);
  EXPECT_NE(ini.find("PNPID=VAR508O\r\n"), std::string::npos);
  for (const std::string option : {"-d", "-z", "-v"}) {
    SCOPED_TRACE(option);
    fs::remove(dir / "out/CT.dat");
    ExpectFailure({option, (dir / "src"), (dir / "out/result")}, 2);
    const std::string ct = ReadFile(dir / "out/CT.dat");
    ASSERT_EQ(ct.size(), 18342u);
    EXPECT_EQ(ct.substr(0, 8), std::string("VAR508O\0", 8));
  }
  ExpectFailure({"-d", (dir / "src"), (dir / "missing/result")}, 4);
}

TEST_F(BinaryModes, BinDumpReadsBackAsMeasurements) {
  ExpectSuccess({"-u", "CMN1735", "panel.csv", (dir / "src/native.bin")});
  ExpectSuccess({"-q", (dir / "src"), (dir / "out/dump.csv")});
  const std::string dump = ReadFile(dir / "out/dump.csv");
  EXPECT_EQ(CountCrLfLines(dump), 61);
  EXPECT_EQ(dump.rfind("0,0,0, 0.2600, 0.2700, 0.2500\r\n", 0), 0u);
  // The dump is a measurement file in its own right.
  ExpectSuccess({"-f", (dir / "out/dump.csv"), (dir / "out/a.ini")});
  ExpectSuccess({"-f", "panel.csv", (dir / "out/b.ini")});
  EXPECT_EQ(ReadFile(dir / "out/a.ini"), ReadFile(dir / "out/b.ini"));
  // No BIN file: refused, and an earlier output stays.
  ExpectFailure({"-q", (dir / "out"), (dir / "out/dump.csv")}, 2);
  EXPECT_EQ(ReadFile(dir / "out/dump.csv"), dump);
}

}  // namespace
}  // namespace lutorix_test
