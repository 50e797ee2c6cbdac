#include "sourcedata/bin_dump.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "core/run_state.h"
#include "platform/paths.h"
#include "sourcedata/source_fixture.h"
#include "sourcedata/source_writer.h"
#include "support/run_program.h"

namespace lutorix {
namespace {

using lutorix_test::BinFile;
using lutorix_test::ReadFile;
using lutorix_test::TempFolder;
using lutorix_test::WriteFile;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Tables whose every row names its ramp and level in x and y: x = ramp / 10
// (0 black, 1 grey, 2 red, 3 green, 4 blue), y = row / 100, Y = 100 + row.
void FillNamedMeasurements(RunState& run) {
  std::vector<double>* tables[4] = {&run.measurements.measWhite, &run.measurements.measRed,
                                    &run.measurements.measGreen, &run.measurements.measBlue};
  for (int t = 0; t < 4; ++t) {
    for (int row = 0; row < 16; ++row) {
      tables[t]->push_back(row == 0 ? 0.0 : (t + 1) / 10.0);
      tables[t]->push_back(row / 100.0);
      tables[t]->push_back(row == 0 ? 0.25 : 100.0 + row);
    }
  }
}

TEST(BinDump, WritesSixtyOneLinesInCsvReaderOrder) {
  RunState writer;
  FillNamedMeasurements(writer);
  TempFolder dir;
  ASSERT_TRUE(WriteBinFromMeasurements(writer.failure, writer.measurements, dir / "native.bin"));
  RunState run;
  std::string text;
  ASSERT_TRUE(DumpBinSourceAsCsv(run.failure, run.scale, dir.path(), text));
  const auto lines = Lines(text);
  ASSERT_EQ(lines.size(), 61u);
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(lines[0], "0,0,0, 0.0000, 0.0000, 0.2500");
  EXPECT_EQ(lines[1], "17,17,17, 0.1000, 0.0100,101.0000");  // values of 100 or more: wider
  EXPECT_EQ(lines[15], "255,255,255, 0.1000, 0.1500,115.0000");
  EXPECT_EQ(lines[16], "17,0,0, 0.2000, 0.0100,101.0000");
  EXPECT_EQ(lines[30], "255,0,0, 0.2000, 0.1500,115.0000");
  EXPECT_EQ(lines[31], "0,17,0, 0.3000, 0.0100,101.0000");
  EXPECT_EQ(lines[46], "0,0,17, 0.4000, 0.0100,101.0000");
  EXPECT_EQ(lines[60], "0,0,255, 0.4000, 0.1500,115.0000");
  EXPECT_TRUE(run.measurements.measWhite.empty());  // the dump leaves the tables alone
}

TEST(BinDump, IgnoresTheFileRowCountAndFollowsTheSevenBitGrid) {
  RunState run(true);
  TempFolder dir;
  WriteFile(dir / "panel.bin", BinFile(/*rowCount=*/3));
  std::string text;
  ASSERT_TRUE(DumpBinSourceAsCsv(run.failure, run.scale, dir / "panel.bin", text));
  const auto lines = Lines(text);
  ASSERT_EQ(lines.size(), 61u);
  EXPECT_EQ(lines[14].substr(0, 12), "118,118,118,");
  EXPECT_EQ(lines[15].substr(0, 12), "127,127,127,");
}

TEST(BinDump, FallsBackToBackupBin) {
  RunState run;
  TempFolder dir;
  WriteFile(dir / "backup.bin", BinFile(15));
  std::string text;
  ASSERT_TRUE(DumpBinSourceAsCsv(run.failure, run.scale, dir.path(), text));
  EXPECT_EQ(Lines(text).size(), 61u);
}

TEST(BinDump, NoBinFileIsAFailureNamingThePathsTried) {
  // A .dat path is not a BIN file name: native.bin is looked for inside it.
  for (const char* given : {"", "x.dat"}) {
    SCOPED_TRACE(given);
    RunState run;
    TempFolder dir;
    WriteFile(dir / "x.dat", BinFile(15));
    const std::string path = *given ? dir / given : dir.path();
    std::string text = "kept";
    EXPECT_FALSE(DumpBinSourceAsCsv(run.failure, run.scale, path, text));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(run.failure.what, "no BIN measurement file found");
    EXPECT_EQ(run.failure.subject,
              JoinPath(path, "native.bin") + " or " + JoinPath(path, "backup.bin"));
  }
}

TEST(BinDump, TextFileGoesToDiskWithCrLf) {
  RunState run;
  TempFolder dir;
  ASSERT_TRUE(WriteTextFile(run.failure, dir / "out.csv", "0,0,0\n17,17,17\n"));
  EXPECT_EQ(ReadFile(dir / "out.csv"), "0,0,0\r\n17,17,17\r\n");
  EXPECT_FALSE(WriteTextFile(run.failure, dir / "missing/out.csv", "x\n"));
  EXPECT_EQ(run.failure.subject, dir / "missing/out.csv");
}

}  // namespace
}  // namespace lutorix
