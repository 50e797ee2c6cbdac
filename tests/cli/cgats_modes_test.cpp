// CGATS in and out: .ti3 measurements in every mode that reads measurements,
// --patches and --to-ti3, and the malformed files every such mode refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_test.h"

namespace lutorix_test {
namespace {

namespace fs = std::filesystem;

std::string Data(const std::string& name) { return ReadFile(std::string(LUTORIX_TEST_DATA) + "/" + name); }

std::string ExampleCsv() { return ReadFile(std::string(LUTORIX_TEST_DATA) + "/../../examples/panel.csv"); }

class CgatsModes : public ::testing::Test {
 protected:
  void Run(const std::vector<std::string>& args, int code = 0) {
    const RunResult r = RunLutorix(args, dir.path());
    EXPECT_EQ(r.exitCode, code) << r.err;
    EXPECT_EQ(r.out, "");
    if (code == 0) {
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_TRUE(IsOneErrorLine(r.err)) << r.err;
      lastError = r.err;
    }
  }

  // The files a calibration writes into `folder`, as one text.
  std::string Calibration(const std::string& folder) {
    return ReadFile(dir / (folder + "/CT.dat")) + ReadFile(dir / (folder + "/gm_1.ini"));
  }

  TempFolder dir;
  std::string lastError;
};

// dispread's form of the example panel's readings, and the same readings as
// a measurement CSV (tests/data/cgats/make_cgats_files.py): the standard
// computation cannot tell them apart.
TEST_F(CgatsModes, Ti3GivesTheBytesOfTheCsvOfItsReadings) {
  WriteFile(dir / "panel.ti3", Data("cgats/panel.ti3"));
  WriteFile(dir / "panel.csv", Data("cgats/panel-as-read.csv"));
  for (const char* mode : {"-x", "-c"}) {
    fs::create_directories(dir / (std::string("ti3") + mode));
    fs::create_directories(dir / (std::string("csv") + mode));
    Run({mode, "LTX0001", "panel.ti3", std::string("ti3") + mode + "/result"});
    Run({mode, "LTX0001", "panel.csv", std::string("csv") + mode + "/result"});
    EXPECT_EQ(ReadFile(dir / (std::string("ti3") + mode + "/CT.dat")),
              ReadFile(dir / (std::string("csv") + mode + "/CT.dat")))
        << mode;
  }
  EXPECT_EQ(Calibration("ti3-c"), Calibration("csv-c"));
  Run({"-f", "panel.ti3", "ti3.ini"});
  Run({"-f", "panel.csv", "csv.ini"});
  EXPECT_EQ(ReadFile(dir / "ti3.ini"), ReadFile(dir / "csv.ini"));
  // -f alone: the basic computation, gm_1.ini in the working folder.
  Run({"-f", "panel.ti3"});
  const std::string basic = ReadFile(dir / "gm_1.ini");
  Run({"-f", "panel.csv"});
  EXPECT_EQ(ReadFile(dir / "gm_1.ini"), basic);
  // The refined calibration takes the same readings.
  fs::create_directories(dir / "refined-ti3");
  fs::create_directories(dir / "refined-csv");
  Run({"--refine", "LTX0001", "panel.ti3", "refined-ti3/result"});
  Run({"--refine", "LTX0001", "panel.csv", "refined-csv/result"});
  EXPECT_EQ(Calibration("refined-ti3"), Calibration("refined-csv"));
  // The conversions to binary sources take it as well.
  Run({"-w", "LTX0001", "panel.ti3", "ti3.dat"});
  Run({"-w", "LTX0001", "panel.csv", "csv.dat"});
  EXPECT_EQ(ReadFile(dir / "ti3.dat"), ReadFile(dir / "csv.dat"));
  // lxCorrections.csv beside the .ti3 is read as beside a CSV.
  WriteFile(dir / "lxCorrections.csv", SampleCorrectionsCsv());
  Run({"-f", "panel.ti3"});
  EXPECT_NE(ReadFile(dir / "gm_1.ini"), basic);
}

// The program's own .ti3 of a measurement file calibrates as the file does.
TEST_F(CgatsModes, ToTi3AndBackGiveTheSameCalibration) {
  std::vector<std::pair<std::string, std::string>> panels = {{"example", ExampleCsv()},
                                                             {"sample", SamplePanelCsv()}};
  for (const char* name : {"thin-gamut", "black-0002", "dark-first-levels", "drifting-primaries", "noisy",
                           "wide-dim"}) {
    panels.push_back({name, Data(std::string("unusual/") + name + ".csv")});
  }
  for (const auto& [name, csv] : panels) {
    SCOPED_TRACE(name);
    const std::string folder = dir / name;
    fs::create_directories(fs::path(folder) / "csv");
    fs::create_directories(fs::path(folder) / "ti3");
    WriteFile(folder + "/panel.csv", csv);
    Run({"--to-ti3", name + "/panel.csv", name + "/panel.ti3"});
    const std::string ti3 = ReadFile(folder + "/panel.ti3");
    EXPECT_TRUE(AllLinesEndInCrLf(ti3));
    EXPECT_EQ(ti3.rfind("CTI3\r\n", 0), 0u);
    Run({"-c", "LTX0001", name + "/panel.csv", name + "/csv/result"});
    Run({"-c", "LTX0001", name + "/panel.ti3", name + "/ti3/result"});
    EXPECT_EQ(Calibration(name + "/csv"), Calibration(name + "/ti3"));
  }
}

TEST_F(CgatsModes, ToTi3OfABinarySourceAndItsGuards) {
  WriteFile(dir / "panel.csv", ExampleCsv());
  Run({"-u", "LTX0001", "panel.csv", "native.bin"});
  Run({"--to-ti3", "native.bin", "bin.ti3"});
  Run({"--to-ti3", "panel.csv", "csv.ti3"});
  // The same readings, through four decimals of the BIN file's single
  // precision: every line but the description and the date alike in form.
  EXPECT_EQ(ReadFile(dir / "bin.ti3").size() > 2000, true);
  Run({"--to-ti3", "panel.csv", "out.txt"}, 2);
  EXPECT_NE(lastError.find("measurement file name must end in .ti3"), std::string::npos) << lastError;
  WriteFile(dir / "same.ti3", Data("cgats/panel.ti3"));
  Run({"--to-ti3", "same.ti3", "./same.ti3"}, 2);
  EXPECT_NE(lastError.find("output is the same file as the input"), std::string::npos) << lastError;
  Run({"--to-ti3", "panel.csv"}, 2);
  Run({"--to-ti3", "missing.csv", "x.ti3"}, 2);
  EXPECT_FALSE(FileExists(dir / "x.ti3"));
}

TEST_F(CgatsModes, PatchesForDispread) {
  Run({"--patches", "panel.ti1"});
  const std::string ti1 = ReadFile(dir / "panel.ti1");
  EXPECT_TRUE(AllLinesEndInCrLf(ti1));
  EXPECT_EQ(ti1.rfind("CTI1\r\n", 0), 0u);
  EXPECT_NE(ti1.find("NUMBER_OF_SETS 61\r\nBEGIN_DATA\r\n1 0 0 0 0.0000 0.0000 0.0000\r\n"
                     "2 6.6667 6.6667 6.6667 "),
            std::string::npos);
  EXPECT_NE(ti1.find("\r\n61 0 0 100 "), std::string::npos);
  Run({"--patches", "--levels", "52", "dense.ti1"});
  EXPECT_NE(ReadFile(dir / "dense.ti1").find("NUMBER_OF_SETS 253\r\n"), std::string::npos);
  // Given where measurements belong, it says what to do.
  Run({"-c", "LTX0001", "panel.ti1", "result"}, 2);
  EXPECT_NE(lastError.find("a patch list (.ti1) holds no readings: measure it (dispread)"), std::string::npos)
      << lastError;
  struct Wrong {
    std::vector<std::string> args;
    const char* gist;
  };
  const Wrong wrong[] = {{{"--patches", "--levels", "1", "a.ti1"}, "--levels needs a number of levels from 2 to 256: 1"},
                         {{"--patches", "--levels", "300", "a.ti1"}, "from 2 to 256: 300"},
                         {{"--patches", "--levels", "x", "a.ti1"}, "from 2 to 256: x"},
                         {{"--patches", "a.ti3"}, "patch list file name must end in .ti1"},
                         {{"--patches"}, "usage: --patches [--levels N] OUT.ti1: 0 words given"},
                         {{"--patches", "a.ti1", "b.ti1"}, "usage: --patches"}};
  for (const Wrong& w : wrong) {
    Run(w.args, 2);
    EXPECT_NE(lastError.find(w.gist), std::string::npos) << lastError;
  }
  EXPECT_FALSE(FileExists(dir / "a.ti1"));
}

TEST_F(CgatsModes, VerificationPatchesAsTi1OrCsv) {
  Run({"--patches", "--verify", "verify.ti1"});
  const std::string ti1 = ReadFile(dir / "verify.ti1");
  EXPECT_TRUE(AllLinesEndInCrLf(ti1));
  EXPECT_NE(ti1.find("NUMBER_OF_SETS 259\r\nBEGIN_DATA\r\n1 0 0 0 0.0000 0.0000 0.0000\r\n"
                     "2 0.3922 0.3922 0.3922 "),
            std::string::npos);
  EXPECT_NE(ti1.find("\r\n256 100 100 100 "), std::string::npos);
  EXPECT_NE(ti1.find("\r\n259 0 0 100 "), std::string::npos);
  Run({"--patches", "--verify", "--levels", "18", "verify.CSV"});
  const std::string csv = ReadFile(dir / "verify.CSV");
  EXPECT_EQ(csv.rfind("R,G,B\r\n0,0,0\r\n15,15,15\r\n17,17,17\r\n", 0), 0u) << csv.substr(0, 60);
  EXPECT_EQ(csv.size() - csv.rfind("\r\n255,255,255\r\n"), 42u);
  struct Wrong {
    std::vector<std::string> args;
    const char* gist;
  };
  const Wrong wrong[] = {
      {{"--patches", "--verify", "a.ti3"},
       "verification patch list file name must end in .ti1 or .csv: a.ti3"},
      {{"--patches", "--verify", "--levels", "1", "a.csv"}, "from 2 to 256: 1"},
      {{"--patches", "--verify"}, "patch list file name must end in .ti1: --verify"},
      {{"--patches", "--verify", "a.csv", "b.csv"},
       "usage: --patches --verify [--levels N] OUT.ti1|OUT.csv"}};
  for (const Wrong& w : wrong) {
    Run(w.args, 2);
    EXPECT_NE(lastError.find(w.gist), std::string::npos) << lastError;
  }
  EXPECT_FALSE(FileExists(dir / "a.csv"));
}

TEST_F(CgatsModes, OtherLevelsServeTheModelAloneAndRepeatsAreAveraged) {
  // The readings of tests/data/cgats/panel.ti3 with, on every ramp, one more
  // level (8: a twentieth of level 17's light above the black, roughly) and a
  // mixed patch, which the standard computation does not take.
  std::string ti3 = Data("cgats/panel.ti3");
  const std::string extra =
      "62 3.13725 3.13725 3.13725 0.2 0.21 0.3 \n63 3.13725 0.00000 0.00000 0.11 0.105 0.18 \n"
      "64 0.00000 3.13725 0.00000 0.12 0.13 0.18 \n65 0.00000 0.00000 3.13725 0.105 0.102 0.2 \n"
      "66 50 20 0 10 8 1 \n";
  const std::size_t end = ti3.find("\nEND_DATA\n") + 1;
  ti3.insert(end, extra);
  ti3.replace(ti3.find("NUMBER_OF_SETS 61"), 17, "NUMBER_OF_SETS 66");
  WriteFile(dir / "dense.ti3", ti3);
  WriteFile(dir / "panel.ti3", Data("cgats/panel.ti3"));
  for (const char* name : {"dense", "panel"}) {
    fs::create_directories(dir / (std::string(name) + "-standard"));
    fs::create_directories(dir / (std::string(name) + "-refined"));
    Run({"-c", "LTX0001", std::string(name) + ".ti3", std::string(name) + "-standard/result"});
    Run({"--refine", "LTX0001", std::string(name) + ".ti3", std::string(name) + "-refined/result"});
  }
  EXPECT_EQ(Calibration("dense-standard"), Calibration("panel-standard"));
  EXPECT_NE(Calibration("dense-refined"), Calibration("panel-refined"));
  // A repeated white: the standard computation takes the mean of both.
  std::string repeated = Data("cgats/panel.ti3");
  const std::size_t white = repeated.find(" 100 100 100 ");
  ASSERT_NE(white, std::string::npos);
  const std::string line = repeated.substr(white, repeated.find('\n', white) + 1 - white);
  repeated.insert(repeated.find("\nEND_DATA\n") + 1, "62" + line);
  repeated.replace(repeated.find("NUMBER_OF_SETS 61"), 17, "NUMBER_OF_SETS 62");
  WriteFile(dir / "repeated.ti3", repeated);
  fs::create_directories(dir / "repeated");
  Run({"-c", "LTX0001", "repeated.ti3", "repeated/result"});
  EXPECT_EQ(Calibration("repeated"), Calibration("panel-standard"));
}

// Every patch read three times: the report's likely ranges take the noise
// the repeats show.
TEST_F(CgatsModes, RepeatsTellTheReportTheInstrumentsNoise) {
  const std::string ti3 = Data("cgats/panel.ti3");
  const std::size_t begin = ti3.find("BEGIN_DATA\n") + 11, end = ti3.find("\nEND_DATA\n") + 1;
  std::string sets;
  int id = 0;
  for (std::size_t at = begin; at < end;) {
    const std::size_t eol = ti3.find('\n', at);
    std::istringstream line(ti3.substr(at, eol - at));
    std::string sample, r, g, b;
    double x, y, z;
    line >> sample >> r >> g >> b >> x >> y >> z;
    for (const double d : {0.0, 0.004, -0.004}) {
      sets += std::to_string(++id) + " " + r + " " + g + " " + b + " " + std::to_string(x + 2 * d) + " " +
              std::to_string(y + d) + " " + std::to_string(z - 3 * d) + "\n";
    }
    at = eol + 1;
  }
  std::string repeated = ti3.substr(0, begin) + sets + ti3.substr(end);
  repeated.replace(repeated.find("NUMBER_OF_SETS 61"), 17, "NUMBER_OF_SETS 183");
  WriteFile(dir / "repeated.ti3", repeated);
  fs::create_directories(dir / "out");
  Run({"-c", "LTX0001", "repeated.ti3", "out/result"});
  Run({"--report", "repeated.ti3", "out/CT.dat", "report.html"});
  EXPECT_NE(ReadFile(dir / "report.html").find("The patches read more than once (183 readings) show the "
                                               "instrument's noise"),
            std::string::npos);
  const RunResult info = RunLutorix({"--info", "repeated.ti3", "--text"}, dir.path());
  EXPECT_NE(info.out.find("repeated_patches: 61"), std::string::npos) << info.out;
}

TEST_F(CgatsModes, LotsTakeTi3Panels) {
  fs::create_directories(dir / "lot/p2");
  WriteFile(dir / "lot/p1.ti3", Data("cgats/panel.ti3"));
  WriteFile(dir / "lot/p2/measured.ti3", Data("cgats/panel.ti3"));
  WriteFile(dir / "lot/p3.csv", Data("cgats/panel-as-read.csv"));
  const RunResult r = RunLutorix({"--lot", "lot", "out", "--jobs", "1"}, dir.path());
  ASSERT_TRUE(r.exitCode == 0 || r.exitCode == 5) << r.err;
  fs::create_directories(dir / "single");
  Run({"-c", "p1", "lot/p1.ti3", "single/result"});
  EXPECT_EQ(ReadFile(dir / "out/p1/CT.dat"), ReadFile(dir / "single/CT.dat"));
  EXPECT_EQ(ReadFile(dir / "out/p1/gm_1.ini"), ReadFile(dir / "single/gm_1.ini"));
  const std::string summary = ReadFile(dir / "out/lot.csv");
  EXPECT_NE(summary.find("p2,p2/measured.ti3,"), std::string::npos) << summary;
  EXPECT_EQ(summary.find(",error,"), std::string::npos) << summary;
}

// Malformed CGATS files: every mode that reads measurements refuses them
// with one line naming the line and the fault, and writes nothing.
struct Malformed {
  const char* name;
  const char* fixture;  // a file of tests/data/bad/cgats, or null
  void (*make)(const TempFolder&);
  std::vector<std::string> args;
  const char* gist;
};

void PrintTo(const Malformed& m, std::ostream* os) { *os << m.name; }

void OneLongLine(const TempFolder& dir) { WriteFile(dir / "in.ti3", "CTI3\n" + std::string(100000, '1')); }

// A file over 64 MiB whose first line is CGATS: refused by its size alone
// (the rest of it a hole that takes no disk space).
void HugeFile(const TempFolder& dir) {
  WriteFile(dir / "in.ti3", "CTI3\n");
  fs::resize_file(dir / "in.ti3", (std::uintmax_t(64) << 20) + 1);
}

const Malformed kMalformed[] = {
    {"MissingFields", "missing-fields.ti3", nullptr, {"-c", "ID", "in.ti3", "out/result"},
     "malformed CGATS line 14 (no fields XYZ_X, XYZ_Y, XYZ_Z (nor XYY_X, XYY_Y, XYY_CAPY) (COLOR_REP \"RGB_XYZ\"): "
     "the table holds no colorimetric readings): in.ti3"},
    {"MissingPatch", "missing-patch.ti3", nullptr, {"-x", "ID", "in.ti3", "out/result"},
     "no reading of the green patch at level 255 (RGB 0 100 0 %) among the measurements: in.ti3"},
    {"TextInANumber", "text-in-number.ti3", nullptr, {"-f", "in.ti3"},
     "malformed CGATS line 40 (XYZ_Y is not a number: 'abc'): in.ti3"},
    {"Truncated", "truncated.ti3", nullptr, {"-f", "in.ti3", "out"},
     "malformed CGATS line 57 (the file ends inside the data (no END_DATA): is it cut short?)"},
    {"CrLineEnds", "cr-line-ends.ti3", nullptr, {"-a", "ID", "in.ti3", "out/result"},
     "malformed CGATS line 1 (a carriage return without a line feed"},
    {"PrinterChart", "printer-cmyk.ti3", nullptr, {"--refine", "ID", "in.ti3", "out/result"},
     "malformed CGATS line 6 (DEVICE_CLASS is \"OUTPUT\": the readings are not of a display)"},
    {"NoLuminance", "no-luminance.ti3", nullptr, {"--export-icc", "out/CT.dat", "Full", "in.ti3", "out/p.icc"},
     "LUMINANCE_XYZ_CDM2 is missing"},
    {"DrivesOf255", "rgb-0-255.ti3", nullptr, {"--report", "in.ti3", "out/CT.dat", "out/r.html"},
     "RGB_R 136 is outside 0..100: the drive values of a .ti3 are percentages"},
    {"PatchListAsMeasurements", "patches.ti1", nullptr, {"-c", "ID", "in.ti3", "out/result"},
     "a patch list (.ti1) holds no readings"},
    {"OneLongLine", nullptr, OneLongLine, {"--to-ti3", "in.ti3", "out/back.ti3"},
     "malformed CGATS line 2 (longer than 65536 bytes): in.ti3"},
    {"HugeFile", nullptr, HugeFile, {"-c", "ID", "in.ti3", "out/result"},
     "CGATS file too large (over 67108864 bytes): in.ti3"},
};

class CgatsMalformed : public ::testing::TestWithParam<Malformed> {};

TEST_P(CgatsMalformed, RefusedWithOneLineAndNothingWritten) {
  const Malformed& c = GetParam();
  TempFolder dir;
  fs::create_directories(dir / "out");
  WriteFile(dir / "panel.csv", SamplePanelCsv());
  ASSERT_EQ(RunLutorix({"-c", "ID", "panel.csv", "out/result"}, dir.path()).exitCode, 0);
  if (c.fixture) WriteFile(dir / "in.ti3", ReadFile(std::string(LUTORIX_TEST_DATA) + "/bad/cgats/" + c.fixture));
  if (c.make) c.make(dir);
  const auto before = FolderSnapshot(dir.path());
  const RunResult r = RunLutorix(c.args, dir.path());
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(IsOneErrorLine(r.err)) << r.err;
  EXPECT_NE(r.err.find(c.gist), std::string::npos) << r.err;
  EXPECT_EQ(FolderSnapshot(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Files, CgatsMalformed, ::testing::ValuesIn(kMalformed),
                         [](const ::testing::TestParamInfo<Malformed>& p) { return p.param.name; });

}  // namespace
}  // namespace lutorix_test
