// Inputs that runs once turned into a wrong result and exit 0, refused now by
// every mode that reads them: a gm_1.ini with a value bent or left to a
// default, an empty panel identifier, a level-correction file that is no
// whole table. Each case: the exit code, the gist of the one error line, and
// no file created, changed or removed. And the gm_1.ini files the program
// writes, which every reader takes as they are.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cli/cli_test.h"

namespace lutorix_test {
namespace {

namespace fs = std::filesystem;

// A folder with a panel's files made by the program: panel.csv with
// lxCorrections.csv beside it; in good/ its CT.dat and gm_1.ini (-c), and
// its DAT and BIN files with their correction files (-w, -u).
class RefusedInputs : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir / "panel.csv", SamplePanelCsv());
    WriteFile(dir / "lxCorrections.csv", SampleCorrectionsCsv());
    fs::create_directories(dir / "good");
    fs::create_directories(dir / "out");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-c", "LTX0001", "panel.csv", "good/result"},
          {"-w", "LTX0001", "panel.csv", "good/LCD_B.dat"},
          {"-u", "LTX0001", "panel.csv", "good/native.bin"}}) {
      const RunResult r = RunLutorix(args, dir.path());
      ASSERT_EQ(r.exitCode, 0) << r.err;
    }
  }

  // Runs `args` and expects exit `code` with `gist` in its one error line,
  // and the folder as it was.
  void ExpectRefused(const std::vector<std::string>& args, int code, const std::string& gist) {
    const auto before = FolderSnapshot(dir.path());
    const RunResult r = RunLutorix(args, dir.path());
    EXPECT_EQ(r.exitCode, code) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(IsOneErrorLine(r.err)) << r.err;
    EXPECT_NE(r.err.find(gist), std::string::npos) << r.err;
    EXPECT_EQ(FolderSnapshot(dir.path()), before);
  }

  TempFolder dir;
};

// The number (from 1) of the first line of `text` that starts with `start`.
int LineOf(const std::string& text, const std::string& start) {
  const std::size_t at = text.find("\r\n" + start);
  int line = 2;
  for (std::size_t i = 0; i < at; ++i) line += text[i] == '\n';
  return line;
}

// `text` with its first line starting with `start` replaced by `line`
// (removed when `line` is empty).
std::string WithLine(const std::string& text, const std::string& start, const std::string& line) {
  const std::size_t at = text.find("\r\n" + start) + 2;
  const std::size_t end = text.find("\r\n", at) + 2;
  return text.substr(0, at) + (line.empty() ? "" : line + "\r\n") + text.substr(end);
}

// A gm_1.ini that would be read bent or with a default, given to every
// reader of a calibration.
TEST_F(RefusedInputs, BrokenCalibrationIni) {
  const std::string good = ReadFile(dir / "good/gm_1.ini");
  const struct {
    const char* name;
    std::string text;
    std::string gist;
  } cases[] = {
      {"beyond 16 bits", WithLine(good, "Blue[255]=", "Blue[255]=70000"),
       "gm_1.ini line " + std::to_string(LineOf(good, "Blue[255]=")) +
           ": Blue[255]=70000 is no whole number 0..65535"},
      {"below zero", WithLine(good, "Blue[10]=", "Blue[10]=-5"),
       "line " + std::to_string(LineOf(good, "Blue[10]=")) +
           ": Blue[10]=-5 is no whole number 0..65535"},
      {"letter inside", WithLine(good, "Red[100]=", "Red[100]=25x0"),
       "line " + std::to_string(LineOf(good, "Red[100]=")) +
           ": Red[100]=25x0 is no whole number 0..65535"},
      {"line deleted", WithLine(good, "Green[77]=", ""),
       "line " + std::to_string(LineOf(good, "[GammaRamp_sRGB (Default)]")) +
           ": [GammaRamp_sRGB (Default)] has no Green[77]"},
      {"identifier deleted", WithLine(good, "PNPID=", ""), "[Display] has no PNPID"},
      {"empty file", "", "gm_1.ini: no [Display] section"},
  };
  const std::vector<std::vector<std::string>> readers = {
      {"-r", "in/gm_1.ini"},
      {"--report", "panel.csv", "in/gm_1.ini", "out/report.html"},
      {"--export-cal", "in/gm_1.ini", "all", "out"},
      {"--export-icc", "in/gm_1.ini", "sRGB (Default)", "out/p.icc"},
  };
  fs::create_directories(dir / "in");
  for (const auto& c : cases) {
    WriteFile(dir / "in/gm_1.ini", c.text);
    for (const std::vector<std::string>& args : readers) {
      SCOPED_TRACE(std::string(c.name) + ", " + args[0]);
      ExpectRefused(args, 2, c.gist + ": in/gm_1.ini");
    }
  }
}

// The gm_1.ini every writer makes reads back: -r gives the ramps, names,
// identifier and native gamut of the CT.dat made with it (or from it), and
// for the files printed from a CT.dat image, -k of that CT.dat gives the
// same file again, byte for byte.
TEST_F(RefusedInputs, EveryWritersCalibrationIniReadsBack) {
  fs::create_directories(dir / "empty");
  const struct {
    const char* name;
    std::vector<std::string> ini;    // writes w/gm_1.ini
    std::vector<std::string> ctDat;  // writes its CT.dat twin into w/twin
    bool printed;                    // printed from a CT.dat image
  } writers[] = {
      {"-f", {"-f", "panel.csv", "w/gm_1.ini"}, {"-x", "TOS5094", "panel.csv", "w/twin/x"}, false},
      {"-c", {"-c", "LTX0001", "panel.csv", "w/x"}, {"-x", "LTX0001", "panel.csv", "w/twin/x"}, true},
      {"-a", {"-a", "LTX0001", "panel.csv", "w/x"}, {"-a", "LTX0001", "panel.csv", "w/twin/x"}, true},
      {"-k", {"-k", "good/CT.dat", "w/gm_1.ini"}, {"-x", "LTX0001", "panel.csv", "w/twin/x"}, true},
      {"-b", {"-b", "good", "w/gm_1.ini"}, {"-d", "good", "w/twin/x"}, false},
      {"template", {"-b", "empty", "w/gm_1.ini"}, {"-d", "empty", "w/twin/x"}, false},
      {"--refine", {"--refine", "LTX0001", "panel.csv", "w/x"}, {}, true},
  };
  for (const auto& writer : writers) {
    SCOPED_TRACE(writer.name);
    fs::remove_all(dir / "w");
    fs::create_directories(dir / "w/twin");
    RunLutorix(writer.ini, dir.path());  // the template is delivered with exit 2
    if (!writer.ctDat.empty()) RunLutorix(writer.ctDat, dir.path());
    const std::string ini = ReadFile(dir / "w/gm_1.ini");
    const std::string twin =
        writer.ctDat.empty() ? ReadFile(dir / "w/CT.dat") : ReadFile(dir / "w/twin/CT.dat");
    ASSERT_FALSE(ini.empty());
    ASSERT_EQ(twin.size(), 18342u);
    fs::rename(dir / "w/gm_1.ini", dir / "w/twin/gm_1.ini");
    const RunResult r = RunLutorix({"-r", "w/twin/gm_1.ini"}, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string read = ReadFile(dir / "w/twin/CT.dat");
    ASSERT_EQ(read.size(), 18342u);
    // The identifier, then the names and ramps of each record the INI
    // lists (the template's lists five).
    EXPECT_EQ(read.substr(0, 50), twin.substr(0, 50));
    for (std::size_t p = 0; p < 8; ++p) {
      const std::size_t record = 86 + 2282 * p;
      if (read[record] == '\0') continue;
      EXPECT_EQ(read.substr(record, 510), twin.substr(record, 510)) << "profile " << p;
      EXPECT_EQ(read.substr(record + 746, 1536), twin.substr(record + 746, 1536)) << "profile " << p;
    }
    // The gamut, to the four decimals of the text.
    for (std::size_t i = 0; i < 8; ++i) {
      float a = 0, b = 0;
      std::memcpy(&a, read.data() + 54 + 4 * i, 4);
      std::memcpy(&b, twin.data() + 54 + 4 * i, 4);
      EXPECT_NEAR(a, b, 5e-5) << "gamut " << i;
    }
    if (writer.printed) {
      ASSERT_EQ(RunLutorix({"-k", "w/twin/CT.dat", "w/again.ini"}, dir.path()).exitCode, 0);
      EXPECT_EQ(ReadFile(dir / "w/again.ini"), ini);
    }
  }
}

// An empty identifier (an unset shell variable) in every mode that takes
// one; it was written as the default identifier.
TEST_F(RefusedInputs, EmptyPanelIdentifier) {
  const std::vector<std::vector<std::string>> modes = {
      {"-x", "", "panel.csv", "out/x"},       {"-c", "", "panel.csv", "out/x"},
      {"-a", "", "panel.csv", "out/x"},       {"-w", "", "panel.csv", "out/o.dat"},
      {"-u", "", "panel.csv", "out/o.bin"},   {"--refine", "", "panel.csv", "out/x"},
      {"-c", "   ", "panel.csv", "out/x"},
  };
  for (const std::vector<std::string>& args : modes) {
    SCOPED_TRACE(args[0] + " \"" + args[1] + "\"");
    ExpectRefused(args, 2, "lutorix: error: the panel identifier is empty: \"" + args[1] + "\"");
  }
}

// Measurements cut short, given for a profile of the panel as calibrated:
// refused by their reader in its words, before any model is fitted.
TEST_F(RefusedInputs, MeasurementsCutShortForAProfile) {
  const std::string csv = SamplePanelCsv();
  WriteFile(dir / "cut.csv", csv.substr(0, csv.rfind("\r\n", csv.size() - 3) + 2));
  const std::string dat = ReadFile(dir / "good/LCD_B.dat");
  WriteFile(dir / "good/LCD_B.dat", dat.substr(0, 300));
  const std::string bin = ReadFile(dir / "good/native.bin");
  WriteFile(dir / "good/native.bin", bin.substr(0, 700));
  const struct {
    const char* measurements;
    std::string line;
  } cases[] = {
      {"cut.csv", "incomplete measurement file: 60 of 61 rows: cut.csv"},
      {"good/LCD_B.dat", "truncated DAT measurement file: 300 of " + std::to_string(dat.size()) +
                             " bytes: good/LCD_B.dat"},
      {"good/native.bin", "truncated BIN measurement file: 700 of " + std::to_string(bin.size()) +
                              " bytes: good/native.bin"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.measurements);
    ExpectRefused({"--export-icc", "good/CT.dat", "sRGB (Default)", c.measurements, "out/p.icc"}, 2,
                  "lutorix: error: " + c.line);
  }
}

// A level-correction file that is there but no whole table, in every mode
// that reads it: it was passed over, and the uncorrected computation ran.
TEST_F(RefusedInputs, LevelCorrectionsThatAreNoWholeTable) {
  const std::string tenLines = [] {
    const std::string whole = SampleCorrectionsCsv();
    std::size_t at = 0;
    for (int n = 0; n < 10; ++n) at = whole.find("\r\n", at) + 2;
    return whole.substr(0, at);
  }();
  WriteFile(dir / "lxCorrections.csv", tenLines);
  const std::string csv = "level-correction file incomplete: 10 of 18 lines of 16 values "
                          "(lines 11 to 18 missing): lxCorrections.csv";
  const std::vector<std::vector<std::string>> csvModes = {
      {"-f", "panel.csv"},
      {"-f", "panel.csv", "out"},
      {"-x", "LTX0001", "panel.csv", "out/x"},
      {"-c", "LTX0001", "panel.csv", "out/x"},
      {"-a", "LTX0001", "panel.csv", "out/x"},
      {"-w", "LTX0001", "panel.csv", "out/o.dat"},
      {"-u", "LTX0001", "panel.csv", "out/o.bin"},
      {"--refine", "LTX0001", "panel.csv", "out/x"},
      {"--report", "panel.csv", "good/CT.dat", "out/r.html"},
      {"--export-icc", "good/CT.dat", "sRGB (Default)", "panel.csv", "out/p.icc"},
  };
  for (const std::vector<std::string>& args : csvModes) {
    SCOPED_TRACE(args[0]);
    ExpectRefused(args, 2, csv);
  }
  // The binary correction files cut short.
  const std::string dat = ReadFile(dir / "good/LCD_C.dat");
  WriteFile(dir / "good/LCD_C.dat", dat.substr(0, 300));
  const std::vector<std::vector<std::string>> datModes = {
      {"-b", "good", "out/g.ini"},
      {"-d", "good", "out/x"},
      {"-v", "good", "out/x"},
      {"--report", "good/LCD_B.dat", "good/CT.dat", "out/r.html"},
  };
  for (const std::vector<std::string>& args : datModes) {
    SCOPED_TRACE(args[0] + " DAT");
    ExpectRefused(args, 2,
                  "level-correction file is not a whole table: 300 bytes, where LCD_C.dat holds "
                  "576 or 540");
  }
  const std::string bin = ReadFile(dir / "good/adj.bin");
  WriteFile(dir / "good/adj.bin", bin.substr(0, 300));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-z", "good", "out/x"},
        {"--report", "good/native.bin", "good/CT.dat", "out/r.html"}}) {
    SCOPED_TRACE(args[0] + " BIN");
    ExpectRefused(args, 2,
                  "level-correction file is not a whole table: 300 bytes, where adj.bin holds 576, "
                  "540, 288 or 270");
  }
}

}  // namespace
}  // namespace lutorix_test
