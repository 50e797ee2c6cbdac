// --info on the program's files other than calibrations and measurements:
// each is told as what it is, whatever its name, with a sentence on it; and
// the short text of a 7-bit calibration shows the ramp entries it uses.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_test.h"

namespace lutorix_test {
namespace {

namespace fs = std::filesystem;

TEST(InfoKinds, TheProgramsOwnFilesAreToldAsWhatTheyAre) {
  TempFolder dir;
  fs::create_directories(dir / "lot");
  fs::create_directories(dir / "out");
  WriteFile(dir / "lot/panel.csv", SamplePanelCsv());
  WriteFile(dir / "panel.csv", SamplePanelCsv());
  WriteFile(dir / "tolerances.ini",
            "[all]\r\nwhite_delta_e = 2.5\r\n[sRGB Warm]\r\ncontrast = none\r\n");
  WriteFile(dir / "typo.ini", "[all]\r\nwhite_delta_e = 2.5\r\nwhite_dxy = 0.01\r\n");
  ASSERT_EQ(RunLutorix({"-c", "ID", "panel.csv", "out/result"}, dir.path()).exitCode, 0);
  const RunResult report =
      RunLutorix({"--report", "panel.csv", "out/CT.dat", "report.html"}, dir.path());
  const bool reports = report.err.find("not available in this build") == std::string::npos;
  if (reports) {
    ASSERT_EQ(report.exitCode, 0) << report.err;
    // The sample panel may miss the default limits (exit 5): the summary is written either way.
    RunLutorix({"--lot", "lot", "lot-out"}, dir.path());
    ASSERT_TRUE(FileExists(dir / "lot-out/lot.json"));
    // Renamed, they are still what they are.
    fs::copy_file(dir / "lot-out/lot.csv", dir / "renamed.csv");
    fs::copy_file(dir / "lot-out/lot.json", dir / "renamed.txt");
  }
  const struct {
    const char* file;
    const char* kind;
    const char* description;  // part of it
    const char* failedCheck;  // the one check that fails, or ""
  } cases[] = {
      {"lot-out/lot.csv", "lot summary CSV", "one row per panel and profile", ""},
      {"renamed.csv", "lot summary CSV", "written by --lot", ""},
      {"lot-out/lot.json", "lot summary JSON", "the counts, and per panel", ""},
      {"renamed.txt", "lot summary JSON", "written by --lot", ""},
      {"lot-out/lot.html", "lot summary page", "the summary page of a lot", ""},
      {"report.html", "calibration report", "written by --report", ""},
      {"tolerances.ini", "lot tolerances", "the limits of a lot's panels", ""},
      {"typo.ini", "lot tolerances", "--tolerances FILE", "line 3: unknown key: white_dxy"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    if (!FileExists(dir / c.file)) {
      EXPECT_FALSE(reports);
      continue;
    }
    const RunResult json = RunLutorix({"--info", c.file}, dir.path());
    EXPECT_EQ(json.exitCode, 0) << json.err;
    EXPECT_NE(json.out.find(std::string("\"kind\": \"") + c.kind + "\""), std::string::npos)
        << json.out;
    const RunResult text = RunLutorix({"--info", c.file, "--text"}, dir.path());
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find(AsPrinted(std::string("kind: ") + c.kind + "\n")), std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find(c.description), std::string::npos) << text.out;
    const bool fails = *c.failedCheck != '\0';
    EXPECT_NE(text.out.find(fails ? "failed_checks: 1" : "failed_checks: 0"), std::string::npos)
        << text.out;
    if (fails) {
      EXPECT_NE(text.out.find(c.failedCheck), std::string::npos) << text.out;
    }
  }
}

// A 7-bit calibration's ramps end at entry 127; the zeros after it are not
// the ramps' range.
TEST(InfoKinds, TextShowsTheRampEntriesInUse) {
  TempFolder dir;
  fs::create_directories(dir / "seven");
  WriteFile(dir / "panel.csv", SamplePanelCsv());
  ASSERT_EQ(RunLutorix({"-a", "ID", "panel.csv", "seven/result"}, dir.path()).exitCode, 0);
  for (const char* file : {"seven/CT.dat", "seven/gm_1.ini"}) {
    SCOPED_TRACE(file);
    const RunResult text = RunLutorix({"--info", file, "--text"}, dir.path());
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("levels: 7-bit"), std::string::npos) << text.out;
    EXPECT_EQ(text.out.find("red 0..0,"), std::string::npos) << text.out;
    // "Full" steps by 2: entry 127 is 254.
    EXPECT_NE(text.out.find("white native, tone 2.2, red 0..254, green 0..254, blue 0..254"),
              std::string::npos)
        << text.out;
  }
}

}  // namespace
}  // namespace lutorix_test
