// The registry record of the measurement source, seen from outside: which
// runs write "PNPID" and "SourceData", with what, and that a machine without
// the key is left as it was. Where there is no registry nothing is recorded,
// and the same table expects exactly that.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "cli/cli_test.h"
#include "report/report.h"
#include "support/machine_registry.h"

namespace lutorix_test {
namespace {

namespace fs = std::filesystem;

// What a value should hold after a run: the text and its NUL where there is a
// registry, nothing elsewhere; nullptr for a value the run must not write.
std::optional<std::string> Recorded(const char* text) {
  if (text == nullptr || !HasMachineRegistry()) return std::nullopt;
  return std::string(text) + '\0';
}

class SourceRecordRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir / "panel.csv", SamplePanelCsv());
    for (const char* folder : {"b", "a", "bin", "empty", "out", "cal"}) {
      fs::create_directory(dir / folder);
    }
    // Measurement files: LCD_B.dat alone, LCD_A.dat alone, and a BIN file.
    Run({"-w", "TOS5094", "panel.csv", dir / "b/LCD_B.dat"});
    Run({"-w", "CMN1735", "panel.csv", dir / "a/LCD_A.dat"});
    Run({"-u", "LGD0611", "panel.csv", dir / "bin/native.bin"});
    Run({"-c", "TOS5094", "panel.csv", dir / "cal/result"});  // cal/CT.dat
  }

  RunResult Run(const std::vector<std::string>& args) {
    const RunResult r = RunLutorix(args, dir.path());
    EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 2) << r.err;
    return r;
  }

  // `name` inside `folder` as the program joins them.
  std::string Inside(const std::string& folder, const char* name) {
    return (fs::path(dir / folder) / name).string();
  }

  TempFolder dir;
};

TEST_F(SourceRecordRuns, BinaryReadersRecordPanelAndSourceFile) {
  const std::string fromB = Inside("b", "LCD_B.dat");
  const std::string fromA = Inside("a", "LCD_A.dat");
  const std::string bin = Inside("bin", "native.bin");
  struct Case {
    std::vector<std::string> args;
    const char* pnpid;
    const char* sourceData;
  };
  std::vector<Case> cases = {
      {{"-b", dir / "b", dir / "out/b.ini"}, "TOS5094", fromB.c_str()},
      // The folder's LCD_B.dat is missing: LCD_A.dat is read instead.
      {{"-b", dir / "a", dir / "out/a.ini"}, "CMN1735", fromA.c_str()},
      // A named file is recorded as named.
      {{"-d", fromB, dir / "out/d"}, "TOS5094", fromB.c_str()},
      // No measurement file: the built-in calibration, and no panel.
      {{"-b", dir / "empty", dir / "out/t.ini"}, nullptr, "Template"},
      // A BIN source records the panel only.
      {{"-z", dir / "bin", dir / "out/z"}, "LGD0611", nullptr},
      // The other modes that read a binary source record it the same way,
      // with the panel the file names.
      {{"--refine", "ID", fromB, dir / "out/r"}, "TOS5094", fromB.c_str()},
      {{"--refine", "ID", bin, dir / "out/r"}, "LGD0611", nullptr},
      {{"--to-ti3", fromB, dir / "out/m.ti3"}, "TOS5094", fromB.c_str()},
      // The CSV modes and the conversions leave the registry alone.
      {{"-f", "panel.csv", dir / "out/f.ini"}, nullptr, nullptr},
      {{"-q", dir / "bin", dir / "out/dump.csv"}, nullptr, nullptr},
      {{"--refine", "ID", "panel.csv", dir / "out/r"}, nullptr, nullptr},
  };
  if (lutorix::ReportAvailable()) {
    cases.push_back(
        {{"--report", fromB, dir / "cal/CT.dat", dir / "out/r.html"}, "TOS5094", fromB.c_str()});
  }
  for (const auto& c : cases) {
    std::string command;
    for (const std::string& arg : c.args) command += arg + " ";
    SCOPED_TRACE(command);
    MachineKeyGuard key(kRecordKey, true);
    if (!key.usable()) GTEST_SKIP() << "the record key belongs to an installation here";
    Run(c.args);
    EXPECT_EQ(key.StringValueBytes("PNPID"), Recorded(c.pnpid));
    EXPECT_EQ(key.StringValueBytes("SourceData"), Recorded(c.sourceData));
  }
}

TEST_F(SourceRecordRuns, WithoutTheKeyNothingIsRecordedAndTheRunIsTheSame) {
  std::string withKey;
  {
    MachineKeyGuard key(kRecordKey, true);
    if (!key.usable()) GTEST_SKIP() << "the record key belongs to an installation here";
    EXPECT_EQ(Run({"-b", dir / "b", dir / "out/with.ini"}).exitCode, 0);
  }
  MachineKeyGuard key(kRecordKey, false);
  EXPECT_EQ(Run({"-b", dir / "b", dir / "out/without.ini"}).exitCode, 0);
  EXPECT_FALSE(key.KeyExists());
  EXPECT_EQ(ReadFile(dir / "out/without.ini"), ReadFile(dir / "out/with.ini"));
}

}  // namespace
}  // namespace lutorix_test
