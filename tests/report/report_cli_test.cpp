// --report run as a user runs it: the built program in a folder of files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "report/report.h"
#include "report_test_support.h"
#include "support/run_program.h"

namespace lutorix_test {
namespace {

const std::string kExamplePanel = std::string(LUTORIX_TEST_DATA) + "/../../examples/panel.csv";
const std::string kExampleCorrections =
    std::string(LUTORIX_TEST_DATA) + "/../../examples/lxCorrections.csv";

RunResult RunLutorix(const std::vector<std::string>& args, const std::string& folder) {
  return RunProgram(LUTORIX_EXE, args, folder);
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// One line on standard error, "lutorix: error: <what>: <subject>".
void ExpectErrorLine(const RunResult& r, const std::string& what) {
  EXPECT_EQ(r.err.rfind("lutorix: error: " + what, 0), 0u) << r.err;
  EXPECT_EQ(Count(r.err, "\n"), 1) << r.err;
  EXPECT_TRUE(r.out.empty()) << r.out;
}

// The example panel's measurements and its calibration, made by the program.
class ReportCli : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(folder_ / "panel.csv", ReadFile(kExamplePanel));
    ASSERT_EQ(RunLutorix({"-c", "LTX0001", "panel.csv", "result"}, folder_.path()).exitCode, 0);
    ASSERT_EQ(RunLutorix({"-w", "LTX0001", "panel.csv", "LCD_B.dat"}, folder_.path()).exitCode, 0);
  }
  TempFolder folder_;
};

TEST_F(ReportCli, WritesOnePageWithASectionPerProfile) {
  if (!lutorix::ReportAvailable()) GTEST_SKIP() << "no report in this build";
  const char* const sources[][2] = {
      {"panel.csv", "CT.dat"}, {"panel.csv", "gm_1.ini"}, {"LCD_B.dat", "CT.dat"}};
  for (const auto& source : sources) {
    const RunResult r =
        RunLutorix({"--report", source[0], source[1], "report.html"}, folder_.path());
    ASSERT_EQ(r.exitCode, 0) << source[0] << " " << source[1] << ": " << r.err;
    EXPECT_TRUE(r.out.empty() && r.err.empty()) << r.out << r.err;
    const std::string page = ReadFile(folder_ / "report.html");
    EXPECT_EQ(page.rfind("<!DOCTYPE html>\r\n", 0), 0u);
    EXPECT_EQ(Count(page, "\n"), Count(page, "\r\n"));  // CR LF throughout
    EXPECT_EQ(Count(page, "<section class=\"profile\""), 8);
    // Every profile section holds its six plots; the panel has three.
    EXPECT_EQ(Count(page, "<svg"), 8 * 6 + 3);
    for (const char* name : {"sRGB (Default)", "Rec.709", "Full", "sRGB 4400k"}) {
      EXPECT_NE(page.find("<h2>" + std::string(name) + "</h2>"), std::string::npos) << name;
    }
    // The whites' diagram names a target by the profiles that aim at it.
    EXPECT_NE(page.find(">sRGB (Default), Rec.709 (6502 K)</text>"), std::string::npos);
    // Self-contained: nothing to fetch, nothing to run.
    for (const char* outside : {"http:", "https:", "<script", "<link", "<img", "src=", "@import"}) {
      EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    }
  }
}

TEST_F(ReportCli, ShowsASecondCalibrationBesideTheFirst) {
  if (!lutorix::ReportAvailable()) GTEST_SKIP() << "no report in this build";
  std::filesystem::create_directory(folder_ / "refined");
  ASSERT_EQ(
      RunLutorix({"--refine", "LTX0001", "panel.csv", "refined/out"}, folder_.path()).exitCode, 0);
  const RunResult r = RunLutorix(
      {"--report", "panel.csv", "CT.dat", "refined/CT.dat", "report.html"}, folder_.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string page = ReadFile(folder_ / "report.html");
  EXPECT_NE(page.find("Compared with: <code>refined/CT.dat</code>"), std::string::npos);
  EXPECT_EQ(Count(page, "<section id=\"comparison\">"), 1);
  // A plot per profile beside the first calibration's own sections.
  EXPECT_EQ(Count(page, "<svg"), 8 * 6 + 3 + 8);
  EXPECT_EQ(Count(page, "<section class=\"profile\""), 8);
  // Without a second calibration there is no comparison.
  ASSERT_EQ(RunLutorix({"--report", "panel.csv", "CT.dat", "single.html"}, folder_.path()).exitCode,
            0);
  EXPECT_EQ(ReadFile(folder_ / "single.html").find("id=\"comparison\""), std::string::npos);
}

TEST_F(ReportCli, SaysWhatTheLevelCorrectionsBesideTheMeasurementsDo) {
  // With the example's corrections beside the measurements, the refined
  // calibration's white misses by what they change; taken out, the refined
  // white is met. Without them there is nothing to tell.
  if (!lutorix::ReportAvailable()) GTEST_SKIP() << "no report in this build";
  WriteFile(folder_ / "lxCorrections.csv", ReadFile(kExampleCorrections));
  std::filesystem::create_directory(folder_ / "refined");
  ASSERT_EQ(
      RunLutorix({"--refine", "LTX0001", "panel.csv", "refined/out"}, folder_.path()).exitCode, 0);
  ASSERT_EQ(RunLutorix({"--report", "panel.csv", "refined/CT.dat", "report.html"}, folder_.path())
                .exitCode,
            0);
  const std::string page = ReadFile(folder_ / "report.html");
  const std::size_t section = page.find("<section id=\"corrections\">");
  ASSERT_NE(section, std::string::npos);
  const std::size_t row = page.find("<tr><td class=\"text\">sRGB (Default)</td>", section);
  ASSERT_NE(row, std::string::npos);
  EXPECT_EQ(page.substr(row, page.find("</tr>", row) - row),
            "<tr><td class=\"text\">sRGB (Default)</td><td>+0.2&nbsp;%, -0.8&nbsp;%, "
            "+0.4&nbsp;%</td><td>2.13</td><td>0.00</td><td>2.13</td><td>0.50</td><td>0.00</td>");
  // The page says so at its top, and warns of the white they move away.
  const std::string kApplied = "Level corrections: <strong>applied</strong>";
  const std::string kMiss = "The predicted white misses its target by 2.13 \xCE\x94" "E2000";
  EXPECT_NE(page.find(kApplied), std::string::npos);
  EXPECT_NE(page.find(kMiss), std::string::npos);
  // What the readings' noise leaves open: a range about the predicted white.
  const std::size_t noise = page.find("<section id=\"noise\">");
  ASSERT_NE(noise, std::string::npos);
  const std::string kLikely = "<tr><td class=\"text\">sRGB (Default)</td><td>2.13</td><td>";
  const std::size_t likely = page.find(kLikely, noise);
  ASSERT_NE(likely, std::string::npos);
  double low = 0, high = 0;
  ASSERT_EQ(std::sscanf(page.c_str() + likely + kLikely.size(), "%lf&ndash;%lf", &low, &high), 2);
  EXPECT_LT(low, 2.13);
  EXPECT_GT(high, 2.13);
  std::filesystem::remove(folder_ / "lxCorrections.csv");
  ASSERT_EQ(RunLutorix({"--report", "panel.csv", "refined/CT.dat", "plain.html"}, folder_.path())
                .exitCode,
            0);
  const std::string plain = ReadFile(folder_ / "plain.html");
  EXPECT_EQ(plain.find("id=\"corrections\""), std::string::npos);
  EXPECT_NE(plain.find("Level corrections: <strong>none</strong>"), std::string::npos);
}

// A binary source's correction file of 15 values a row (540 bytes; 270 as a
// half adj.bin) selects the basic computation where a mode computes by mode
// (-d), yet its values act on the ramps of either computation: the page
// tells them applied, as for the 16-value form.
TEST(ReportCliCorrections, FifteenValueFormsOfABinarySourceAreApplied) {
  if (!lutorix::ReportAvailable()) GTEST_SKIP() << "no report in this build";
  const struct {
    const char* write;  // the mode that writes the source and its companion
    const char* source;
    const char* companion;
    std::size_t rows;     // rows the 15-value form keeps
    const char* compute;  // the mode that computes from the source
  } cases[] = {
      {"-w", "LCD_B.dat", "LCD_C.dat", 18, "-d"},
      {"-w", "LCD_B.dat", "LCD_C.dat", 18, "-v"},
      {"-u", "native.bin", "adj.bin", 18, "-z"},
      {"-u", "native.bin", "adj.bin", 9, "-z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.compute) + " " + c.companion + " of " + std::to_string(c.rows) +
                 " rows");
    TempFolder dir;
    WriteFile(dir / "panel.csv", ReadFile(kExamplePanel));
    WriteFile(dir / "lxCorrections.csv", ReadFile(kExampleCorrections));
    ASSERT_EQ(RunLutorix({c.write, "LTX0001", "panel.csv", c.source}, dir.path()).exitCode, 0);
    const std::string whole = ReadFile(dir / c.companion);
    ASSERT_EQ(whole.size(), 576u);
    std::string cut;
    for (std::size_t row = 0; row < c.rows; ++row) cut += whole.substr(32 * row, 30);
    std::filesystem::remove(dir / c.companion);
    for (const char* folder : {"none", "cut"}) std::filesystem::create_directory(dir / folder);
    ASSERT_EQ(RunLutorix({c.compute, c.source, "none/CT.dat"}, dir.path()).exitCode, 0);
    WriteFile(dir / c.companion, cut);
    ASSERT_EQ(RunLutorix({c.compute, c.source, "cut/CT.dat"}, dir.path()).exitCode, 0);
    // The calibration carries the corrections ...
    EXPECT_NE(ReadFile(dir / "cut/CT.dat"), ReadFile(dir / "none/CT.dat"));
    // ... and the page made from the same source says so.
    const RunResult r = RunLutorix({"--report", c.source, "cut/CT.dat", "report.html"}, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string page = ReadFile(dir / "report.html");
    EXPECT_NE(page.find("Level corrections: <strong>applied</strong>"), std::string::npos);
    EXPECT_NE(page.find("<section id=\"corrections\">"), std::string::npos);
  }
}

TEST_F(ReportCli, TakesASevenBitCalibration) {
  if (!lutorix::ReportAvailable()) GTEST_SKIP() << "no report in this build";
  std::filesystem::create_directory(folder_ / "a");
  ASSERT_EQ(RunLutorix({"-a", "LTX0001", "panel.csv", "a/result"}, folder_.path()).exitCode, 0);
  const RunResult r = RunLutorix({"--report", "panel.csv", "a/CT.dat", "a.html"}, folder_.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.out.empty() && r.err.empty()) << r.out << r.err;
  EXPECT_EQ(ReadFile(folder_ / "a.html").rfind("<!DOCTYPE html>\r\n", 0), 0u);
}

TEST_F(ReportCli, FailsWithOneLineAndLeavesTheOutputAlone) {
  WriteFile(folder_ / "dark.csv", MeasurementCsv([] {
              SyntheticPanel dark;
              dark.peak = {0, 0, 0};
              return dark;
            }()));
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* what;
    bool needsReport;  // decided only where the report is available
  };
  const std::vector<Case> cases = {
      {{"--report"}, 2, "--report needs three or four paths", false},
      {{"--report", "panel.csv", "CT.dat"}, 2, "--report needs three or four paths", false},
      {{"--report", "none.csv", "CT.dat", "report.html"}, 2, "measurement file not found", true},
      {{"--report", "CT.dat", "CT.dat", "report.html"}, 2, "measurement file expected", true},
      {{"--report", "panel.csv", "none.ini", "report.html"}, 2, "calibration file not found", true},
      {{"--report", "panel.csv", "CT.dat", "none.dat", "report.html"},
       2,
       "calibration file not found",
       true},
      {{"--report", "panel.csv", "panel.csv", "report.html"}, 2, "", true},  // not a CT.dat
      {{"--report", "dark.csv", "CT.dat", "report.html"},
       2,
       "implausible measurement, grey level 15 (row 16): the panel gives no light above its black",
       true},
      {{"--report", "panel.csv", "CT.dat", "none/report.html"}, 4, "cannot write the report", true},
  };
  const bool available = lutorix::ReportAvailable();
  for (const Case& c : cases) {
    WriteFile(folder_ / "report.html", "earlier report");
    const RunResult r = RunLutorix(c.args, folder_.path());
    const bool decided = available || !c.needsReport;
    EXPECT_EQ(r.exitCode, decided ? c.exitCode : 2) << c.args.back();
    ExpectErrorLine(r, decided ? c.what : "HTML report not available in this build");
    EXPECT_EQ(ReadFile(folder_ / "report.html"), "earlier report") << c.args.back();
  }
}

TEST(ReportHelp, HelpAndVersionStillHold) {
  TempFolder folder;
  const RunResult help = RunProgram(LUTORIX_EXE, {"--help"}, folder.path());
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--report MEASUREMENTS CALIBRATION [CALIBRATION2] OUT.html"),
            std::string::npos);
  const RunResult version = RunProgram(LUTORIX_EXE, {"--version"}, folder.path());
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("lutorix ", 0), 0u);
}

}  // namespace
}  // namespace lutorix_test
