// Panels that are unusual but valid (tests/data/unusual): every mode that
// judges measurements takes them, as it takes any other panel.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_test.h"

namespace lutorix_test {
namespace {

namespace fs = std::filesystem;

const char* const kUnusualPanels[] = {
    "thin-gamut.csv",         "black-0002.csv", "dark-first-levels.csv",
    "drifting-primaries.csv", "noisy.csv",      "wide-dim.csv"};

std::string UnusualPanel(const std::string& name) {
  return ReadFile(std::string(LUTORIX_TEST_DATA) + "/unusual/" + name);
}

// True when --info's check `name` passed.
bool CheckPassed(const std::string& json, const std::string& name) {
  const std::size_t at = json.find("\"check\": \"" + name + "\"");
  if (at == std::string::npos) return false;
  const std::size_t ok = json.find("\"ok\": ", at);
  return ok != std::string::npos && json.compare(ok + 6, 4, "true") == 0;
}

TEST(UnusualPanels, EveryModeTakesThem) {
  for (const char* name : kUnusualPanels) {
    SCOPED_TRACE(name);
    TempFolder dir;
    const std::string panel = UnusualPanel(name);
    ASSERT_FALSE(panel.empty());
    for (const char* folder :
         {"corrected", "out", "seven", "dat", "bin", "from-dat", "from-bin", "refined"}) {
      fs::create_directories(dir / folder);
    }
    WriteFile(dir / "panel.csv", panel);
    WriteFile(dir / "corrected/panel.csv", panel);
    WriteFile(dir / "corrected/lxCorrections.csv", SampleCorrectionsCsv());
    const std::vector<std::vector<std::string>> runs = {
        {"-f", "panel.csv"},
        {"-f", "corrected/panel.csv"},
        {"-x", "ID", "panel.csv", "out/result"},
        {"-c", "ID", "corrected/panel.csv", "out/result"},
        {"-a", "ID", "panel.csv", "seven/result"},
        {"-w", "ID", "corrected/panel.csv", "dat/LCD_B.dat"},
        {"-b", "dat", "from-dat/gm_1.ini"},
        {"-d", "dat", "from-dat/result"},
        {"-v", "dat/LCD_B.dat", "from-dat/result"},
        {"-u", "ID", "corrected/panel.csv", "bin/native.bin"},
        {"-z", "bin", "from-bin/result"},
    };
    for (const std::vector<std::string>& args : runs) {
      const RunResult r = RunLutorix(args, dir.path());
      EXPECT_EQ(r.exitCode, 0) << args[0] << " " << args[1] << ": " << r.err;
    }
    const RunResult refined =
        RunLutorix({"--refine", "ID", "corrected/panel.csv", "refined/out"}, dir.path());
    EXPECT_EQ(refined.exitCode, 0) << refined.err;
    const RunResult report =
        RunLutorix({"--report", "panel.csv", "out/CT.dat", "report.html"}, dir.path());
    if (report.err.find("not available in this build") == std::string::npos) {
      EXPECT_EQ(report.exitCode, 0) << report.err;
    }
    for (const char* file : {"panel.csv", "dat/LCD_B.dat", "bin/native.bin"}) {
      const RunResult info = RunLutorix({"--info", file}, dir.path());
      ASSERT_EQ(info.exitCode, 0) << info.err;
      EXPECT_TRUE(CheckPassed(info.out, "measured values")) << file << "\n" << info.out;
    }
  }
}

}  // namespace
}  // namespace lutorix_test
