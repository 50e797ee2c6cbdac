#include "sourcedata/source_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "calibration/calibration_file.h"
#include "calibration/measurement_source.h"
#include "core/run_state.h"
#include "platform/byte_order.h"
#include "sourcedata/source_fixture.h"
#include "sourcedata/source_reader.h"
#include "support/run_program.h"

namespace lutorix {
namespace {

using lutorix_test::FreshRun;
using lutorix_test::ReadFile;
using lutorix_test::TempFolder;

// Measurement tables of `rows` rows (row 0 black) whose values are not exact
// in float32, so the narrowing shows.
void FillMeasurements(RunState& run, int rows) {
  std::vector<double>* tables[4] = {&run.measurements.measWhite, &run.measurements.measRed,
                                    &run.measurements.measGreen, &run.measurements.measBlue};
  for (int t = 0; t < 4; ++t) {
    tables[t]->clear();
    for (int row = 0; row < rows; ++row) {
      const int ramp = row == 0 ? 0 : t + 1;  // black is the same in all four
      tables[t]->push_back(0.0123456789 * (ramp + 1) + 0.01 * row);
      tables[t]->push_back(0.3210987654 + 0.001 * ramp + 0.002 * row);
      tables[t]->push_back(1.23456789 * (ramp + 1) * (row + 1));
    }
  }
}

void FillCorrectionPattern(RunState& run) {
  int16_t value = -200;
  for (auto& key : run.measurements.corrections.table) {
    for (auto& row : key) {
      for (auto& v : row) v = value++;
    }
  }
}

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

TEST(SourceWriter, NegatedByteSum) {
  const uint8_t abc[] = {'a', 'b', 'c'};
  EXPECT_EQ(NegatedByteSum(abc, 3), 218);
  const uint8_t zeros[732] = {};
  EXPECT_EQ(NegatedByteSum(zeros, 732), 0);
  EXPECT_EQ(NegatedByteSum(abc, 0), 0);
  EXPECT_EQ(NegatedByteSum(abc, -1), 0);
  const uint8_t sum256[] = {200, 56};
  EXPECT_EQ(NegatedByteSum(sum256, 2), 0);
}

struct LayoutCase {
  const char* name;
  bool (*write)(Failure&, const Measurements&, std::string);
  bool (*writeCorrections)(Failure&, const Measurements&, std::string);
  MeasurementSource (*read)(const LevelScale&, const std::string&);
  const char* correctionName;
  std::size_t size;
  std::size_t block, magic, panelId, rowCount, checksum;
};

const LayoutCase kLayouts[] = {
    {"panel.dat", WriteDatFromMeasurements, WriteLcdCBeside, ReadDatSource, "LCD_C.dat", 753, 21, 0,
     4, 12, 16},
    {"panel.bin", WriteBinFromMeasurements, WriteAdjBeside, ReadBinSource, "adj.bin", 769, 0, 732,
     752, 760, 764},
};

TEST(SourceWriter, MeasurementsSurviveWriteAndReadBack) {
  for (const LayoutCase& layout : kLayouts) {
    SCOPED_TRACE(layout.name);
    RunState run = FreshRun();
    FillMeasurements(run, 16);
    FillCorrectionPattern(run);
    run.measurements.panelId = "ABC";
    const std::vector<double> written[4] = {run.measurements.measWhite, run.measurements.measRed,
                                            run.measurements.measGreen, run.measurements.measBlue};
    int16_t corrections[6][3][16];
    std::memcpy(corrections, run.measurements.corrections.table, sizeof corrections);
    TempFolder dir;
    ASSERT_TRUE(layout.write(run.failure, run.measurements, dir / layout.name));
    ASSERT_TRUE(layout.writeCorrections(run.failure, run.measurements, dir / layout.name));

    run = FreshRun();
    ASSERT_TRUE(TakeMeasurementSource(run, layout.read(run.scale, dir / layout.name)));
    const std::vector<double>* read[4] = {&run.measurements.measWhite, &run.measurements.measRed,
                                          &run.measurements.measGreen, &run.measurements.measBlue};
    for (int t = 0; t < 4; ++t) {
      ASSERT_EQ(read[t]->size(), 48u);
      for (std::size_t i = 0; i < 48; ++i) {
        EXPECT_EQ((*read[t])[i], static_cast<double>(static_cast<float>(written[t][i])))
            << "table " << t << " value " << i;
      }
    }
    EXPECT_EQ(run.calibration->pnpId, "ABC");
    EXPECT_EQ(std::memcmp(corrections, run.measurements.corrections.table, sizeof corrections), 0);
    EXPECT_EQ(run.measurements.corrections.mode, CorrectionMode::kCorrected);
  }
}

TEST(SourceWriter, FileFieldsAndChecksum) {
  struct IdCase {
    std::string panelId;
    std::string datField, binField;
  };
  const IdCase ids[] = {
      {"", std::string("TOS5094\0", 8), std::string("CMN1735\0", 8)},
      {"ABC", std::string("ABC\0\0\0\0\0", 8), std::string("ABC\0\0\0\0\0", 8)},
      {"ABCDEFGHIJ", "ABCDEFGH", "ABCDEFGH"},  // no terminator when the field is full
  };
  for (const LayoutCase& layout : kLayouts) {
    for (const IdCase& id : ids) {
      SCOPED_TRACE(std::string(layout.name) + " id '" + id.panelId + "'");
      RunState run = FreshRun();
      FillMeasurements(run, 16);
      run.measurements.panelId = id.panelId;
      TempFolder dir;
      ASSERT_TRUE(layout.write(run.failure, run.measurements, dir / layout.name));
      const std::string file = ReadFile(dir / layout.name);
      ASSERT_EQ(file.size(), layout.size);
      const bool dat = layout.size == 753;
      EXPECT_EQ(file.substr(layout.panelId, 8), dat ? id.datField : id.binField);
      EXPECT_EQ(file.substr(layout.magic, 4), "_xyY");
      EXPECT_EQ(LoadLEInt32(Bytes(file) + layout.rowCount), 15);
      unsigned sum = 0;
      for (std::size_t i = 0; i < 732; ++i) sum += Bytes(file)[layout.block + i];
      const uint32_t checksum = LoadLE32(Bytes(file) + layout.checksum);
      EXPECT_LT(checksum, 256u);
      EXPECT_EQ((sum + checksum) % 256, 0u);
      EXPECT_NE(sum % 256, 0u);  // a real sum, not a trivially zero block
      EXPECT_EQ(file[layout.checksum + 4], '\0');
      if (!dat) {
        EXPECT_EQ(file.substr(736, 16), std::string(16, '\0'));
      }
    }
  }
}

TEST(SourceWriter, MissingRowsStayZeroAndCountStaysFifteen) {
  RunState run = FreshRun();
  FillMeasurements(run, 4);  // black and three rows
  run.measurements.measRed.resize(
      6);  // black and one row: a shorter colour table reads nothing extra
  TempFolder dir;
  ASSERT_TRUE(WriteDatFromMeasurements(run.failure, run.measurements, dir / "p.dat"));
  const std::string file = ReadFile(dir / "p.dat");
  const uint8_t* block = Bytes(file) + 21;
  EXPECT_EQ(LoadLEFloat32(block + 540 + 24),
            static_cast<float>(run.measurements.measWhite[9]));                    // grey row 3
  EXPECT_EQ(LoadLEFloat32(block + 540 + 36), 0.0f);                                // grey row 4
  EXPECT_EQ(LoadLEFloat32(block + 0),
            static_cast<float>(run.measurements.measRed[3]));                      // red row 1
  EXPECT_EQ(LoadLEFloat32(block + 12), 0.0f);                                      // red row 2
  EXPECT_EQ(LoadLEInt32(Bytes(file) + 12), 15);

  run = FreshRun();  // no measurements at all: an all-zero block with checksum 0
  ASSERT_TRUE(WriteBinFromMeasurements(run.failure, run.measurements, dir / "p.bin"));
  const std::string empty = ReadFile(dir / "p.bin");
  EXPECT_EQ(empty.substr(0, 732), std::string(732, '\0'));
  EXPECT_EQ(LoadLE32(Bytes(empty) + 764), 0u);
}

TEST(SourceWriter, CorrectionsGoBesideTheOutputInFileOrder) {
  RunState run = FreshRun();
  run.measurements.corrections.table[1][2][3] = -2;  // row 5, value 3: byte offset (5 * 16 + 3) * 2
  TempFolder dir;
  ASSERT_TRUE(WriteLcdCBeside(run.failure, run.measurements, dir / "panel.dat"));
  ASSERT_TRUE(WriteAdjBeside(run.failure, run.measurements, dir / "panel.bin"));
  for (const char* name : {"LCD_C.dat", "adj.bin"}) {
    SCOPED_TRACE(name);
    const std::string file = ReadFile(dir / name);
    ASSERT_EQ(file.size(), 576u);
    EXPECT_EQ(LoadLEInt16(Bytes(file) + 166), -2);
    EXPECT_EQ(file.substr(0, 166), std::string(166, '\0'));
  }
}

TEST(SourceWriter, UnwritableFileIsReportedWithItsPath) {
  struct Case {
    const char* name;
    bool (*write)(Failure&, const Measurements&, std::string);
    const char* given;   // the output path, inside a missing folder
    const char* target;  // the file the writer aims at
  };
  const Case cases[] = {
      {"DAT", WriteDatFromMeasurements, "panel.dat", "panel.dat"},
      {"BIN", WriteBinFromMeasurements, "panel.bin", "panel.bin"},
      {"LCD_C.dat", WriteLcdCBeside, "panel.dat", "LCD_C.dat"},
      {"adj.bin", WriteAdjBeside, "panel.bin", "adj.bin"},
  };
  TempFolder dir;
  const std::string missing = dir / "missing";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunState run = FreshRun();
    FillMeasurements(run, 16);
    EXPECT_FALSE(c.write(run.failure, run.measurements, missing + "/" + c.given));
    EXPECT_EQ(run.failure.what.rfind("cannot write ", 0), 0u) << run.failure.what;
    EXPECT_NE(run.failure.subject.find(c.target), std::string::npos) << run.failure.subject;
  }
}

}  // namespace
}  // namespace lutorix
