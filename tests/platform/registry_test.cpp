#include "platform/registry.h"

#include <gtest/gtest.h>

#include <string>

#include "sourcedata/registry_record.h"
#include "support/machine_registry.h"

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

}  // namespace
}  // namespace lutorix
