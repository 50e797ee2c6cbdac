#include "input/measurement_csv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "calibration/calibration_file.h"
#include "calibration/measurement_source.h"
#include "core/run_state.h"
#include "support/run_program.h"

namespace lutorix {
namespace {

// Row r of a test file: distinct values, exact in four decimals.
double RowX(int r) { return 0.3 + 0.001 * r; }
double RowY(int r) { return 0.4 + 0.001 * r; }
double RowLuminance(int r) { return 0.25 + r; }

std::string RowLine(int r) {
  // Drive levels as the rows imply them: black, then grey, red, green, blue.
  const int ramp = r == 0 ? 0 : (r - 1) / 15;
  const int level = r == 0 ? 0 : 17 * ((r - 1) % 15 + 1);
  const int red = ramp == 0 || ramp == 1 ? level : 0;
  const int green = ramp == 0 || ramp == 2 ? level : 0;
  const int blue = ramp == 0 || ramp == 3 ? level : 0;
  char line[96];
  std::snprintf(line, sizeof line, "%d,%d,%d,%.4f,%.4f,%.4f", red, green, blue, RowX(r), RowY(r),
                RowLuminance(r));
  return line;
}

// The first `rows` lines of a measurement file.
std::vector<std::string> Lines(int rows = 61) {
  std::vector<std::string> lines;
  for (int r = 0; r < rows; ++r) lines.push_back(RowLine(r));
  return lines;
}

std::string Join(const std::vector<std::string>& lines, const std::string& eol = "\n",
                 bool finalBreak = true) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    if (i + 1 < lines.size() || finalBreak) text += eol;
  }
  return text;
}

// A calibration object that records what the reader hands it.
class RecordingCalibration : public KavexCalibrationFile {
 public:
  void SetNativeGamut(const std::vector<Chromaticities>& records) override {
    calls.push_back("SetNativeGamut");
    KavexCalibrationFile::SetNativeGamut(records);
  }
  void SetDisplay(std::string id) override {
    calls.push_back("SetDisplay " + id);
    KavexCalibrationFile::SetDisplay(id);
  }
  std::vector<std::string> calls;
};

class MeasurementCsv : public ::testing::Test {
 protected:
  void SetUp() override { Reset(false); }
  void Reset(bool sevenBit) {
    run = RunState(sevenBit);
    auto calibration = std::make_unique<RecordingCalibration>();
    calibration_ = calibration.get();
    run.calibration = std::move(calibration);
  }
  bool Read(const std::string& text) {
    lutorix_test::WriteFile(path_, text);
    return ReadPath(path_);
  }
  // Reads `path` and hands the result to the run, as the modes do.
  bool ReadPath(const std::string& path) {
    return TakeMeasurementSource(run, ReadMeasurementCsv(run.scale, path, run.measurements.panelId));
  }
  void WriteCorrections(const std::string& text) {
    lutorix_test::WriteFile(folder_ / "lxCorrections.csv", text);
  }
  // Every table and the calibration object as an untouched run has them.
  void ExpectNothingRead() {
    for (const auto* table : {&run.measurements.measWhite, &run.measurements.measRed,
                              &run.measurements.measGreen, &run.measurements.measBlue}) {
      EXPECT_TRUE(table->empty());
    }
    EXPECT_TRUE(run.measurements.lumaWhite.empty());
    EXPECT_TRUE(run.measurements.chromaticities.empty());
    EXPECT_TRUE(calibration_->calls.empty());
    EXPECT_EQ(run.measurements.corrections.mode, CorrectionMode::kBasic);
  }

  RunState run;
  lutorix_test::TempFolder folder_;
  std::string path_ = folder_ / "panel.csv";
  RecordingCalibration* calibration_ = nullptr;
};

// Values 3k..3k+2 of a table are x, y, Y of the file row that fills level k.
void ExpectTableRow(const std::vector<double>& table, int level, int fileRow) {
  ASSERT_GE(table.size(), 3u * level + 3);
  EXPECT_DOUBLE_EQ(table[3 * level], RowX(fileRow));
  EXPECT_DOUBLE_EQ(table[3 * level + 1], RowY(fileRow));
  EXPECT_DOUBLE_EQ(table[3 * level + 2], RowLuminance(fileRow));
}

TEST_F(MeasurementCsv, FillsTheTablesInFileOrder) {
  ASSERT_TRUE(Read(Join(Lines())));
  const std::vector<double>* tables[] = {&run.measurements.measWhite, &run.measurements.measRed,
                                         &run.measurements.measGreen, &run.measurements.measBlue};
  for (int t = 0; t < 4; ++t) {
    SCOPED_TRACE("table " + std::to_string(t));
    ASSERT_EQ(tables[t]->size(), 48u);
    ExpectTableRow(*tables[t], 0, 0);  // black belongs to every table
    for (int k = 1; k < 16; ++k) ExpectTableRow(*tables[t], k, 15 * t + k);
  }
  const Curve* curves[] = {&run.measurements.lumaWhite, &run.measurements.lumaRed,
                           &run.measurements.lumaGreen, &run.measurements.lumaBlue};
  for (int t = 0; t < 4; ++t) {
    ASSERT_EQ(curves[t]->size(), 16u);
    for (int k = 0; k < 16; ++k) {
      EXPECT_EQ((*curves[t])[k].x, kLevelGrid8Bit[k]);
      EXPECT_DOUBLE_EQ((*curves[t])[k].y, RowLuminance(k == 0 ? 0 : 15 * t + k));
    }
  }
  ASSERT_EQ(run.measurements.chromaticities.size(), 16u);
  const Chromaticities& top = run.measurements.chromaticities[15];
  EXPECT_EQ(top.Rx, float(RowX(30)));
  EXPECT_EQ(top.Ry, float(RowY(30)));
  EXPECT_EQ(top.Gx, float(RowX(45)));
  EXPECT_EQ(top.By, float(RowY(60)));
  EXPECT_EQ(top.Wx, float(RowX(15)));
  EXPECT_EQ(top.Wy, float(RowY(15)));
  EXPECT_EQ(run.measurements.chromaticities[0].Rx, float(RowX(0)));
  EXPECT_EQ(calibration_->calls,
            (std::vector<std::string>{"SetNativeGamut", "SetDisplay TOS5094"}));
  EXPECT_NE(calibration_->nativeGamutText.find("Rx= 0.3300\n"), std::string::npos);
}

TEST_F(MeasurementCsv, SevenBitLevels) {
  Reset(true);
  ASSERT_TRUE(Read(Join(Lines())));
  ASSERT_EQ(run.measurements.lumaBlue.size(), 16u);
  EXPECT_EQ(run.measurements.lumaBlue[14].x, 118.0);
  EXPECT_EQ(run.measurements.lumaBlue[15].x, 127.0);
}

TEST_F(MeasurementCsv, LayoutVariantsReadAlike) {
  std::vector<std::string> withBlank = Lines();
  withBlank.insert(withBlank.begin() + 5, "");
  std::vector<std::string> withMore = Lines();
  withMore.push_back("1,2,3,0.9,0.9,999");
  withMore.push_back("not a measurement line");
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"CR LF", Join(Lines(), "\r\n")},
      {"no final line break", Join(Lines(), "\n", false)},
      {"CR LF, no final line break", Join(Lines(), "\r\n", false)},
      {"blank lines", "\r\n" + Join(withBlank, "\r\n") + "\r\n\r\n"},
      {"lines after the 61st", Join(withMore)},
  };
  Reset(false);
  ASSERT_TRUE(Read(Join(Lines())));
  const std::vector<double> white = run.measurements.measWhite, blue = run.measurements.measBlue;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset(false);
    ASSERT_TRUE(Read(c.text)) << run.failure.what;
    EXPECT_EQ(run.measurements.measWhite, white);
    EXPECT_EQ(run.measurements.measBlue, blue);
    EXPECT_EQ(run.measurements.chromaticities.size(), 16u);
  }
}

TEST_F(MeasurementCsv, ValuesReadByTheirNumberPrefix) {
  std::vector<std::string> lines = Lines();
  lines[1] = "17,17,17, 0.3010cd,+.4010,1.25e0 nits";
  ASSERT_TRUE(Read(Join(lines)));
  EXPECT_EQ(run.measurements.measWhite[3], 0.301);
  EXPECT_EQ(run.measurements.measWhite[4], 0.401);
  EXPECT_EQ(run.measurements.measWhite[5], 1.25);
}

TEST_F(MeasurementCsv, MalformedFilesAreRefused) {
  const struct {
    int line;          // the line of Lines() replaced, from 0
    const char* text;  // its new text; inserted before it when `insert`
    bool insert;
    const char* what;
  } cases[] = {
      {0, "R,G,B,x,y,Y", true,
       "malformed measurement line 1 (the file starts with a header line; remove it)"},
      {6, "102,102,102,0.3,0.4", false,
       "malformed measurement line 7 (expected 6 fields, found 5)"},
      {6, "102,102,102,0.3,0.4,5,6", false,
       "malformed measurement line 7 (expected 6 fields, found 7)"},
      {60, "0,0,255,0.15,0.06", false,
       "malformed measurement line 61 (expected 6 fields, found 5)"},
      {2, "34,34,34,0.3,,5", false, "malformed measurement line 3 (y is not a number)"},
      {2, "34,34,34,0.3,0.4,nan", false, "malformed measurement line 3 (Y is not a number)"},
      {2, "34,34,34,0.3,0.4,1e999", false, "malformed measurement line 3 (Y is out of range)"},
      {2, "34,34,34,1e39,0.4,5", false, "malformed measurement line 3 (x is out of range)"},
      {2, "   ", false, "malformed measurement line 3 (expected 6 fields, found 1)"},
      // An empty first field leaves no token, so the line is one field short.
      {2, ",34,34,0.3,0.4,5", false, "malformed measurement line 3 (expected 6 fields, found 5)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Reset(false);
    WriteCorrections(Join(std::vector<std::string>(18, "1,2,3,4,5,6,7,8")));
    std::vector<std::string> lines = Lines();
    if (c.insert) {
      lines.insert(lines.begin() + c.line, c.text);
    } else {
      lines[c.line] = c.text;
    }
    EXPECT_FALSE(Read(Join(lines)));
    EXPECT_EQ(run.failure.what, c.what);
    EXPECT_EQ(run.failure.subject, path_);
    ExpectNothingRead();
  }
}

TEST_F(MeasurementCsv, LineNumbersCountBlankLines) {
  std::vector<std::string> lines = Lines();
  lines[9] = "x";
  EXPECT_FALSE(Read("\r\n\r\n" + Join(lines, "\r\n")));
  EXPECT_EQ(run.failure.what, "malformed measurement line 12 (expected 6 fields, found 1)");
}

TEST_F(MeasurementCsv, IncompleteFileFails) {
  WriteCorrections(Join(std::vector<std::string>(18, "1,2,3,4,5,6,7,8")));
  EXPECT_FALSE(Read(Join(Lines(50))));
  EXPECT_EQ(run.failure.what, "incomplete measurement file: 50 of 61 rows");
  EXPECT_EQ(run.failure.subject, path_);
  // The rows that were there are stored; nothing is built from them.
  EXPECT_EQ(run.measurements.measWhite.size(), 48u);
  EXPECT_EQ(run.measurements.measRed.size(), 48u);
  EXPECT_EQ(run.measurements.measGreen.size(), 48u);
  EXPECT_EQ(run.measurements.measBlue.size(), 15u);
  EXPECT_TRUE(run.measurements.lumaWhite.empty());
  EXPECT_TRUE(run.measurements.chromaticities.empty());
  // The panel is still named and the corrections still loaded.
  EXPECT_EQ(calibration_->calls, (std::vector<std::string>{"SetDisplay TOS5094"}));
  EXPECT_EQ(run.measurements.corrections.mode, CorrectionMode::kCorrected);

  Reset(false);
  EXPECT_FALSE(Read(""));
  EXPECT_EQ(run.failure.what, "incomplete measurement file: 0 of 61 rows");
}

TEST_F(MeasurementCsv, UnreadableFileFails) {
  WriteCorrections(Join(std::vector<std::string>(18, "1,2,3,4,5,6,7,8")));
  EXPECT_FALSE(ReadPath(folder_ / "missing.csv"));
  // The system's reason follows in brackets.
  EXPECT_EQ(run.failure.what.rfind("cannot read measurement file (", 0), 0u) << run.failure.what;
  EXPECT_EQ(run.failure.subject, folder_ / "missing.csv");
  ExpectNothingRead();
}

TEST_F(MeasurementCsv, NamesThePanel) {
  run.measurements.panelId = "VAR508O";
  ASSERT_TRUE(Read(Join(Lines())));
  EXPECT_EQ(calibration_->calls.back(), "SetDisplay VAR508O");
  EXPECT_EQ(calibration_->displayText, "[Display]\nPNPID=VAR508O\nUpdated=1\n");
}

TEST_F(MeasurementCsv, LoadsTheCorrectionsBeside) {
  std::string corrections;
  for (int r = 0; r < 18; ++r) {
    for (int n = 0; n < 16; ++n) corrections += (n ? "," : "") + std::to_string(r - n);
    corrections += "\r\n";
  }
  WriteCorrections(corrections);
  ASSERT_TRUE(Read(Join(Lines())));
  EXPECT_EQ(run.measurements.corrections.mode, CorrectionMode::kCorrectedWholeCsv);
  EXPECT_EQ(run.measurements.corrections.table[0][0][0], 0);
  EXPECT_EQ(run.measurements.corrections.table[0][0][3], -3);
  EXPECT_EQ(run.measurements.corrections.table[5][2][15], 17 - 15);
}

// A corrections file that is no whole table fails the read before any table
// changes, rather than being read as none.
TEST_F(MeasurementCsv, RefusesCorrectionsThatAreNoWholeTable) {
  WriteCorrections(Join(std::vector<std::string>(10, "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16")));
  EXPECT_FALSE(Read(Join(Lines())));
  EXPECT_EQ(run.failure.what,
            "level-correction file incomplete: 10 of 18 lines of 16 values (lines 11 to 18 missing)");
  EXPECT_EQ(run.failure.subject, folder_ / "lxCorrections.csv");
  ExpectNothingRead();
}

TEST_F(MeasurementCsv, NoCorrectionsFile) {
  run.measurements.corrections.table[2][1][3] = 7;
  ASSERT_TRUE(Read(Join(Lines())));
  // What the run held before is replaced by what was read: no table.
  EXPECT_EQ(run.measurements.corrections.mode, CorrectionMode::kBasic);
  EXPECT_FALSE(run.measurements.corrections.loaded);
  EXPECT_EQ(run.measurements.corrections.table[2][1][3], 0);
}

TEST_F(MeasurementCsv, PathWithoutSeparatorLooksInTheWorkingFolder) {
  WriteCorrections(Join(std::vector<std::string>(18, "1,2,3,4,5,6,7,8")));
  lutorix_test::WriteFile(path_, Join(Lines()));
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder_.path());
  const bool read = ReadPath("panel.csv");
  std::filesystem::current_path(previous);
  EXPECT_TRUE(read);
  EXPECT_EQ(run.measurements.corrections.mode, CorrectionMode::kCorrected);
}

// The example panel in examples/ must stay a complete measurement.
TEST_F(MeasurementCsv, ExamplePanelReads) {
  const std::string examples = LUTORIX_TEST_DATA "/../../examples/";
  ASSERT_TRUE(ReadPath(examples + "panel.csv")) << run.failure.what;
  EXPECT_EQ(run.measurements.corrections.mode, CorrectionMode::kCorrectedWholeCsv);
  EXPECT_EQ(run.measurements.corrections.table[0][0][15], 0);
  const Chromaticities& native = run.measurements.chromaticities.back();
  EXPECT_NEAR(native.Wx, 0.306, 0.01);
  EXPECT_NEAR(native.Wy, 0.316, 0.01);
  EXPECT_NEAR(run.measurements.lumaWhite.back().y, 250.0, 10.0);
}

}  // namespace
}  // namespace lutorix
