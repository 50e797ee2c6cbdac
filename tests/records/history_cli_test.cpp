// --history as a user runs it, on records written by the test tool
// record_writer (as a lot will write them) and by one panel's calibration
// and verification with --db: what it prints for a panel, a lot and the
// runs, and how it refuses what is not a database of the program's, leaving
// it as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "cli/cli_test.h"
#include "cli/simulated_verification.h"
#include "core/sha256.h"
#include "records/record_fixture.h"
#include "records/test_database.h"
#include "report/colour_metrics.h"

namespace lutorix_test {
namespace {

using Json = nlohmann::json;

constexpr char kAt[] = "2026-12-17T10:15:03Z";

RunResult RunWriter(const std::vector<std::string>& args) {
  return RunProgram(LUTORIX_RECORD_WRITER, args, TempFolder().path());
}

RunResult History(const std::vector<std::string>& args) {
  std::vector<std::string> words = {"--history"};
  words.insert(words.end(), args.begin(), args.end());
  return RunLutorix(words, TempFolder().path());
}

class HistoryCliTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    database_ = std::make_unique<TestDatabase>(GetParam());
    if (GetParam() == Backend::kPostgresql && PostgresqlServer().empty()) GTEST_SKIP() << database_->error();
    ASSERT_TRUE(database_->ready()) << database_->error();
  }
  const std::string& target() const { return database_->target(); }
  std::unique_ptr<TestDatabase> database_;
};

TEST_P(HistoryCliTest, OnePanelsCalibrationIsARunOfItsOwn) {
  TempFolder dir;
  WriteFile(dir / "panel.csv", SamplePanelCsv());
  WriteFile(dir / "station.ini", "[station]\nname = bench 3\n");
  for (const char* folder : {"plain", "kept", "r", "x", "y"}) {
    std::filesystem::create_directories(dir / folder);
  }
  // The same files as without records; then the run holds the panel.
  ASSERT_EQ(RunLutorix({"-c", "LTX0001", "panel.csv", "plain/result"}, dir.path()).exitCode, 0);
  const RunResult c = RunLutorix({"-c", "LTX0001", "panel.csv", "kept/result", "--db", target(),
                                  "--station", "station.ini", "--operator", "night shift"},
                                 dir.path());
  ASSERT_EQ(c.exitCode, 0) << c.err;
  EXPECT_EQ(c.err, "");
  for (const char* file : {"CT.dat", "gm_1.ini"}) {
    EXPECT_EQ(ReadFile(dir / (std::string("kept/") + file)),
              ReadFile(dir / (std::string("plain/") + file)))
        << file;
  }
  // A calibration that fails is recorded with its reason, and fails as it does without.
  const RunResult missing =
      RunLutorix({"--refine", "LTX0002", "nosuch.csv", "r/result", "--db", target()}, dir.path());
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_TRUE(IsOneErrorLine(missing.err)) << missing.err;

  const RunResult one = History({target(), "--panel", "LTX0001", "--json"});
  ASSERT_EQ(one.exitCode, 0) << one.err;
  const Json doc = Json::parse(one.out);
  ASSERT_EQ(doc["records"].size(), 1u) << one.out;
  const Json& record = doc["records"][0];
  EXPECT_TRUE(record["lot"].is_null()) << one.out;  // a run of one panel, in no lot
  EXPECT_EQ(record["station"], "bench 3");
  EXPECT_EQ(record["operator"], "night shift");
  EXPECT_EQ(record["options"], "-c");
  EXPECT_EQ(record["files"].size(), 3u) << one.out;  // the CSV, CT.dat, gm_1.ini
  EXPECT_EQ(record["files"][1]["sha256"], lutorix::Sha256Hex(ReadFile(dir / "kept/CT.dat")));
  EXPECT_EQ(record["profiles"].size(), 8u);
  const RunResult failed = History({target(), "--panel", "LTX0002", "--json"});
  ASSERT_EQ(failed.exitCode, 0) << failed.err;
  const Json failedDoc = Json::parse(failed.out);
  ASSERT_EQ(failedDoc["records"].size(), 1u) << failed.out;
  EXPECT_EQ(failedDoc["records"][0]["verdict"], "error");
  EXPECT_NE(failedDoc["records"][0]["reason"].get<std::string>().find("nosuch.csv"),
            std::string::npos);

  // Record options without --db, and a database that cannot be opened:
  // refused before anything is written.
  const RunResult noDb = RunLutorix(
      {"-c", "LTX0001", "panel.csv", "x/result", "--station", "station.ini"}, dir.path());
  EXPECT_EQ(noDb.exitCode, 2);
  EXPECT_NE(noDb.err.find("the record options go with --db TARGET"), std::string::npos) << noDb.err;
  const RunResult unreachable = RunLutorix(
      {"-c", "LTX0001", "panel.csv", "y/result", "--db", "no-folder/lots.sqlite"}, dir.path());
  EXPECT_EQ(unreachable.exitCode, 4) << unreachable.err;
  for (const char* folder : {"x", "y"}) {
    EXPECT_FALSE(FileExists(dir / (std::string(folder) + "/CT.dat"))) << folder;
  }
  // The records' file among the outputs (a CT.dat renamed over it would take
  // them away), and a command short of its words: refused, nothing recorded,
  // not even an empty run.
  const RunResult overOutput =
      RunLutorix({"-c", "LTX0001", "panel.csv", "x/result", "--db", "x/CT.dat"}, dir.path());
  EXPECT_EQ(overOutput.exitCode, 2) << overOutput.err;
  EXPECT_NE(overOutput.err.find("the records database is one of the run's outputs"),
            std::string::npos)
      << overOutput.err;
  EXPECT_FALSE(FileExists(dir / "x/CT.dat"));
  const RunResult shortOfWords =
      RunLutorix({"--refine", "LTX0003", "panel.csv", "--db", target()}, dir.path());
  EXPECT_EQ(shortOfWords.exitCode, 2) << shortOfWords.err;
  const RunResult runs = History({target(), "--json"});
  ASSERT_EQ(runs.exitCode, 0) << runs.err;
  const Json runList = Json::parse(runs.out)["runs"];
  EXPECT_EQ(runList.size(), 2u) << runs.out;
  for (const Json& run : runList) EXPECT_EQ(run["state"], "complete") << runs.out;
}

// The figure `name` as --verify's table prints it: measured, predicted,
// and the likely range ("0.02 to 0.70"); empty when there is no such row.
std::vector<std::string> TableRow(const std::string& table, const std::string& name) {
  const std::size_t at = table.find("\n" + name + " ");
  if (at == std::string::npos) return {};
  std::istringstream line(
      table.substr(at + name.size() + 1, table.find('\n', at + 1) - at - name.size() - 1));
  std::vector<std::string> words;
  for (std::string word; line >> word;) {
    if (word != "to") words.push_back(word);
  }
  return words;
}

std::string Decimals(const Json& value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value.get<double>());
  return text;
}

// A verification with --db is a run of its own beside the panel's
// calibration: its inputs' and page's checksums, the measured figures with
// the predicted ranges, its verdict (a fail recorded too) and the warning of
// readings that contradict the prediction; a run that cannot keep or finish
// it records nothing and writes nothing.
TEST_P(HistoryCliTest, VerificationKeptAmongThePanelsCalibrations) {
  if (!lutorix::ColourMetricsAvailable()) GTEST_SKIP() << "no report in this build";
  TempFolder dir;
  WriteFile(dir / "panel.csv",
            ReadFile(std::string(LUTORIX_TEST_DATA) + "/../../examples/panel.csv"));
  WriteFile(dir / "station.ini", "[station]\nname = bench 3\n");
  WriteFile(dir / "tight.ini", "[all]\nwhite_delta_e = 0\n");
  std::filesystem::create_directories(dir / "cal");
  ASSERT_EQ(RunLutorix({"-c", "LTX0001", "panel.csv", "cal/result", "--db", target()}, dir.path())
                .exitCode,
            0);
  WriteFile(dir / "default.csv",
            SimulatedVerificationCsv(dir / "panel.csv", dir / "cal/CT.dat", "sRGB (Default)", ""));
  WriteFile(dir / "warm.csv",
            SimulatedVerificationCsv(dir / "panel.csv", dir / "cal/CT.dat", "sRGB Warm", ""));
  const std::string d = "sRGB (Default)";
  // The calibration of a panel without an identifier.
  std::string blank = ReadFile(dir / "cal/gm_1.ini");
  const std::size_t id = blank.find("PNPID=LTX0001");
  ASSERT_NE(id, std::string::npos);
  blank.erase(id + 6, 7);
  std::filesystem::create_directories(dir / "blank");
  WriteFile(dir / "blank/gm_1.ini", blank);

  const RunResult pass = RunLutorix({"--verify", "panel.csv", "cal/CT.dat", d, "default.csv",
                                     "v.html", "--db", target(), "--station", "station.ini"},
                                    dir.path());
  ASSERT_EQ(pass.exitCode, 0) << pass.err;
  EXPECT_EQ(pass.err, "");
  const RunResult fail = RunLutorix({"--verify", "panel.csv", "cal/gm_1.ini", d, "warm.csv",
                                     "--tolerances", "tight.ini", "--db", target()},
                                    dir.path());
  ASSERT_EQ(fail.exitCode, 5) << fail.err;
  EXPECT_TRUE(IsOneErrorLine(fail.err)) << fail.err;

  // Refused, or failing, with the database named: nothing recorded, nothing written.
  const struct {
    std::vector<std::string> args;
    int exitCode;
    const char* message;
  } refused[] = {
      {{"panel.csv", "cal/CT.dat", d, "none.csv", "n.html", "--db", "new.sqlite"},
       2,
       "cannot read verification readings"},
      {{"panel.csv", "cal/CT.dat", d, "default.csv", "n.html", "--db", target(), "--tolerances",
        "none.ini"},
       2,
       "tolerances file not read"},
      {{"panel.csv", "cal/CT.dat", d, "default.csv", "n.html", "--db", "panel.csv"},
       2,
       "not an SQLite database"},
      {{"panel.csv", "blank/gm_1.ini", d, "default.csv", "n.html", "--db", target()},
       2,
       "the calibration names no panel identifier to keep its verification under: blank/gm_1.ini"},
      {{"panel.csv", "cal/CT.dat", d, "default.csv", "n.html", "--db", "./n.html"},
       2,
       "the records database is one of the run's outputs (writing it would replace the records): "
       "./n.html"},
      {{"panel.csv", "cal/CT.dat", d, "default.csv", "n.html", "--db", "no-folder/r.sqlite"},
       4,
       "cannot open the records database"},
      {{"panel.csv", "cal/CT.dat", d, "default.csv", "no-folder/n.html", "--db", target()},
       4,
       "no-folder/n.html"},
      {{"panel.csv", "cal/CT.dat", d, "default.csv", "--station", "station.ini"},
       2,
       "the record options go with --db TARGET: --station"},
      {{"panel.csv", "cal/CT.dat", d, "default.csv", "--db"}, 2, "--db needs a value"},
  };
  const auto before = FolderSnapshot(dir.path());
  for (const auto& c : refused) {
    std::vector<std::string> args = {"--verify"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.message);
    const RunResult r = RunLutorix(args, dir.path());
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_TRUE(IsOneErrorLine(r.err)) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(FolderSnapshot(dir.path()), before);

  const RunResult json = History({target(), "--panel", "LTX0001", "--json"});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  const Json records = Json::parse(json.out)["records"];
  ASSERT_EQ(records.size(), 3u) << json.out;
  EXPECT_EQ(records[0]["kind"], "calibration");
  std::set<int> runs;
  for (const Json& record : records) runs.insert(record["run"].get<int>());
  EXPECT_EQ(runs.size(), 3u) << "each a run of its own";

  const Json& passed = records[1];
  EXPECT_EQ(passed["kind"], "verification");
  EXPECT_EQ(passed["identifier"], "LTX0001");  // the calibration's
  EXPECT_EQ(passed["name"], "LTX0001");
  EXPECT_TRUE(passed["lot"].is_null());
  EXPECT_EQ(passed["station"], "bench 3");
  EXPECT_EQ(passed["options"], "--verify");
  EXPECT_EQ(passed["verdict"], "pass");  // the measured profile's, not the panel's own colours'
  EXPECT_EQ(passed["reason"], "");
  EXPECT_TRUE(passed["native"].is_null()) << "a verification reads no native colours";
  const std::vector<std::pair<std::string, std::string>> passFiles = {{"input", "panel.csv"},
                                                                      {"input", "cal/CT.dat"},
                                                                      {"input", "default.csv"},
                                                                      {"output", "v.html"}};
  ASSERT_EQ(passed["files"].size(), passFiles.size()) << passed["files"];
  for (std::size_t i = 0; i < passFiles.size(); ++i) {
    EXPECT_EQ(passed["files"][i]["role"], passFiles[i].first);
    EXPECT_EQ(passed["files"][i]["path"], passFiles[i].second);
    EXPECT_EQ(passed["files"][i]["sha256"],
              lutorix::Sha256Hex(ReadFile(dir / passFiles[i].second)));
  }
  ASSERT_EQ(passed["profiles"].size(), 1u);
  const Json& figures = passed["profiles"][0];
  EXPECT_EQ(figures["profile"], d);
  EXPECT_EQ(figures["basis"], "measured");
  EXPECT_EQ(figures["verdict"], "pass");
  // The figures as the table gave them: measured, with the predicted range.
  const struct {
    const char* row;
    const char* key;
    int decimals;
  } shown[] = {{"white CIEDE2000", "white_delta_e2000", 2},
               {"white delta xy", "white_delta_xy", 4},
               {"mean grey CIEDE2000", "mean_grey_delta_e2000", 2},
               {"max grey CIEDE2000", "max_grey_delta_e2000", 2},
               {"gamma at 50 %", "gamma_50", 2},
               {"contrast", "contrast", 0}};
  for (const auto& f : shown) {
    const std::vector<std::string> row = TableRow(pass.out, f.row);
    ASSERT_EQ(row.size(), 4u) << f.row << "\n" << pass.out;
    const Json& figure = figures[f.key];
    EXPECT_EQ(Decimals(figure["value"], f.decimals), row[0]) << f.key;
    EXPECT_EQ(Decimals(figure["low"], f.decimals), row[2]) << f.key;
    EXPECT_EQ(Decimals(figure["high"], f.decimals), row[3]) << f.key;
  }

  const Json& failed = records[2];
  EXPECT_EQ(failed["verdict"], "fail");
  EXPECT_EQ(failed["reason"].get<std::string>().rfind("the readings lie far beyond the noise", 0),
            0u)
      << failed["reason"];
  ASSERT_EQ(failed["files"].size(), 4u) << failed["files"];  // no page
  EXPECT_EQ(failed["files"][1]["path"], "cal/gm_1.ini");
  EXPECT_EQ(failed["files"][3]["path"], "tight.ini");
  EXPECT_EQ(failed["files"][3]["role"], "input");
  EXPECT_EQ(failed["profiles"][0]["verdict"], "fail");
  EXPECT_NE(failed["profiles"][0]["reason"].get<std::string>().find("white"), std::string::npos);

  const RunResult text = History({target(), "--panel", "LTX0001"});
  ASSERT_EQ(text.exitCode, 0) << text.err;
  for (const char* part :
       {"Panel LTX0001: 3 records\n", "  calibration  pass\n", "  verification  pass\n",
        "  verification  fail\n", "options --verify\n", "  warning:  the readings lie far",
        "sRGB (Default)  measured  pass",
        "measured on the calibrated panel; in brackets the likely range the prediction gave\n"}) {
    EXPECT_NE(text.out.find(AsPrinted(part)), std::string::npos) << part << "\n" << text.out;
  }
}

TEST_P(HistoryCliTest, PanelLotAndRuns) {
  ASSERT_EQ(RunWriter({target(), "lot-0042", "12", "--at", kAt, "--station", "line-1"}).exitCode, 0);
  ASSERT_EQ(RunWriter({target(), "lot-0043", "3", "--at", "2026-12-18T09:00:00Z"}).exitCode, 0);

  // A panel: each record with its run, files and figures.
  RunResult panel = History({target(), "--panel", "LTX0007"});
  ASSERT_EQ(panel.exitCode, 0) << panel.err;
  EXPECT_EQ(panel.err, "");
  const std::string text = panel.out;
  EXPECT_NE(text.find(AsPrinted("Panel LTX0007: 1 record\n")), std::string::npos) << text;
  EXPECT_NE(text.find("2026-12-17T10:15:03Z  calibration  fail"), std::string::npos) << text;
  EXPECT_NE(text.find("lot-0042 (run "), std::string::npos) << text;
  EXPECT_NE(text.find(lutorix::Sha256Hex("panel-0007 CT.dat")), std::string::npos) << text;
  EXPECT_NE(text.find("sRGB Warm"), std::string::npos) << text;
  EXPECT_NE(text.find("0.77 [0.52, 1.02]"), std::string::npos) << "white ΔE with its range:\n" << text;

  RunResult json = History({target(), "--panel", "panel-0007", "--json"});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  const Json doc = Json::parse(json.out);
  ASSERT_EQ(doc["records"].size(), 1u);
  const Json& record = doc["records"][0];
  EXPECT_EQ(record["verdict"], "fail");
  EXPECT_EQ(record["lot"], "lot-0042");
  EXPECT_EQ(record["station"], "line-1");
  EXPECT_EQ(record["files"].size(), static_cast<std::size_t>(kSampleFiles));
  EXPECT_EQ(record["files"][1]["sha256"], lutorix::Sha256Hex("panel-0007 CT.dat"));
  ASSERT_EQ(record["profiles"].size(), static_cast<std::size_t>(kSampleProfiles));
  EXPECT_EQ(record["profiles"][2]["verdict"], "fail");
  EXPECT_DOUBLE_EQ(record["profiles"][0]["white_delta_e2000"]["low"].get<double>(), 0.32);
  EXPECT_TRUE(record["profiles"][0]["white_delta_xy"]["low"].is_null());
  EXPECT_TRUE(record["profiles"][4]["contrast"]["value"].is_null()) << "an infinite contrast";
  EXPECT_DOUBLE_EQ(record["native"]["white"][0].get<double>(), 0.3071);
  EXPECT_TRUE(record["native"]["contrast"].is_null()) << "no black: an infinite contrast";
  EXPECT_NE(text.find("white x 0.30710, y 0.31660, 250.0 cd/m2; black 0.000 cd/m2; contrast inf"),
            std::string::npos)
      << text;

  // A lot: its run and every panel's verdict.
  RunResult lot = History({target(), "--lot", "lot-0042", "--json"});
  ASSERT_EQ(lot.exitCode, 0) << lot.err;
  const Json lotDoc = Json::parse(lot.out);
  ASSERT_EQ(lotDoc["runs"].size(), 1u);
  const Json& run = lotDoc["runs"][0];
  EXPECT_EQ(run["state"], "complete");
  EXPECT_EQ(run["counts"]["panels"], 12);
  EXPECT_EQ(run["counts"]["fail"], 1);
  EXPECT_EQ(run["counts"]["error"], 1);
  EXPECT_EQ(run["tolerances"]["sRGB Warm.white_delta_xy"], "0.008");
  EXPECT_EQ(run["panels"].size(), 12u);
  RunResult lotText = History({target(), "--lot", "lot-0042"});
  ASSERT_EQ(lotText.exitCode, 0) << lotText.err;
  EXPECT_NE(lotText.out.find("12 (10 pass, 1 fail, 1 error)"), std::string::npos) << lotText.out;

  // The runs over time, and from a date on.
  RunResult runs = History({target()});
  ASSERT_EQ(runs.exitCode, 0) << runs.err;
  EXPECT_NE(runs.out.find(AsPrinted("Runs: 2\n")), std::string::npos) << runs.out;
  RunResult since = History({target(), "--since", "2026-12-18", "--json"});
  ASSERT_EQ(since.exitCode, 0) << since.err;
  const Json sinceDoc = Json::parse(since.out);
  ASSERT_EQ(sinceDoc["runs"].size(), 1u);
  EXPECT_EQ(sinceDoc["runs"][0]["lot"], "lot-0043");

  // The control charts over the lots recorded: the white's x from the
  // panels' native colours (0.3064 + 0.0001 index; panel 11 was not
  // calibrated), the lots in time order, each panel judged again.
  RunResult chart = History({target(), "--chart", "--json"});
  ASSERT_EQ(chart.exitCode, 0) << chart.err;
  const Json line = Json::parse(chart.out);
  ASSERT_EQ(line["lots"].size(), 2u);
  EXPECT_EQ(line["lots"][0]["lot"], "lot-0042");
  EXPECT_EQ(line["lots"][0]["station"], "line-1");
  EXPECT_EQ(line["lots"][0]["panels"], 12);
  EXPECT_EQ(line["lots"][0]["error"], 1);
  EXPECT_EQ(line["lots"][1]["lot"], "lot-0043");
  const Json& whiteX = line["charts"][0];
  EXPECT_EQ(whiteX["figure"], "white_x");
  EXPECT_EQ(whiteX["points"][0]["panels"], 11);
  EXPECT_NEAR(whiteX["points"][0]["mean"].get<double>(), 0.3064 + 0.0001 * 67 / 11, 1e-12);
  EXPECT_NEAR(whiteX["points"][1]["mean"].get<double>(), 0.3066, 1e-12);
  std::size_t notCalibrated = 0;
  for (const Json& bar : line["pareto"]) {
    if (bar["reason"] == "not calibrated") notCalibrated = bar["panels"].get<std::size_t>();
  }
  EXPECT_EQ(notCalibrated, 1u) << "lot-0042's panel 11";
  RunResult oneLot = History({target(), "--chart", "--lot", "lot-0043"});
  ASSERT_EQ(oneLot.exitCode, 0) << oneLot.err;
  EXPECT_NE(oneLot.out.find(AsPrinted("Line: 1 lots, 3 panels;")), std::string::npos) << oneLot.out;

  // Nothing found is an answer, not a failure.
  RunResult none = History({target(), "--panel", "LTX9999"});
  EXPECT_EQ(none.exitCode, 0) << none.err;
  EXPECT_EQ(none.out, AsPrinted("Panel LTX9999: 0 records\n"));
}

// Several processes write lots into one database at the same moment: every
// run completes and every panel is there once.
TEST_P(HistoryCliTest, WritersAtOnceLoseNothing) {
  constexpr int kWriters = 4, kPanels = 100;
  std::vector<RunResult> results(kWriters);
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      results[w] = RunWriter({target(), "lot-" + std::to_string(w), std::to_string(kPanels), "--station",
                              "station-" + std::to_string(w)});
    });
  }
  for (auto& writer : writers) writer.join();
  for (const RunResult& r : results) ASSERT_EQ(r.exitCode, 0) << r.err;
  RunResult runs = History({target(), "--json"});
  ASSERT_EQ(runs.exitCode, 0) << runs.err;
  const Json doc = Json::parse(runs.out);
  ASSERT_EQ(doc["runs"].size(), static_cast<std::size_t>(kWriters));
  for (const Json& run : doc["runs"]) {
    EXPECT_EQ(run["state"], "complete") << run["lot"];
    EXPECT_EQ(run["counts"]["panels"], kPanels) << run["lot"];
  }
  RunResult panel = History({target(), "--panel", "panel-0100", "--json"});
  ASSERT_EQ(panel.exitCode, 0) << panel.err;
  EXPECT_EQ(Json::parse(panel.out)["records"].size(), static_cast<std::size_t>(kWriters));
}

INSTANTIATE_TEST_SUITE_P(Databases, HistoryCliTest, ::testing::Values(Backend::kSqlite, Backend::kPostgresql),
                         BackendTestName());

// A database of the program's whose schema a newer program wrote, and an
// SQLite database of another program.
void MakeForeignDatabases(const TempFolder& folder) {
  lutorix::Failure failure;
  ASSERT_EQ(RunWriter({folder / "newer.sqlite", "lot-1", "1"}).exitCode, 0);
  std::unique_ptr<lutorix::Database> db;
  ASSERT_TRUE(lutorix::OpenSqliteDatabase(failure, folder / "newer.sqlite", false, &db));
  ASSERT_TRUE(db->Execute(failure, "UPDATE lutorix_schema SET version = 99", {}, nullptr));
  ASSERT_TRUE(lutorix::OpenSqliteDatabase(failure, folder / "other.sqlite", true, &db));
  ASSERT_TRUE(db->Execute(failure, "CREATE TABLE invoices (number INTEGER)", {}, nullptr));
}

// What is not a records database of the program's, or cannot be reached:
// one line, exit 2 or 4, the files as they were (and none where there was
// none).
TEST(HistoryCliBadInputTest, RefusedAndLeftAsItWas) {
  TempFolder folder;
  WriteFile(folder / "text.sqlite", "panel,verdict\r\nLTX0001,pass\r\n");
  WriteFile(folder / "short.sqlite", "SQLite");
  WriteFile(folder / "empty.sqlite", "");
  MakeForeignDatabases(folder);
#ifdef _WIN32
  const int unreachable = 2;
  const char* noServer = "not available in this build";
  const char* noHost = noServer;
#else
  const int unreachable = 4;
  const char* noServer = "cannot connect to the records database";
  const char* noHost = "could not translate host name";
#endif
  const struct {
    std::vector<std::string> args;
    int exitCode;
    const char* message;
  } cases[] = {
      {{folder / "missing.sqlite"}, 2, "records database not found"},
      {{folder / "text.sqlite"}, 2, "not an SQLite database"},
      {{folder / "short.sqlite"}, 2, "not an SQLite database"},
      {{folder / "empty.sqlite"}, 2, "holds no records of this program"},
      {{folder / "newer.sqlite"}, 2, "schema version 99, newer than this program's"},
      {{folder / "other.sqlite"}, 2, "not a records database of this program"},
      {{folder.path()}, 2, "is not a file"},
      {{folder / "text.sqlite", "--since", "yesterday"}, 2, "--since needs a date"},
      {{folder / "text.sqlite", "--panel"}, 2, "--panel needs a value"},
      {{folder / "text.sqlite", "--colour"}, 2, "unknown --history option"},
      {{folder / "text.sqlite", "--chart", "--panel", "LTX1"}, 2, "not one panel: drop --panel"},
      {{folder / "text.sqlite", "--tolerances", "t.ini"}, 2, "only with --chart"},
      {{folder / "text.sqlite", "--chart", "--profile", "sRGB"}, 2, "names no profile"},
      {{folder / "text.sqlite", "--chart", "--tolerances", folder / "none.ini"},
       2,
       "tolerances file not read"},
      {{}, 2, "usage: --history TARGET"},
      {{"a.sqlite", "b.sqlite"}, 2, "usage: --history TARGET"},
      {{"host=" + folder / "no-server" + " user=line password=s3cret"}, unreachable, noServer},
      {{"postgresql://line:s3cret@nosuch.invalid/lots"}, unreachable, noHost},
  };
  const auto before = FolderSnapshot(folder.path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
    const RunResult r = History(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(IsOneErrorLine(r.err)) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("s3cret"), std::string::npos) << r.err;
  }
  EXPECT_EQ(FolderSnapshot(folder.path()), before);
}

// A role that signs in with a password, over TCP (tools/ci/records.sh
// names it in LUTORIX_TEST_POSTGRESQL_TCP, its password in
// LUTORIX_TEST_POSTGRESQL_PASSWORD): a wrong password and a server without
// TLS are refused before anything is written, and the right password is
// never printed or kept.
TEST(HistoryCliPostgresqlTest, PasswordsAndTls) {
  const char* tcp = std::getenv("LUTORIX_TEST_POSTGRESQL_TCP");
  const char* password = std::getenv("LUTORIX_TEST_POSTGRESQL_PASSWORD");
  if (tcp == nullptr || password == nullptr) GTEST_SKIP() << "no PostgreSQL role with a password given";
  const std::string base = tcp;
  const std::string right = std::string(" password=") + password;

  RunResult wrong = RunWriter({base + " sslmode=disable password=not-" + password, "lot-1", "1"});
  EXPECT_EQ(wrong.exitCode, 4);
  EXPECT_TRUE(IsOneErrorLine(wrong.err)) << wrong.err;
  EXPECT_NE(wrong.err.find("password authentication failed"), std::string::npos) << wrong.err;
  EXPECT_EQ(wrong.err.find(password), std::string::npos) << wrong.err;

  // sslmode verify-full unless told otherwise: this server has no TLS.
  RunResult plain = RunWriter({base + right, "lot-1", "1"});
  EXPECT_EQ(plain.exitCode, 4);
  EXPECT_TRUE(IsOneErrorLine(plain.err)) << plain.err;
  EXPECT_EQ(plain.err.find(password), std::string::npos) << plain.err;

  const std::string target = base + " sslmode=disable" + right;
  RunResult written = RunWriter({target, "lot-1", "1"});
  ASSERT_EQ(written.exitCode, 0) << written.err;
  RunResult history = History({target, "--lot", "lot-1", "--json"});
  ASSERT_EQ(history.exitCode, 0) << history.err;
  EXPECT_EQ(history.out.find(password), std::string::npos) << history.out;
  EXPECT_NE(history.out.find("password=***"), std::string::npos) << history.out;
}

}  // namespace
}  // namespace lutorix_test
