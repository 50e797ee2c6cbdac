// Panels that are unusual but valid (tests/data/unusual): every mode that
// judges measurements takes them, as it takes any other panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>

#include "cli/cli_test.h"

namespace lutorix_test {
namespace {

namespace fs = std::filesystem;

const char* const kUnusualPanels[] = {
    "thin-gamut.csv",    "black-0002.csv",       "dark-first-levels.csv", "drifting-primaries.csv",
    "noisy.csv",         "wide-dim.csv",         "p3-red-x-0.004.csv",    "p3-red-x-0.012.csv",
    "p3-red-x-0.03.csv", "red-beyond-0.012.csv", "red-beyond-0.03.csv"};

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

// A test name from a file name: letters and digits, "_" for the rest.
std::string TestName(const std::string& file) {
  std::string name = file.substr(0, file.rfind('.'));
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

// One panel a test, so that each has the time a slow build needs.
class EveryModeTakesThem : public ::testing::TestWithParam<const char*> {};

TEST_P(EveryModeTakesThem, AsAnyOther) {
  const char* name = GetParam();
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

INSTANTIATE_TEST_SUITE_P(UnusualPanels, EveryModeTakesThem, ::testing::ValuesIn(kUnusualPanels),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                           return TestName(p.param);
                         });

// Red readings beyond the chromaticity diagram's edge by an instrument's
// inaccuracy: the modes above take them, and every place that describes the
// readings names those accepted only for it. The exports and the lot take
// them too.
struct EdgeCase {
  const char* panel;
  std::size_t notes;      // readings named (beyond the edge by more than noise)
  const char* firstNote;  // (part of) the first, for the CSV and for a DAT
  const char* firstDatNote;
  int lotExit;
};
const EdgeCase kEdgeCases[] = {
    // x 0.004 too high keeps every reading within its noise margin.
    {"p3-red-x-0.004.csv", 0, "", "", 0},
    {"p3-red-x-0.012.csv", 4,
     "red level 12 (row 28): x 0.687, y 0.3203, beyond the diagram's "
     "edge by 0.007: instrument accuracy on saturated colours",
     "red level 12: x 0.687, y 0.3203, beyond the diagram's edge by 0.007", 0},
    // Red read 0.03 off while grey is not: the channels add up to a white
    // 0.008 off the measured one, and the predicted whites miss the lot's
    // limits (calibrated, verdict fail).
    {"p3-red-x-0.03.csv", 8, "red level 8 (row 24): x 0.7, y 0.3189, beyond the diagram's edge",
     "red level 8: x 0.7, y 0.3189", 5},
    {"red-beyond-0.012.csv", 4, "red level 12 (row 28): x 0.686, y 0.3209, beyond",
     "red level 12:", 0},
    {"red-beyond-0.03.csv", 8, "red level 8 (row 24): x 0.7001, y 0.3187, beyond",
     "red level 8:", 0},
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.panel; }

class BeyondTheDiagramsEdge : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(BeyondTheDiagramsEdge, ReadingsAreTakenAndNamed) {
  const EdgeCase& c = GetParam();
  TempFolder dir;
  fs::create_directories(dir / "lot");
  fs::create_directories(dir / "out");
  fs::create_directories(dir / "dat");
  WriteFile(dir / "panel.csv", UnusualPanel(c.panel));
  WriteFile(dir / "lot/panel.csv", UnusualPanel(c.panel));
  ASSERT_EQ(RunLutorix({"-c", "ID", "panel.csv", "out/result"}, dir.path()).exitCode, 0);
  ASSERT_EQ(RunLutorix({"-w", "ID", "panel.csv", "dat/LCD_B.dat"}, dir.path()).exitCode, 0);

  const RunResult info = RunLutorix({"--info", "panel.csv"}, dir.path());
  EXPECT_TRUE(CheckPassed(info.out, "measured values")) << info.out;
  EXPECT_EQ(Count(info.out, "beyond the diagram's edge"), c.notes) << info.out;
  EXPECT_NE(info.out.find(c.firstNote), std::string::npos) << info.out;
  const RunResult text = RunLutorix({"--info", "panel.csv", "--text"}, dir.path());
  EXPECT_EQ(Count(text.out, "  note: red level"), c.notes) << text.out;
  EXPECT_NE(text.out.find("check measured values: ok"), std::string::npos) << text.out;
  const RunResult dat = RunLutorix({"--info", "dat/LCD_B.dat"}, dir.path());
  EXPECT_NE(dat.out.find(c.firstDatNote), std::string::npos) << dat.out;
  EXPECT_EQ(Count(dat.out, "beyond the diagram's edge"), c.notes) << dat.out;
  const RunResult calibration = RunLutorix({"--info", "out/CT.dat"}, dir.path());
  EXPECT_TRUE(CheckPassed(calibration.out, "native gamut")) << calibration.out;

  const RunResult icc = RunLutorix(
      {"--export-icc", "out/CT.dat", "sRGB (Default)", "panel.csv", "panel.icc"}, dir.path());
  if (icc.err.find("not available in this build") == std::string::npos) {
    EXPECT_EQ(icc.exitCode, 0) << icc.err;
  }
  const RunResult report =
      RunLutorix({"--report", "panel.csv", "out/CT.dat", "report.html"}, dir.path());
  if (report.err.find("not available in this build") != std::string::npos) return;
  EXPECT_EQ(report.exitCode, 0) << report.err;
  const std::string page = ReadFile(dir / "report.html");
  EXPECT_EQ(Count(page, "beyond the diagram&#39;s edge"), c.notes);

  const RunResult lot = RunLutorix({"--lot", "lot", "lot-out"}, dir.path());
  EXPECT_EQ(lot.exitCode, c.lotExit) << lot.err;
  const std::string json = ReadFile(dir / "lot-out/lot.json");
  EXPECT_EQ(json.find("\"verdict\": \"error\""), std::string::npos) << json;
  EXPECT_EQ(Count(json, "beyond the diagram's edge"), c.notes) << json;
  EXPECT_EQ(Count(ReadFile(dir / "lot-out/lot.html"), "beyond the diagram&#39;s edge"), c.notes);
}

INSTANTIATE_TEST_SUITE_P(UnusualPanels, BeyondTheDiagramsEdge, ::testing::ValuesIn(kEdgeCases),
                         [](const ::testing::TestParamInfo<EdgeCase>& p) {
                           return TestName(p.param.panel);
                         });

// What the allowance does not cover is still refused: a reading far off the
// diagram, a y below 0, blocks out of order.
TEST(UnusualPanels, ReadingsFarBeyondTheDiagramAreStillRefused) {
  struct Case {
    const char* what;
    int row;        // 1..61, the row changed; 0 for the swap
    const char* x;  // its new x and y
    const char* y;
    const char* error;  // the message's gist
  };
  const Case cases[] = {
      {"red x 1.5", 31, "1.5", "0.3197",
       "red level 15 (row 31): x 1.5, y 0.3197 lies outside the "
       "chromaticity diagram"},
      {"red 0.041 beyond the edge", 31, "0.7213", "0.3197", "red level 15 (row 31): x 0.7213"},
      {"red y -0.1", 31, "0.68", "-0.1", "red level 15 (row 31): y -0.1 is not above 0"},
      {"red and green swapped", 0, "", "", "do not stand counter-clockwise"},
  };
  const std::string panel = UnusualPanel("p3-red-x-0.03.csv");
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < panel.size();) {
    const std::size_t end = panel.find("\r\n", at);
    lines.push_back(panel.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(lines.size(), 61u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> spoilt = lines;
    if (c.row == 0) {
      std::swap_ranges(spoilt.begin() + 16, spoilt.begin() + 31, spoilt.begin() + 31);
    } else {
      std::string& line = spoilt[static_cast<std::size_t>(c.row - 1)];
      const std::size_t third = line.find(',', line.find(',', line.find(',') + 1) + 1);
      const std::size_t y = line.find(',', third + 1);
      line = line.substr(0, third + 1) + c.x + "," + c.y + line.substr(line.find(',', y + 1));
    }
    std::string text;
    for (const std::string& line : spoilt) text += line + "\r\n";
    TempFolder dir;
    WriteFile(dir / "panel.csv", text);
    const RunResult r = RunLutorix({"-f", "panel.csv"}, dir.path());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    EXPECT_TRUE(IsOneErrorLine(r.err)) << r.err;
  }
}

}  // namespace
}  // namespace lutorix_test
