// lot.csv and lot.json: rows in the panels' order, failures with their
// reasons, fields that hold commas or quotes, numbers that are not defined;
// an earlier run's summary removed.
#include "lot/lot_summary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "support/run_program.h"

namespace lutorix {
namespace {

LotSummary TwoPanels() {
  LotSummary s;
  LotPanel good;
  good.name = "p, \"one\"";
  good.id = good.name;
  good.shown = "p, \"one\".csv";
  LotPanel broken;
  broken.name = "p2";
  broken.id = "LTX\\2";
  broken.shown = "p2/LCD_B.dat";
  s.panels = {good, broken};
  PanelResult calibrated;
  calibrated.calibrated = true;
  calibrated.native.white = {0.3101, 0.3302};
  calibrated.native.whiteY = 250;
  calibrated.native.contrast = INFINITY;
  ProfileMetrics m;
  m.profile = "sRGB (Default)";
  m.whiteDeltaE = 0.1234;
  m.whiteDeltaXy = 0.0061;
  m.meanGreyDeltaE = 0.5;
  m.maxGreyDeltaE = 1.25;
  m.gammaAt50 = std::nan("");
  m.targetGamma = 2.2;
  m.contrast = INFINITY;
  m.likelyWhiteDeltaE = {0.05, 0.4};
  m.aimedMeanGreyDeltaE = 0.25;
  calibrated.profiles = {m};
  calibrated.files = {{FileRole::kInput, "p, \"one\".csv", std::string(64, 'a')}};
  PanelResult failed;
  failed.failure = "incomplete measurement file: row count 3 (15 needed): in/p2/LCD_B.dat";
  s.results = {calibrated, failed};
  return s;
}

// The run as lot.csv's last columns give it (TwoPanelsRun).
#define RUN                                                                        \
  ",2,lutorix 0.1.0,2027-01-02T18:58:16Z,2027-01-02T18:58:17Z,\"lutorix --lot in " \
  "out --station \"\"line 1, bay 2.ini\"\"\",line 1,colorimeter 7,\"Ana, night\""

LotSummary TwoPanelsRun() {
  LotSummary s = TwoPanels();
  s.run.program = "lutorix 0.1.0";
  s.run.started = "2027-01-02T18:58:16Z";
  s.run.finished = "2027-01-02T18:58:17Z";
  s.run.commandLine = "lutorix --lot in out --station \"line 1, bay 2.ini\"";
  s.run.station = {"line 1", "colorimeter 7", "Ana, night"};
  Failure failure;
  EXPECT_TRUE(s.tolerances.Parse(failure, "[sRGB (Default)]\nwhite_delta_e = 4\n")) << failure.what;
  return s;
}

TEST(LotSummary, CsvRowPerProfileAndOneForAPanelNotCalibrated) {
  EXPECT_EQ(ComposeLotCsv(TwoPanelsRun()),
            "\xEF\xBB\xBF"
            "panel,source,profile,verdict,white_delta_e2000,white_delta_xy,mean_grey_delta_e2000,"
            "max_grey_delta_e2000,gamma_50,contrast,aimed_white_delta_e2000,"
            "aimed_mean_grey_delta_e2000,basis,reason,limits,schema_version,program,started,"
            "finished,command_line,station,instrument,operator\n"
            // The panel's own colours with its limits, then its profiles;
            // each row ends with the run.
            "\"p, \"\"one\"\"\",\"p, \"\"one\"\".csv\",,pass,,,,,,,,,,,"
            "white_luminance=100; black=1; contrast=300; native_white_x=0.3127; "
            "native_white_y=0.329; native_white_radius=0.04; srgb_coverage=none; "
            "dci_p3_coverage=none" RUN
            "\n"
            "\"p, \"\"one\"\"\",\"p, \"\"one\"\".csv\",sRGB (Default),fail,0.123,0.00610,0.500,"
            "1.250,,,,0.250,predicted,white \xCE\x94xy 0.0061 > 0.0050; gamma at 50 % not "
            "defined,white_delta_e=4; white_delta_xy=0.005; mean_grey_delta_e=5; "
            "max_grey_delta_e=6.5; gamma_50=0.2; contrast=300" RUN
            "\n"
            "p2,p2/LCD_B.dat,,error,,,,,,,,,,"
            "incomplete measurement file: row count 3 (15 needed): in/p2/LCD_B.dat," RUN "\n");
}

TEST(LotSummary, JsonCountsNativeColoursAndEscapes) {
  const std::string json = ComposeLotJson(TwoPanels());
  EXPECT_EQ(json.rfind("{\n  \"schema_version\": 2,\n", 0), 0u);
  EXPECT_NE(json.find("\"panels\": 2,\n  \"pass\": 0,\n  \"retest\": 0,\n  \"fail\": 1,\n"
                      "  \"error\": 1,"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("{\"panel\": \"p, \\\"one\\\"\", \"identifier\": \"p, \\\"one\\\"\""),
            std::string::npos) << json;
  EXPECT_NE(json.find("\"identifier\": \"LTX\\\\2\""), std::string::npos);
  EXPECT_NE(json.find("\"white\": [0.31010, 0.33020]"), std::string::npos);
  EXPECT_NE(json.find("\"native_verdict\": \"pass\", \"native_reason\": \"\""), std::string::npos);
  EXPECT_NE(json.find("\"gamma_50\": null, \"contrast\": null, \"aimed_white_delta_e2000\": null, "
                      "\"aimed_mean_grey_delta_e2000\": 0.250, \"white_delta_e2000_likely\": "
                      "[0.050, 0.400], \"mean_grey_delta_e2000_likely\": null"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"files\": [{\"role\": \"input\", \"path\": \"p, \\\"one\\\".csv\", "
                      "\"sha256\": \"" +
                      std::string(64, 'a') + "\"}]"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"verdict\": \"error\", \"reason\": \"incomplete measurement file"),
            std::string::npos);
  // The limits in force, the panel's among them.
  EXPECT_NE(json.find("\"panel\": {\"white_luminance\": 100, \"black\": 1, \"contrast\": 300, "
                      "\"native_white_x\": 0.3127, \"native_white_y\": 0.329, "
                      "\"native_white_radius\": 0.04, \"srgb_coverage\": null, "
                      "\"dci_p3_coverage\": null}"),
            std::string::npos)
      << json;
}

// A panel to retest is counted apart, listed among the failing ones with the
// range that holds its limit, and is no pass.
TEST(LotSummary, RetestIsCountedAndListedApart) {
  LotSummary s = TwoPanels();
  ProfileMetrics& m = s.results[0].profiles[0];
  m.whiteDeltaXy = 0.001;
  m.gammaAt50 = 2.2;
  m.likelyWhiteDeltaE = {4.8, 5.3};
  m.whiteDeltaE = 4.9;
  EXPECT_NE(ComposeLotCsv(s).find(",sRGB (Default),retest,"), std::string::npos);
  EXPECT_NE(ComposeLotJson(s).find("\"pass\": 0,\n  \"retest\": 1,\n  \"fail\": 0,"),
            std::string::npos);
  const std::string page = ComposeLotPage(s);
  EXPECT_NE(page.find("1 to retest"), std::string::npos);
  EXPECT_NE(page.find("sRGB (Default): white \xCE\x94"
                      "E2000 4.90 (likely 4.80 to 5.30) may "
                      "exceed 5.00"),
            std::string::npos);
}

TEST(LotSummary, PageCountsAndNamesTheFailures) {
  const std::string page = ComposeLotPage(TwoPanels());
  EXPECT_NE(page.find("2 panels: <strong class=\"ok\">0 pass</strong>"), std::string::npos);
  EXPECT_NE(page.find("<td class=\"text\">p, &quot;one&quot;</td>"), std::string::npos);
  EXPECT_NE(page.find("incomplete measurement file"), std::string::npos);
  EXPECT_EQ(page.find("<script"), std::string::npos);
  // The failing panels come before the plots; no reports, no links.
  EXPECT_LT(page.find("id=\"failures\""), page.find("id=\"whites\""));
  EXPECT_EQ(page.find("report.html"), std::string::npos);
}

TEST(LotSummary, PageLinksEachCalibratedPanelToItsReport) {
  LotSummary s = TwoPanels();
  s.reports = true;
  s.panels[0].name = "p 1#%\xC3\xA9";  // a space, '#', '%' and a non-ASCII letter
  s.results[0].profiles[0].whiteDeltaXy = 0.001;
  s.results[0].profiles[0].gammaAt50 = 2.2;  // passes
  const std::string page = ComposeLotPage(s);
  EXPECT_NE(page.find("<a href=\"p%201%23%25%C3%A9/report.html\">report</a>"), std::string::npos);
  EXPECT_NE(page.find("id=\"passing\""), std::string::npos);
  // The panel that was not calibrated has no report.
  EXPECT_EQ(page.find("p2/report.html"), std::string::npos);
}

// The summary goes from its last file to its first, so that what is left
// when one cannot be removed is the first ones, whole; nothing else goes.
TEST(RemoveLotSummary, LastFileFirstAndNothingButTheSummary) {
  namespace fs = std::filesystem;
  lutorix_test::TempFolder dir;
  const auto entries = [&dir] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  };
  Failure failed;
  ASSERT_TRUE(RemoveLotSummary(failed, dir.path()));  // none there
  fs::create_directory(dir / "p1");
  for (const char* name : {"lot.csv", "lot.json", "lot.html", "lot.json.lutorix-12-3.tmp",
                           "lot.csv.old", "notes.txt", "p1/CT.dat"}) {
    lutorix_test::WriteFile(dir / name, "x");
  }
  ASSERT_TRUE(RemoveLotSummary(failed, dir.path()));
  EXPECT_EQ(entries(), (std::vector<std::string>{"lot.csv.old", "notes.txt", "p1"}));

  lutorix_test::WriteFile(dir / "lot.csv", "x");
  fs::create_directory(dir / "lot.json");  // a folder is not removed
  lutorix_test::WriteFile(dir / "lot.html", "x");
  EXPECT_FALSE(RemoveLotSummary(failed, dir.path()));
  EXPECT_EQ(failed.subject, JoinPath(dir.path(), "lot.json"));
  EXPECT_EQ(entries(),
            (std::vector<std::string>{"lot.csv", "lot.csv.old", "lot.json", "notes.txt", "p1"}));
}

TEST(LotNumber, FixedDecimalsNoNegativeZeroEmptyWhenNotFinite) {
  EXPECT_EQ(LotNumber(0.00049, 3), "0.000");
  EXPECT_EQ(LotNumber(-0.0001, 3), "0.000");
  EXPECT_EQ(LotNumber(-1.5, 1), "-1.5");
  EXPECT_EQ(LotNumber(INFINITY, 1), "");
  EXPECT_EQ(LotNumber(std::nan(""), 1), "");
}

}  // namespace
}  // namespace lutorix
