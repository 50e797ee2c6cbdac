#include "sourcedata/source_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "calibration/calibration_file.h"
#include "calibration/measurement_source.h"
#include "core/run_state.h"
#include "platform/byte_order.h"
#include "sourcedata/source_fixture.h"
#include "support/run_program.h"

namespace lutorix {
namespace {

using lutorix_test::BinFile;
using lutorix_test::CorrectionFile;
using lutorix_test::DatFile;
using lutorix_test::FixtureValue;
using lutorix_test::FreshRun;
using lutorix_test::TempFolder;
using lutorix_test::WriteFile;

using Reader = MeasurementSource (*)(const LevelScale&, const std::string&);

// Reads `path` with `reader` and hands the result to the run, as the modes
// do (taken when the read succeeded); returns what was read.
MeasurementSource ReadInto(RunState& run, Reader reader, const std::string& path) {
  MeasurementSource read = reader(run.scale, path);
  EXPECT_EQ(TakeMeasurementSource(run, read), read.ok()) << path;
  return read;
}

bool NoCorrections(const Measurements& m) {
  for (const auto& key : m.corrections.table) {
    for (const auto& row : key) {
      for (int16_t v : row) {
        if (v != 0) return false;
      }
    }
  }
  return m.corrections.mode == CorrectionMode::kBasic && !m.corrections.loaded;
}

std::string HeaderFor(const std::string& source) {
  return ";\n;   This data was built from file " + source + "\n;\n";
}

// The tables the fixture block gives: every value, the luminance curves on
// the active grid and the chromaticity records.
void ExpectFixtureTables(const RunState& run) {
  const std::vector<double>* tables[4] = {&run.measurements.measRed, &run.measurements.measGreen,
                                          &run.measurements.measBlue, &run.measurements.measWhite};
  const Curve* curves[4] = {&run.measurements.lumaRed, &run.measurements.lumaGreen,
                            &run.measurements.lumaBlue, &run.measurements.lumaWhite};
  for (int ramp = 0; ramp < 4; ++ramp) {
    SCOPED_TRACE("ramp " + std::to_string(ramp));
    ASSERT_EQ(tables[ramp]->size(), 48u);
    ASSERT_EQ(curves[ramp]->size(), 16u);
    for (int row = 0; row < 16; ++row) {
      const auto t = row == 0 ? FixtureValue(lutorix_test::kBlack, 0) : FixtureValue(ramp, row);
      const auto& table = *tables[ramp];
      EXPECT_EQ(table[3 * row], static_cast<double>(t.x));
      EXPECT_EQ(table[3 * row + 1], static_cast<double>(t.y));
      EXPECT_EQ(table[3 * row + 2], static_cast<double>(t.Y));
      EXPECT_EQ((*curves[ramp])[row].x, run.scale.grid[row]);
      EXPECT_EQ((*curves[ramp])[row].y, static_cast<double>(t.Y));
    }
  }
  ASSERT_EQ(run.measurements.chromaticities.size(), 16u);
  const auto black = FixtureValue(lutorix_test::kBlack, 0);
  const Chromaticities& first = run.measurements.chromaticities[0];
  for (float x : {first.Rx, first.Gx, first.Bx, first.Wx}) EXPECT_EQ(x, black.x);
  for (float y : {first.Ry, first.Gy, first.By, first.Wy}) EXPECT_EQ(y, black.y);
  const Chromaticities& top = run.measurements.chromaticities[15];
  EXPECT_EQ(top.Rx, FixtureValue(lutorix_test::kRed, 15).x);
  EXPECT_EQ(top.Gy, FixtureValue(lutorix_test::kGreen, 15).y);
  EXPECT_EQ(top.Bx, FixtureValue(lutorix_test::kBlue, 15).x);
  EXPECT_EQ(top.Wy, FixtureValue(lutorix_test::kWhite, 15).y);
}

TEST(SourceReader, ReadsCompleteFileFromFolderWithoutCorrectionFile) {
  struct Case {
    const char* file;
    std::string bytes;
    Reader read;
    const char* id;
  };
  const Case cases[] = {{"LCD_B.dat", DatFile(15), ReadDatSource, "TOS5094"},
                        {"native.bin", BinFile(15), ReadBinSource, "CMN1735"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    RunState run = FreshRun();
    TempFolder dir;
    WriteFile(dir / c.file, c.bytes);
    run.measurements.panelId = "GIVEN";

    const MeasurementSource read = ReadInto(run, c.read, dir.path());
    ASSERT_TRUE(read.ok());
    ExpectFixtureTables(run);
    EXPECT_FALSE(read.useTemplate);
    EXPECT_EQ(read.opened, dir / c.file);
    EXPECT_EQ(run.measurements.rampRowCount, 15);
    EXPECT_EQ(run.calibration->pnpId, c.id);
    EXPECT_EQ(run.calibration->headerComment, HeaderFor(dir / c.file));
    EXPECT_FALSE(run.calibration->nativeGamutText.empty());
    // The identifier given on the command line stays with the run.
    EXPECT_EQ(run.measurements.panelId, "GIVEN");
    // No level-correction file: no table.
    EXPECT_TRUE(NoCorrections(run.measurements));
  }
}

TEST(SourceReader, LuminanceCurvesFollowTheSevenBitGrid) {
  RunState run = FreshRun(/*sevenBit=*/true);
  TempFolder dir;
  WriteFile(dir / "LCD_B.dat", DatFile(15));
  ASSERT_TRUE(ReadInto(run, ReadDatSource, dir.path()).ok());
  ASSERT_EQ(run.measurements.lumaWhite.size(), 16u);
  EXPECT_EQ(run.measurements.lumaWhite[14].x, 118.0);
  EXPECT_EQ(run.measurements.lumaBlue[15].x, 127.0);
}

// Which file a source path leads to; the header comment names it. A 576-byte
// correction file beside the expected place shows where it was looked for.
TEST(SourceReader, ChoosesMeasurementAndCorrectionFiles) {
  struct Case {
    const char* name;
    bool bin;
    std::vector<const char*> folders;
    std::vector<std::pair<const char*, std::string>> files;
    const char* given;  // relative to the test folder; "" is the folder itself
    const char* source;
    int mode;  // 1 when the correction file was found
  };
  const std::string dat = DatFile(15);
  const std::string bin = BinFile(15);
  const std::string corrections = CorrectionFile(576);
  const Case cases[] = {
      {"only LCD_A.dat and LCD_C.dat",
       false,
       {},
       {{"LCD_A.dat", dat}, {"LCD_C.dat", corrections}},
       "",
       "LCD_A.dat",
       1},
      {"LCD_B.dat before LCD_A.dat",
       false,
       {},
       {{"LCD_B.dat", dat}, {"LCD_A.dat", dat}},
       "",
       "LCD_B.dat",
       0},
      {"a folder named LCD_B.dat does not open",
       false,
       {"LCD_B.dat"},
       {{"LCD_A.dat", dat}},
       "",
       "LCD_A.dat",
       0},
      {"named DAT file",
       false,
       {},
       {{"m.dat", dat}, {"LCD_C.dat", corrections}},
       "m.dat",
       "m.dat",
       1},
      {"folder whose name contains .dat",
       false,
       {"my.data"},
       {{"my.data/LCD_B.dat", dat}, {"LCD_A.dat", dat}, {"LCD_C.dat", corrections}},
       "my.data",
       "LCD_A.dat",
       1},
      {"native.bin",
       true,
       {},
       {{"native.bin", bin}, {"adj.bin", corrections}},
       "",
       "native.bin",
       1},
      {"backup.bin fall-back", true, {}, {{"backup.bin", bin}}, "", "backup.bin", 0},
      {"named BIN file", true, {}, {{"m.bin", bin}, {"adj.bin", corrections}}, "m.bin", "m.bin", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunState run = FreshRun();
    TempFolder dir;
    for (const char* folder : c.folders) std::filesystem::create_directory(dir / folder);
    for (const auto& file : c.files) WriteFile(dir / file.first, file.second);
    const std::string given = *c.given ? dir / c.given : dir.path();

    const MeasurementSource read = ReadInto(run, c.bin ? ReadBinSource : ReadDatSource, given);
    ASSERT_TRUE(read.ok());
    EXPECT_FALSE(read.useTemplate);
    EXPECT_EQ(run.calibration->headerComment, HeaderFor(dir / c.source));
    EXPECT_EQ(static_cast<int>(run.measurements.corrections.mode), c.mode);
    EXPECT_EQ(run.measurements.corrections.table[0][0][0], c.mode == 1 ? 1 : 0);
  }
}

TEST(SourceReader, BinFileGivenToDatReaderIsReadAsDatLayout) {
  RunState run = FreshRun();
  TempFolder dir;
  const std::string bin = BinFile(15);
  WriteFile(dir / "x.bin", bin);
  WriteFile(dir / "LCD_C.dat", CorrectionFile(576));
  ReadInto(run, ReadDatSource, dir / "x.bin");
  EXPECT_EQ(run.calibration->headerComment, HeaderFor(dir / "x.bin"));
  // The row count comes from bytes 12..15, the black triple from bytes 741..752.
  EXPECT_EQ(run.measurements.rampRowCount,
            LoadLEInt32(reinterpret_cast<const uint8_t*>(bin.data()) + 12));
  ASSERT_GE(run.measurements.measWhite.size(), 3u);
  EXPECT_EQ(run.measurements.measWhite[0],
            LoadLEFloat32(reinterpret_cast<const uint8_t*>(bin.data()) + 741));
  EXPECT_EQ(run.measurements.corrections.mode, CorrectionMode::kCorrected);
}

TEST(SourceReader, NoMeasurementFileFallsBackToTemplateAndGivesNothing) {
  struct Case {
    const char* name;
    bool bin;
    const char* given;
  };
  const Case cases[] = {
      {"DAT folder with only LCD_C.dat", false, ""},
      {"BIN folder with only adj.bin", true, ""},
      // A .dat path is not a BIN file name: native.bin is looked for inside it.
      {"BIN reader given a .dat file", true, "x.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunState run = FreshRun();
    TempFolder dir;
    WriteFile(dir / "LCD_C.dat", CorrectionFile(576));
    WriteFile(dir / "adj.bin", CorrectionFile(576));
    WriteFile(dir / "x.dat", BinFile(15));
    const std::string given = *c.given ? dir / c.given : dir.path();

    const MeasurementSource read = ReadInto(run, c.bin ? ReadBinSource : ReadDatSource, given);
    EXPECT_TRUE(read.ok());
    EXPECT_TRUE(read.useTemplate);
    EXPECT_TRUE(read.opened.empty());
    EXPECT_TRUE(run.measurements.measWhite.empty());
    EXPECT_TRUE(run.measurements.chromaticities.empty());
    EXPECT_TRUE(run.calibration->headerComment.empty());
    EXPECT_TRUE(run.calibration->pnpId.empty());
    EXPECT_TRUE(NoCorrections(run.measurements));
  }
}

TEST(SourceReader, RowCountDecidesCompletenessAndNeverReadsPastTheBlock) {
  struct Case {
    int32_t count;
    bool complete;
    std::size_t records;
  };
  const Case cases[] = {
      {15, true, 16}, {14, false, 15}, {16, false, 1}, {0, false, 1}, {-3, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("count " + std::to_string(c.count));
    RunState run = FreshRun();
    TempFolder dir;
    WriteFile(dir / "LCD_B.dat", DatFile(c.count));
    WriteFile(dir / "LCD_C.dat", CorrectionFile(576));

    EXPECT_EQ(ReadInto(run, ReadDatSource, dir.path()).ok(), c.complete);
    EXPECT_EQ(run.measurements.rampRowCount, c.count);
    EXPECT_EQ(run.measurements.chromaticities.size(), c.records);
    EXPECT_EQ(run.measurements.measRed.size(), 3 * c.records);
    // The correction table is loaded whether or not the tables are complete.
    EXPECT_EQ(run.measurements.corrections.mode, CorrectionMode::kCorrected);
    EXPECT_EQ(run.measurements.corrections.table[5][2][15], 288);
    if (c.complete) {
      ExpectFixtureTables(run);
      EXPECT_EQ(run.calibration->pnpId, "TOS5094");
    } else {
      EXPECT_TRUE(run.measurements.lumaWhite.empty());
      EXPECT_TRUE(run.calibration->pnpId.empty());
      EXPECT_TRUE(run.calibration->nativeGamutText.empty());
      EXPECT_EQ(run.failure.what, "incomplete measurement file: row count " +
                                    std::to_string(c.count) + " (15 needed)");
      EXPECT_EQ(run.failure.subject, dir / "LCD_B.dat");
    }
  }
}

TEST(SourceReader, TruncatedFileIsRefused) {
  // Read as zeros, the missing rows would become measurements of nothing.
  RunState run = FreshRun();
  TempFolder dir;
  WriteFile(dir / "LCD_B.dat", DatFile(15).substr(0, 400));
  const MeasurementSource read = ReadInto(run, ReadDatSource, dir.path());
  EXPECT_FALSE(read.ok());
  EXPECT_EQ(run.failure.what, "truncated DAT measurement file: 400 of 753 bytes");
  EXPECT_TRUE(run.measurements.measRed.empty());
  EXPECT_TRUE(run.calibration->headerComment.empty());
  EXPECT_FALSE(read.useTemplate);
}

TEST(SourceReader, PanelIdentifierStopsAtNulOrFieldEnd) {
  const std::pair<const char*, const char*> cases[] = {
      {"ABCDEFGH", "ABCDEFGH"},  // fills the field: no terminator, the count follows
      {"AB", "AB"},
      {"", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    RunState run = FreshRun();
    TempFolder dir;
    WriteFile(dir / "LCD_B.dat", DatFile(15, c.first));
    WriteFile(dir / "native.bin", BinFile(15, c.first));
    ASSERT_TRUE(ReadInto(run, ReadDatSource, dir.path()).ok());
    EXPECT_EQ(run.calibration->pnpId, c.second);
    run = FreshRun();
    ASSERT_TRUE(ReadInto(run, ReadBinSource, dir.path()).ok());
    EXPECT_EQ(run.calibration->pnpId, c.second);
  }
}

// The correction file's sizes: which rows and values are taken from the file
// (the fixture values 1, 2, 3, ... in file order; the rest are 0), and the
// mode that results.
TEST(SourceReader, LevelCorrectionFileSizes) {
  struct Case {
    bool bin;
    std::size_t size;
    int rows;  // -1: refused, no table
    int perRow;
    int mode;
  };
  const Case cases[] = {
      {false, 576, 18, 16, 1},
      {false, 540, 18, 15, 0},
      {false, 288, -1, 0, 0},  // half tables only in adj.bin
      {false, 270, -1, 0, 0},
      {false, 100, -1, 0, 0},
      {false, 0, -1, 0, 0},
      {true, 576, 18, 16, 1},
      {true, 540, 18, 15, 0},
      {true, 288, 9, 16, 1},
      {true, 270, 9, 15, 0},
      {true, 600, -1, 0, 0},
      {true, 575, -1, 0, 0},
  };
  for (const Case& c : cases) {
    const std::string name = c.bin ? "adj.bin" : "LCD_C.dat";
    SCOPED_TRACE(name + " " + std::to_string(c.size));
    RunState run = FreshRun();
    TempFolder dir;
    WriteFile(dir / (c.bin ? "native.bin" : "LCD_B.dat"), c.bin ? BinFile(15) : DatFile(15));
    WriteFile(dir / name, CorrectionFile(c.size));

    const MeasurementSource read = ReadInto(run, c.bin ? ReadBinSource : ReadDatSource, dir.path());
    if (c.rows < 0) {
      // Of a size no correction file has: refused, not passed over.
      EXPECT_FALSE(read.ok());
      EXPECT_EQ(read.failure.what.rfind("level-correction file is not a whole table: " +
                                            std::to_string(c.size) + " bytes, where " + name +
                                            (c.bin ? " holds 576, 540, 288 or 270" : " holds 576 or 540"),
                                        0),
                0u)
          << read.failure.what;
      EXPECT_EQ(read.failure.subject, dir / name);
      continue;
    }
    ASSERT_TRUE(read.ok()) << read.failure.what;
    // The 15-value forms select the basic computation by mode, but their
    // table is loaded: its values act on the ramps of both computations.
    EXPECT_EQ(static_cast<int>(run.measurements.corrections.mode), c.mode);
    EXPECT_TRUE(run.measurements.corrections.loaded);
    for (int row = 0; row < 18; ++row) {
      for (int v = 0; v < 16; ++v) {
        const int expected = row < c.rows && v < c.perRow ? row * c.perRow + v + 1 : 0;
        ASSERT_EQ(run.measurements.corrections.table[row / 3][row % 3][v], expected)
            << "row " << row << " value " << v;
      }
    }
  }
}

}  // namespace
}  // namespace lutorix
