#include "platform/registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "sourcedata/registry_record.h"
#include "sourcedata/source_fixture.h"
#include "sourcedata/source_reader.h"
#include "support/machine_registry.h"
#include "support/run_program.h"

namespace lutorix {
namespace {

using lutorix_test::HasMachineRegistry;
using lutorix_test::kRecordKey;
using lutorix_test::MachineKeyGuard;

// REG_SZ data as the program stores it: the characters and their NUL.
std::string WithNul(const std::string& text) { return text + '\0'; }

TEST(SourceRecord, WritesBothValuesWhenTheKeyExists) {
  MachineKeyGuard key(kRecordKey, true);
  if (!key.usable()) GTEST_SKIP() << "the record key belongs to an installation here";
  const std::string source = "C:\\m\\panel folder\\LCD_A.dat";
  EXPECT_EQ(RecordPanelId("TOS5094"), HasMachineRegistry());
  EXPECT_EQ(RecordSourceData(source), HasMachineRegistry());
  if (!HasMachineRegistry()) return;
  EXPECT_EQ(key.StringValueBytes("PNPID"), WithNul("TOS5094"));
  EXPECT_EQ(key.StringValueBytes("SourceData"), WithNul(source));
  // A later record replaces the earlier value whole.
  EXPECT_TRUE(RecordSourceData("Template"));
  EXPECT_EQ(key.StringValueBytes("SourceData"), WithNul("Template"));
  EXPECT_TRUE(RecordPanelId(""));
  EXPECT_EQ(key.StringValueBytes("PNPID"), WithNul(""));
}

TEST(SourceRecord, WritesNothingAndCreatesNoKeyWhenTheKeyIsMissing) {
  MachineKeyGuard key(kRecordKey, false);
  if (!key.usable()) GTEST_SKIP() << "the record key belongs to an installation here";
  EXPECT_FALSE(RecordPanelId("TOS5094"));
  EXPECT_FALSE(RecordSourceData("Template"));
  EXPECT_FALSE(key.KeyExists());
}

// The readers give the record and write none of it; the mode that owns the
// run writes what they gave, with WriteSourceRecord.
TEST(SourceRecord, ReadersGiveTheRecordAndOnlyItsWriterWritesIt) {
  using Reader = MeasurementSource (*)(const LevelScale&, const std::string&);
  lutorix_test::TempFolder dir;
  for (const char* folder : {"dat", "short", "bin", "empty"}) {
    std::filesystem::create_directory(dir / folder);
  }
  lutorix_test::WriteFile(dir / "dat/LCD_B.dat", lutorix_test::DatFile(15));
  lutorix_test::WriteFile(dir / "short/LCD_B.dat", lutorix_test::DatFile(14));
  lutorix_test::WriteFile(dir / "bin/native.bin", lutorix_test::BinFile(15));
  // `name` inside `folder` as the readers join them.
  const auto inside = [&](const char* folder, const char* name) {
    return (std::filesystem::path(dir / folder) / name).string();
  };
  const std::optional<std::string> none;
  const struct {
    const char* name;
    Reader read;
    std::string given;
    std::optional<std::string> sourceData;
    std::optional<std::string> panelId;
  } cases[] = {
      {"DAT", ReadDatSource, dir / "dat", inside("dat", "LCD_B.dat"), std::string("TOS5094")},
      // Incomplete tables: the file read, no panel.
      {"DAT of 14 rows", ReadDatSource, dir / "short", inside("short", "LCD_B.dat"), none},
      {"no DAT file", ReadDatSource, dir / "empty", std::string("Template"), none},
      {"BIN", ReadBinSource, dir / "bin", none, std::string("CMN1735")},
      {"no BIN file", ReadBinSource, dir / "empty", none, none},
  };
  const LevelScale scale = lutorix_test::FreshRun().scale;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MachineKeyGuard key(kRecordKey, true);
    if (!key.usable()) GTEST_SKIP() << "the record key belongs to an installation here";
    const MeasurementSource read = c.read(scale, c.given);
    EXPECT_EQ(read.record.sourceData, c.sourceData);
    EXPECT_EQ(read.record.panelId, c.panelId);
    EXPECT_EQ(key.StringValueBytes("SourceData"), none);
    EXPECT_EQ(key.StringValueBytes("PNPID"), none);

    WriteSourceRecord(read.record);
    const auto written = [](const std::optional<std::string>& value) {
      return value && HasMachineRegistry() ? std::optional<std::string>(WithNul(*value))
                                           : std::nullopt;
    };
    EXPECT_EQ(key.StringValueBytes("SourceData"), written(c.sourceData));
    EXPECT_EQ(key.StringValueBytes("PNPID"), written(c.panelId));
  }
}

}  // namespace
}  // namespace lutorix
