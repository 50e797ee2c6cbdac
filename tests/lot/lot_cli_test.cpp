// --lot as a user runs it: exit codes, the tolerances file, the reports.
// (tests/cli/lot_acceptance.py checks a large lot panel by panel.)
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <nlohmann/json.hpp>

#include "cli/cli_test.h"
#include "cli/simulated_verification.h"
#include "report/colour_metrics.h"

namespace lutorix_test {
namespace {

namespace fs = std::filesystem;

class Lot : public ::testing::Test {
 protected:
  // The example panel, which passes the default tolerances, twice: a CSV in
  // the lot folder and one in a subfolder.
  void SetUp() override {
    const std::string panel = ReadFile(LUTORIX_TEST_DATA "/../../examples/panel.csv");
    ASSERT_FALSE(panel.empty());
    fs::create_directory(dir / "in");
    WriteFile(dir / "in/b.csv", panel);
    fs::create_directory(dir / "in/a");
    WriteFile(dir / "in/a/m.csv", panel);
  }
  RunResult Run(std::vector<std::string> args) {
    args.insert(args.begin(), "--lot");
    return RunLutorix(args, dir.path());
  }
  TempFolder dir;
};

TEST_F(Lot, PassingLotIsQuietAndWritesTheSingleCommandsFiles) {
  const RunResult r = Run({"in", "out", "--jobs", "2"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");  // no progress line: standard error is no terminal here
  const std::string csv = ReadFile(dir / "out/lot.csv");
  EXPECT_TRUE(AllLinesEndInCrLf(csv));
  EXPECT_EQ(CountCrLfLines(csv), 1 + 2 * (1 + 8));  // per panel its own row, then its profiles'
  EXPECT_NE(csv.find("\r\na,a/m.csv,sRGB (Default),pass,"), std::string::npos) << csv;
  EXPECT_LT(csv.find("\r\na,"), csv.find("\r\nb,b.csv,"));
  ASSERT_EQ(RunLutorix({"-c", "b", "in/b.csv", "single/result"}, dir.path()).exitCode, 4);
  fs::create_directory(dir / "single");
  ASSERT_EQ(RunLutorix({"-c", "b", "in/b.csv", "single/result"}, dir.path()).exitCode, 0);
  EXPECT_EQ(ReadFile(dir / "out/b/CT.dat"), ReadFile(dir / "single/CT.dat"));
  EXPECT_EQ(ReadFile(dir / "out/b/gm_1.ini"), ReadFile(dir / "single/gm_1.ini"));
  EXPECT_FALSE(FileExists(dir / "out/b/report.html"));
  EXPECT_TRUE(AllLinesEndInCrLf(ReadFile(dir / "out/lot.json")));
  EXPECT_TRUE(AllLinesEndInCrLf(ReadFile(dir / "out/lot.html")));
}

TEST_F(Lot, ReportsAreTheReportOfTheCalibrationWritten) {
  ASSERT_EQ(Run({"--reports", "in", "out"}).exitCode, 0);
  // The page names its files as the lot spells them, joined with the
  // system's separator.
  const std::string sep(1, fs::path::preferred_separator);
  ASSERT_EQ(RunLutorix({"--report", "in" + sep + "b.csv", "out" + sep + "b" + sep + "CT.dat",
                        "b.html"},
                       dir.path())
                .exitCode,
            0);
  EXPECT_EQ(ReadFile(dir / "out/b/report.html"), ReadFile(dir / "b.html"));
}

std::vector<std::string> JournalLines(const std::string& path);

// lot.csv without its rows' run columns: the command line and the times
// differ from run to run of the same lot.
std::string WithoutRunColumns(const std::string& csv) {
  constexpr int kRunColumns = 8;  // schema_version .. operator, the last ones
  std::string kept;
  std::size_t at = 0;
  while (at < csv.size()) {
    std::size_t end = csv.find("\r\n", at);
    if (end == std::string::npos) end = csv.size();
    std::vector<std::size_t> commas;  // outside quotes
    bool quoted = false;
    for (std::size_t i = at; i < end; ++i) {
      if (csv[i] == '"') quoted = !quoted;
      if (csv[i] == ',' && !quoted) commas.push_back(i);
    }
    const std::size_t cut =
        commas.size() >= kRunColumns ? commas[commas.size() - kRunColumns] : end;
    kept += csv.substr(at, cut - at) + "\r\n";
    at = end + 2;
  }
  return kept;
}

// The texts of the next `count` cells after `from` in `page` (each
// "<td ...>TEXT</td>"); fewer when the page ends first.
std::vector<std::string> CellsAfter(const std::string& page, std::size_t from, std::size_t count) {
  std::vector<std::string> cells;
  while (cells.size() < count) {
    const std::size_t open = page.find("<td", from);
    const std::size_t start = open == std::string::npos ? open : page.find('>', open);
    const std::size_t end = start == std::string::npos ? start : page.find("</td>", start);
    if (end == std::string::npos) break;
    cells.push_back(page.substr(start + 1, end - start - 1));
    from = end + 5;
  }
  return cells;
}

// "0.65" as the report prints a figure.
std::string Fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

TEST_F(Lot, ItsFiguresAreTheReportsFigures) {
  ASSERT_EQ(Run({"--reports", "in", "out"}).exitCode, 0);
  const std::string page = ReadFile(dir / "out/b/report.html");
  const std::string csv = ReadFile(dir / "out/lot.csv");
  nlohmann::json record;
  for (const std::string& line : JournalLines(dir / "out/lot.jsonl")) {
    if (line.find("{\"panel\":\"b\"") == 0) record = nlohmann::json::parse(line);
  }
  ASSERT_TRUE(record.is_object());
  ASSERT_EQ(record["profiles"].size(), 8u);
  for (const nlohmann::json& p : record["profiles"]) {
    const std::string name = p["profile"];
    // The summary row of the report: the target, then white dE, dxy,
    // largest and mean grey dE, gamma.
    const std::size_t row = page.find("\">" + name + "</a></td>");
    ASSERT_NE(row, std::string::npos) << name;
    const std::vector<std::string> cells = CellsAfter(page, row, 6);
    ASSERT_EQ(cells.size(), 6u) << name;
    EXPECT_EQ(cells[1], Fixed(p["white_delta_e2000"], 2)) << name;
    EXPECT_EQ(cells[2], Fixed(p["white_delta_xy"], 4)) << name;
    EXPECT_EQ(cells[3], Fixed(p["max_grey_delta_e2000"], 2)) << name;
    EXPECT_EQ(cells[4], Fixed(p["mean_grey_delta_e2000"], 2)) << name;
    EXPECT_EQ(cells[5], Fixed(p["gamma_50"], 2)) << name;
    // And lot.csv's row, with its own decimals.
    EXPECT_NE(csv.find("b,b.csv," + name + ",pass," + Fixed(p["white_delta_e2000"], 3) + "," +
                       Fixed(p["white_delta_xy"], 5) + "," + Fixed(p["mean_grey_delta_e2000"], 3) +
                       "," + Fixed(p["max_grey_delta_e2000"], 3) + "," + Fixed(p["gamma_50"], 3)),
              std::string::npos)
        << name;
    // The likely ranges the page gives, drawn with --reports: the white's
    // figure and range, the mean grey's.
    if (name == "Full") continue;  // its white is the panel's own: no range
    const std::size_t rangeRow = page.find("<tr><td class=\"text\">" + name + "</td>");
    ASSERT_NE(rangeRow, std::string::npos) << name;
    const std::vector<std::string> ranges = CellsAfter(page, rangeRow, 5);
    ASSERT_EQ(ranges.size(), 5u) << name;
    const auto range = [](const nlohmann::json& likely) {
      return Fixed(likely[0], 2) + "&ndash;" + Fixed(likely[1], 2);
    };
    EXPECT_EQ(ranges[2], range(p["white_delta_e2000_likely"])) << name;
    EXPECT_EQ(ranges[4], range(p["mean_grey_delta_e2000_likely"])) << name;
  }
}

TEST_F(Lot, TolerancesFileTightensAProfile) {
  WriteFile(dir / "tight.ini", "[sRGB Warm]\r\nwhite_delta_e = 0.001\r\n");
  const RunResult r = Run({"in", "out", "--tolerances", "tight.ini"});
  EXPECT_EQ(r.exitCode, 5);
  EXPECT_EQ(r.err, AsPrinted("lutorix: error: 2 of 2 panels failed their tolerances or were not "
                             "calibrated: out" + std::string(1, fs::path::preferred_separator) +
                             "lot.csv\n"));
  const std::string csv = ReadFile(dir / "out/lot.csv");
  EXPECT_NE(csv.find(",sRGB Warm,fail,"), std::string::npos);
  EXPECT_NE(csv.find("white \xCE\x94" "E2000 "), std::string::npos);
  EXPECT_EQ(csv.find(",sRGB Cool,fail,"), std::string::npos);  // the others keep the defaults
  // Every panel's files are written all the same.
  EXPECT_TRUE(FileExists(dir / "out/a/CT.dat"));
}

// A limit within a figure's likely range can be told neither way: the panel
// is to be measured again, which is no pass (exit 6 when nothing failed).
TEST_F(Lot, ALimitWithinTheLikelyRangeAsksForARetest) {
  ASSERT_EQ(Run({"in", "out"}).exitCode, 0);
  const nlohmann::json lot = nlohmann::json::parse(ReadFile(dir / "out/lot.json"));
  const nlohmann::json& warm = lot["lot"][0]["profiles"][2];
  ASSERT_EQ(warm["profile"], "sRGB Warm");
  const double low = warm["white_delta_e2000_likely"][0],
               high = warm["white_delta_e2000_likely"][1];
  ASSERT_LT(low + 0.01, high);
  WriteFile(dir / "t.ini", "[sRGB Warm]\nwhite_delta_e = " + Fixed((low + high) / 2, 3) + "\n");
  const RunResult r = Run({"in", "out", "--tolerances", "t.ini"});
  EXPECT_EQ(r.exitCode, 6);
  EXPECT_EQ(r.err, AsPrinted("lutorix: error: 2 of 2 panels to retest (a figure's likely range "
                             "holds its limit): out" +
                             std::string(1, fs::path::preferred_separator) + "lot.csv\n"));
  const std::string csv = ReadFile(dir / "out/lot.csv");
  EXPECT_NE(csv.find(",sRGB Warm,retest,"), std::string::npos) << csv;
  EXPECT_NE(csv.find(") may exceed "), std::string::npos) << csv;
  EXPECT_NE(ReadFile(dir / "out/lot.json").find("\"retest\": 2,"), std::string::npos);
  const std::string journal = ReadFile(dir / "out/lot.jsonl");
  EXPECT_NE(journal.find("\"verdict\":\"retest\""), std::string::npos) << journal;
  EXPECT_NE(ReadFile(dir / "out/lot.html").find(">2 to retest</strong>"), std::string::npos);
  // A failing panel beside it makes it exit 5.
  WriteFile(dir / "t.ini", "[sRGB Warm]\nwhite_delta_e = " + Fixed((low + high) / 2, 3) +
                               "\n[sRGB Cool]\nwhite_delta_xy = 0\n");
  EXPECT_EQ(Run({"in", "out", "--tolerances", "t.ini"}).exitCode, 5);
}

// The shipped example lot (the panel with its level corrections) passes the
// default tolerances with a margin: every limit narrowed, it still passes.
// Its corrections move the white of "Rec.709" over 2 ΔE2000 from the target
// on purpose; judged from where they aim it, it keeps a white limit of 2.
TEST(ExampleLot, PassesTheDefaultsWithAMargin) {
  TempFolder dir;
  fs::create_directory(dir / "in");
  for (const std::string name : {"panel.csv", "lxCorrections.csv"}) {
    const std::string text = ReadFile(LUTORIX_TEST_DATA "/../../examples/" + name);
    ASSERT_FALSE(text.empty()) << name;
    WriteFile(dir / ("in/" + name), text);
  }
  const RunResult defaults = RunLutorix({"--lot", "in", "out"}, dir.path());
  ASSERT_EQ(defaults.exitCode, 0) << defaults.err;
  WriteFile(dir / "margin.ini",
            "[all]\nwhite_delta_e = 4.0\nmean_grey_delta_e = 4.0\nmax_grey_delta_e = 5.5\n"
            "white_delta_xy = 0.0045\ngamma_50 = 0.15\ncontrast = 400\n"
            "[panel]\nwhite_luminance = 150\nblack = 0.5\ncontrast = 500\n"
            "native_white_radius = 0.03\n");
  const RunResult margin =
      RunLutorix({"--lot", "in", "narrow", "--tolerances", "margin.ini"}, dir.path());
  EXPECT_EQ(margin.exitCode, 0) << margin.err;
  const nlohmann::json lot = nlohmann::json::parse(ReadFile(dir / "out/lot.json"));
  const nlohmann::json& rec709 = lot["lot"][0]["profiles"][3];
  ASSERT_EQ(rec709["profile"], "Rec.709");
  EXPECT_GT(rec709["white_delta_e2000"].get<double>(), 2);
  EXPECT_LT(rec709["aimed_white_delta_e2000"].get<double>(), 1.5);
  WriteFile(dir / "aim.ini", "[Rec.709]\nwhite_delta_e = 2.0\n");
  const RunResult aimed =
      RunLutorix({"--lot", "in", "aimed", "--tolerances", "aim.ini"}, dir.path());
  EXPECT_EQ(aimed.exitCode, 0) << aimed.err;
}

TEST_F(Lot, BrokenPanelFailsTheLotNotTheOthers) {
  WriteFile(dir / "in/c.csv", "0,0,0,0.3,0.3,0.2\r\n");
  const RunResult r = Run({"in", "out"});
  EXPECT_EQ(r.exitCode, 5);
  EXPECT_TRUE(IsOneErrorLine(r.err)) << r.err;
  EXPECT_TRUE(FileExists(dir / "out/b/CT.dat"));
  EXPECT_FALSE(FileExists(dir / "out/c/CT.dat"));
  const std::string sep(1, fs::path::preferred_separator);
  const RunResult single =
      RunLutorix({"-c", "c", "in" + sep + "c.csv", "out" + sep + "c" + sep + "result"}, dir.path());
  const std::string reason = single.err.substr(16, single.err.find_first_of("\r\n") - 16);
  EXPECT_NE(ReadFile(dir / "out/lot.csv").find("\r\nc,c.csv,,error,,,,,,,,,," + reason + ",,"),
            std::string::npos)
      << reason;
  // It leaves no empty folder; one holding an earlier run's files keeps them.
  EXPECT_FALSE(fs::exists(dir / "out/c"));
  fs::create_directory(dir / "out/c");
  WriteFile(dir / "out/c/CT.dat", "earlier");
  EXPECT_EQ(Run({"in", "out"}).exitCode, 5);
  EXPECT_EQ(ReadFile(dir / "out/c/CT.dat"), "earlier");
}

TEST_F(Lot, InputsAndOptionsRefusedWithExit2) {
  fs::create_directory(dir / "empty");
  WriteFile(dir / "empty/notes.txt", "x");
  fs::create_directory(dir / "earlier");  // the output of an earlier lot
  WriteFile(dir / "earlier/lot.csv", "panel\r\n");
  WriteFile(dir / "earlier/lot.json", "{}\r\n");
  WriteFile(dir / "bad.ini", "[all]\nwhite_delta_e = 1,5\n");
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"missing", "out"}, "lot folder not found: missing"},
      {{"empty", "out"}, "no panel in the lot folder"},
      {{"in", "in"}, "output folder is the lot folder: in"},
      {{"earlier", "in"}, "lot and output folders swapped?: earlier"},
      {{"in"}, "--lot needs a lot folder and an output folder"},
      {{"in", "out", "--jobs", "0"}, "--jobs needs a number of threads from 1 to 256: 0"},
      {{"in", "out", "--jobs"}, "--jobs needs a value: --jobs"},
      {{"in", "out", "--fast"}, "unknown --lot option: --fast"},
      {{"in", "out", "--tolerances", "bad.ini"},
       "tolerances file not read: line 2: white_delta_e is not a number >= 0 (with a point) or "
       "none: 1,5: bad.ini"},
      // A tolerances file given as the station file.
      {{"in", "out", "--station", "bad.ini"},
       "station file not read: line 1: unknown section (only [station]): all: bad.ini"},
      {{"in", "out", "--station", "no-such.ini"}, "station file not read: cannot read the station"},
      {{"in", "out", "--operator", "day\nshift"}, "--operator holds a control character"},
      {{"in", "out", "--instrument"}, "--instrument needs a value: --instrument"},
  };
  for (const auto& c : cases) {
    const RunResult r = Run(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.message;
    EXPECT_TRUE(IsOneErrorLine(r.err)) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(FileExists(dir / "out"));
  }
  // A records file that is one of the lot's own files (the summary, the
  // journal, a panel's calibration) would be replaced by it.
  fs::create_directories(dir / "kept/a");
  for (const char* records : {"kept/lot.csv", "kept/lot.jsonl", "kept/a/gm_1.ini"}) {
    const RunResult r = Run({"in", "kept", "--db", records});
    EXPECT_EQ(r.exitCode, 2) << records;
    EXPECT_TRUE(IsOneErrorLine(r.err)) << r.err;
    EXPECT_NE(r.err.find("the records database is one of the run's outputs"), std::string::npos)
        << r.err;
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(dir / "kept"),
                            fs::recursive_directory_iterator()),
              1)
        << records << ": written";
  }
}

TEST_F(Lot, TheSummaryTellsTheRunAndItsStation) {
  WriteFile(dir / "station.ini", "[station]\nname = line 2\ninstrument = colorimeter 0412\n");
  WriteFile(dir / "tight.ini", "[sRGB Warm]\nwhite_delta_xy = 0.0025\n");
  const RunResult r = Run({"in", "out", "--station", "station.ini", "--operator", "night shift",
                           "--tolerances", "tight.ini"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string json = ReadFile(dir / "out/lot.json");
  EXPECT_EQ(json.rfind("{\r\n  \"schema_version\": 2,\r\n  \"program\": \"lutorix ", 0), 0u)
      << json;
  EXPECT_NE(json.find("\"command_line\": \"lutorix --lot in out --station station.ini --operator "
                      "'night shift' --tolerances tight.ini\""),
            std::string::npos);
  EXPECT_NE(json.find("\"station\": {\"name\": \"line 2\", \"instrument\": \"colorimeter 0412\", "
                      "\"operator\": \"night shift\"}"),
            std::string::npos);
  // The limits in force, as read: none is null.
  EXPECT_NE(json.find("\"sRGB Warm\": {\"white_delta_e\": 5, \"white_delta_xy\": 0.0025,"),
            std::string::npos);
  EXPECT_NE(json.find("\"Full\": {\"white_delta_e\": null,"), std::string::npos);
  for (const char* key : {"\"started\": \"", "\"finished\": \""}) {
    const std::size_t at = json.find(key);
    ASSERT_NE(at, std::string::npos) << key;
    const std::string time = json.substr(at + std::string(key).size(), 20);
    EXPECT_EQ(time.size(), 20u);
    EXPECT_EQ(time.back(), 'Z') << time;
  }
  // The run's JSON is still told as a lot summary.
  const RunResult info = RunLutorix({"--info", "out/lot.json", "--text"}, dir.path());
  EXPECT_NE(info.out.find("kind: lot summary JSON"), std::string::npos) << info.out;
}

// The lines of OUTPUT/lot.jsonl.
std::vector<std::string> JournalLines(const std::string& path) {
  std::vector<std::string> lines;
  const std::string text = ReadFile(path);
  for (std::size_t begin = 0; begin < text.size();) {
    const std::size_t end = text.find("\r\n", begin);
    lines.push_back(text.substr(begin, end - begin));
    begin = end == std::string::npos ? text.size() : end + 2;
  }
  return lines;
}

TEST_F(Lot, EachPanelIsRecordedAndAResumedLotTakesUpWhatDidNotChange) {
  ASSERT_EQ(Run({"in", "out", "--db", "lots.sqlite"}).exitCode, 0);
  std::vector<std::string> lines = JournalLines(dir / "out/lot.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  for (const std::string& line : lines) {
    EXPECT_NE(line.find("\"verdict\":\"pass\""), std::string::npos) << line;
    // Files by their places in the lot and in its output.
    EXPECT_TRUE(line.find("{\"role\":\"output\",\"path\":\"a/CT.dat\",\"sha256\":\"") !=
                    std::string::npos ||
                line.find("{\"role\":\"output\",\"path\":\"b/CT.dat\",\"sha256\":\"") !=
                    std::string::npos)
        << line;
  }
  const std::string firstCsv = WithoutRunColumns(ReadFile(dir / "out/lot.csv"));
  // Nothing changed: no panel is calibrated again, the summary is the same.
  ASSERT_EQ(Run({"in", "out", "--resume"}).exitCode, 0);
  EXPECT_EQ(JournalLines(dir / "out/lot.jsonl").size(), 2u);
  EXPECT_EQ(WithoutRunColumns(ReadFile(dir / "out/lot.csv")), firstCsv);
  // One panel's measurements changed, another's output: both are done again.
  const std::string panel = ReadFile(dir / "in/b.csv");
  WriteFile(dir / "in/b.csv", panel + "\n");
  WriteFile(dir / "out/a/gm_1.ini", "changed");
  ASSERT_EQ(Run({"in", "out", "--resume", "--db", "lots.sqlite"}).exitCode, 0);
  EXPECT_EQ(JournalLines(dir / "out/lot.jsonl").size(), 4u);
  EXPECT_NE(ReadFile(dir / "out/a/gm_1.ini"), "changed");
  EXPECT_EQ(WithoutRunColumns(ReadFile(dir / "out/lot.csv")), firstCsv);
  // Without --resume the record starts anew.
  ASSERT_EQ(Run({"in", "out"}).exitCode, 0);
  EXPECT_EQ(JournalLines(dir / "out/lot.jsonl").size(), 2u);
  // The database holds both runs, each complete, with every panel.
  const RunResult history =
      RunLutorix({"--history", "lots.sqlite", "--lot", "in", "--json"}, dir.path());
  ASSERT_EQ(history.exitCode, 0) << history.err;
  EXPECT_EQ(Count(history.out, "\"state\": \"complete\""), 2u) << history.out;
  // A panel's history holds its files' checksums, run after run.
  const RunResult panelHistory =
      RunLutorix({"--history", "lots.sqlite", "--panel", "a", "--json"}, dir.path());
  ASSERT_EQ(panelHistory.exitCode, 0) << panelHistory.err;
  EXPECT_GE(Count(panelHistory.out, "\"sha256\""), 6u) << panelHistory.out;
}

// NAME.verify.csv beside a panel: that profile judged on what it measures;
// readings through another profile than they name never pass; a resumed lot
// judges again the panels whose readings came; bad readings fail their panel
// alone, writing nothing of it.
TEST_F(Lot, VerificationReadingsMakeAMeasuredVerdict) {
  if (!lutorix::ColourMetricsAvailable()) GTEST_SKIP() << "no report in this build";
  ASSERT_EQ(Run({"in", "out"}).exitCode, 0);
  const std::string good = SimulatedVerificationCsv(dir / "in/b.csv", dir / "out/b/CT.dat",
                                                    "sRGB (Default)", "sRGB (Default)");
  WriteFile(dir / "in/b.verify.csv", good);
  WriteFile(dir / "in/a/m.verify.csv",
            SimulatedVerificationCsv(dir / "in/a/m.csv", dir / "out/a/CT.dat", "sRGB Warm",
                                     "sRGB (Default)"));
  const RunResult resumed = Run({"in", "out", "--resume"});
  EXPECT_NE(resumed.exitCode, 0);
  EXPECT_TRUE(IsOneErrorLine(resumed.err)) << resumed.err;
  EXPECT_EQ(JournalLines(dir / "out/lot.jsonl").size(), 4u);  // both judged again
  const std::string csv = ReadFile(dir / "out/lot.csv");
  const std::size_t b = csv.find("\r\nb,b.csv,sRGB (Default),pass,");
  ASSERT_NE(b, std::string::npos) << csv;
  EXPECT_NE(csv.substr(b, csv.find("\r\n", b + 2) - b).find(",measured,"), std::string::npos)
      << csv;
  EXPECT_NE(csv.find("\r\nb,b.csv,sRGB Warm,pass,"), std::string::npos);
  EXPECT_EQ(Count(csv, ",measured,"), 2u) << csv;
  EXPECT_NE(csv.find("far beyond the noise from the prediction"), std::string::npos) << csv;
  const std::size_t a = csv.find("\r\na,a/m.csv,sRGB (Default),");
  ASSERT_NE(a, std::string::npos);
  const std::string passed = "a,a/m.csv,sRGB (Default),pass,";
  EXPECT_NE(csv.compare(a + 2, passed.size(), passed), 0) << "never a pass";
  // Nothing changed since: nothing is judged again.
  Run({"in", "out", "--resume"});
  EXPECT_EQ(JournalLines(dir / "out/lot.jsonl").size(), 4u);

  fs::remove(dir / "in/a/m.verify.csv");
  std::string unnamed = good;
  unnamed.erase(unnamed.find("profile,"),
                unnamed.find("\r\n", unnamed.find("profile,")) + 2 - unnamed.find("profile,"));
  const struct {
    std::string text;
    const char* reason;
  } cases[] = {
      {unnamed, "the verification readings name no profile"},
      {good.substr(0, good.find("\r\n", 200) + 2), "among the verification readings"},
      {"R,G,B,x,y,Y\r\nprofile,Full\r\n0,0,0,zero,0.3,0.2\r\n", "b.verify.csv"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    WriteFile(dir / "in/b.verify.csv", c.text);
    fs::remove_all(dir / "bad");
    const RunResult r = Run({"in", "bad"});
    EXPECT_EQ(r.exitCode, 5);
    const std::string table = ReadFile(dir / "bad/lot.csv");
    const std::size_t row = table.find("\r\nb,b.csv,,error,,,,,,,,,,");
    ASSERT_NE(row, std::string::npos) << table;
    EXPECT_NE(table.substr(row, table.find("\r\n", row + 2) - row).find(c.reason),
              std::string::npos)
        << table;
    EXPECT_FALSE(fs::exists(dir / "bad/b"));
    EXPECT_TRUE(FileExists(dir / "bad/a/CT.dat"));
  }
  std::string other = good;
  WriteFile(dir / "in/b.verify.csv",
            other.replace(other.find("profile,sRGB (Default)"), 22, "profile,Nonesuch"));
  const RunResult unknown = Run({"in", "bad"});
  EXPECT_EQ(unknown.exitCode, 5);
  EXPECT_NE(ReadFile(dir / "bad/lot.csv")
                .find("holds no profile of the name the verification "
                      "readings give: in"),
            std::string::npos);
}

TEST_F(Lot, ADatabaseThatIsNoneOrCannotBeOpenedFailsBeforeAnythingIsWritten) {
  WriteFile(dir / "text.sqlite", "panel,source\n");
  const struct {
    const char* target;
    int exit;
  } cases[] = {{"text.sqlite", 2}, {"no-folder/lots.sqlite", 4}};
  for (const auto& c : cases) {
    const RunResult r = Run({"in", "out", "--db", c.target});
    EXPECT_EQ(r.exitCode, c.exit) << r.err;
    EXPECT_TRUE(IsOneErrorLine(r.err)) << r.err;
    EXPECT_FALSE(FileExists(dir / "out")) << c.target;
  }
}

TEST_F(Lot, OutputNotWritableExit4) {
  WriteFile(dir / "file", "x");
  const RunResult r = Run({"in", "file/out"});
  EXPECT_EQ(r.exitCode, 4);
  EXPECT_NE(r.err.find("cannot create the output folder ("), std::string::npos) << r.err;
  // A folder where the summary goes cannot be removed as an earlier run's
  // summary would be: the lot stops before any panel's file changes.
  fs::create_directories(dir / "out/lot.csv");
  const RunResult s = Run({"in", "out"});
  EXPECT_EQ(s.exitCode, 4);
  EXPECT_TRUE(IsOneErrorLine(s.err)) << s.err;
  EXPECT_NE(s.err.find("cannot remove the earlier lot summary (it is a folder): out"),
            std::string::npos) << s.err;
  EXPECT_FALSE(FileExists(dir / "out/a/gm_1.ini"));
}

}  // namespace
}  // namespace lutorix
