// The store through its C++ interface, on each database: what is written
// is read back as it was, a panel's record is whole or absent, a run goes
// on where it stopped, and a database of a newer program is refused
// untouched; a database of the first schema is brought to the program's and
// a lot judged again is kept beside its records.
#include "records/record_store.h"

#include <gtest/gtest.h>

#include <thread>

#include "records/record_fixture.h"
#include "records/schema.h"
#include "records/test_database.h"

namespace lutorix {
namespace {

using lutorix_test::Backend;
using lutorix_test::SamplePanel;
using lutorix_test::SampleRun;

constexpr char kAt[] = "2026-12-17T10:15:03Z";

class RecordStoreTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    database_ = std::make_unique<lutorix_test::TestDatabase>(GetParam());
    if (GetParam() == Backend::kPostgresql && lutorix_test::PostgresqlServer().empty()) {
      GTEST_SKIP() << database_->error();
    }
    ASSERT_TRUE(database_->ready()) << database_->error();
  }

  std::unique_ptr<RecordStore> Open(RecordStore::Use use = RecordStore::Use::kWrite) {
    std::unique_ptr<RecordStore> store;
    Failure failure;
    EXPECT_TRUE(RecordStore::Open(failure, target(), use, &store))
        << failure.what << ": " << failure.subject;
    return store;
  }

  const std::string& target() const { return database_->target(); }

  std::unique_ptr<lutorix_test::TestDatabase> database_;
};

void ExpectSameFigure(const Figure& a, const Figure& b, const std::string& where) {
  for (const auto& [x, y] : {std::pair{a.value, b.value}, {a.low, b.low}, {a.high, b.high}}) {
    if (std::isnan(x)) {
      EXPECT_TRUE(std::isnan(y)) << where;
    } else {
      EXPECT_EQ(x, y) << where;
    }
  }
}

void ExpectSamePanel(const PanelRecord& a, const PanelRecord& b) {
  EXPECT_EQ(a.kind, b.kind);
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.identifier, b.identifier);
  EXPECT_EQ(a.sourceKind, b.sourceKind);
  EXPECT_EQ(a.options, b.options);
  EXPECT_EQ(a.recorded, b.recorded);
  EXPECT_EQ(a.verdict, b.verdict);
  EXPECT_EQ(a.reason, b.reason);
  ASSERT_EQ(a.files.size(), b.files.size());
  for (std::size_t i = 0; i < a.files.size(); ++i) {
    EXPECT_EQ(a.files[i].role, b.files[i].role);
    EXPECT_EQ(a.files[i].path, b.files[i].path);
    EXPECT_EQ(a.files[i].sha256, b.files[i].sha256);
  }
  const PanelRecord::Native &na = a.native, &nb = b.native;
  for (const auto& [x, y] : {std::pair{na.whiteX, nb.whiteX},
                             {na.whiteY, nb.whiteY},
                             {na.whiteLuminance, nb.whiteLuminance},
                             {na.blackX, nb.blackX},
                             {na.blackY, nb.blackY},
                             {na.blackLuminance, nb.blackLuminance},
                             {na.contrast, nb.contrast},
                             {na.primaries[0][0], nb.primaries[0][0]},
                             {na.primaries[1][1], nb.primaries[1][1]},
                             {na.primaries[2][0], nb.primaries[2][0]}}) {
    if (std::isnan(x)) {
      EXPECT_TRUE(std::isnan(y)) << "native colours";
    } else {
      EXPECT_EQ(x, y) << "native colours";
    }
  }
  ASSERT_EQ(a.profiles.size(), b.profiles.size());
  for (std::size_t i = 0; i < a.profiles.size(); ++i) {
    const ProfileFigures &x = a.profiles[i], &y = b.profiles[i];
    EXPECT_EQ(x.profile, y.profile);
    EXPECT_EQ(x.basis, y.basis);
    EXPECT_EQ(x.verdict, y.verdict);
    EXPECT_EQ(x.reason, y.reason);
    EXPECT_EQ(x.contradiction, y.contradiction);
    ExpectSameFigure(x.whiteDeltaE, y.whiteDeltaE, x.profile + " white ΔE");
    ExpectSameFigure(x.whiteDeltaXy, y.whiteDeltaXy, x.profile + " white Δxy");
    ExpectSameFigure(x.meanGreyDeltaE, y.meanGreyDeltaE, x.profile + " mean grey");
    ExpectSameFigure(x.maxGreyDeltaE, y.maxGreyDeltaE, x.profile + " max grey");
    ExpectSameFigure(x.gammaAt50, y.gammaAt50, x.profile + " gamma");
    ExpectSameFigure(x.contrast, y.contrast, x.profile + " contrast");
    ExpectSameFigure({x.aimedWhiteDeltaE, NAN, NAN}, {y.aimedWhiteDeltaE, NAN, NAN},
                     x.profile + " aimed white");
    ExpectSameFigure({x.aimedMeanGreyDeltaE, NAN, NAN}, {y.aimedMeanGreyDeltaE, NAN, NAN},
                     x.profile + " aimed mean grey");
  }
}

TEST_P(RecordStoreTest, RunAndPanelsReadBackAsWritten) {
  auto store = Open();
  ASSERT_TRUE(store);
  RunRecord run = SampleRun("lot-0042", "line-1", kAt);
  run.commandLine = "lutorix --lot lot-0042 out --db postgresql://line:s3cret@db.example/lots";
  RunId id = 0;
  Failure failure;
  ASSERT_TRUE(store->StartRun(failure, run, &id)) << failure.what;
  std::vector<PanelRecord> written;
  for (int i : {1, 7, 11}) {  // a pass, a fail, an error
    written.push_back(SamplePanel("lot-0042", i, kAt));
    ASSERT_TRUE(store->RecordPanel(failure, id, written.back())) << failure.what;
  }
  PanelRecord verification = SamplePanel("lot-0042", 2, "2026-12-18T08:00:00Z");
  verification.kind = RecordKind::kVerification;
  verification.profiles[0].basis = FigureBasis::kMeasured;
  ASSERT_TRUE(store->RecordPanel(failure, id, verification)) << failure.what;
  written.push_back(verification);
  ASSERT_TRUE(store->FinishRun(failure, id, "2026-12-17T10:20:00Z")) << failure.what;

  // Read through a connection of its own, as --history reads.
  auto reader = Open(RecordStore::Use::kRead);
  ASSERT_TRUE(reader);
  std::vector<StoredRun> runs;
  ASSERT_TRUE(reader->Runs(failure, RecordQuery{}, &runs)) << failure.what;
  ASSERT_EQ(runs.size(), 1u);
  const StoredRun& stored = runs[0];
  EXPECT_EQ(stored.id, id);
  EXPECT_TRUE(stored.complete);
  EXPECT_EQ(stored.finished, "2026-12-17T10:20:00Z");
  EXPECT_EQ(stored.run.lot, run.lot);
  EXPECT_EQ(stored.run.station, run.station);
  EXPECT_EQ(stored.run.instrument, run.instrument);
  EXPECT_EQ(stored.run.operatorName, run.operatorName);
  EXPECT_EQ(stored.run.programVersion, run.programVersion);
  EXPECT_EQ(stored.run.started, run.started);
  EXPECT_EQ(stored.run.tolerances, run.tolerances);
  // The password is not kept.
  EXPECT_EQ(stored.run.commandLine, "lutorix --lot lot-0042 out --db postgresql://line:***@db.example/lots");
  EXPECT_EQ(stored.pass, 2);
  EXPECT_EQ(stored.fail, 1);
  EXPECT_EQ(stored.error, 1);

  std::vector<StoredPanel> panels;
  ASSERT_TRUE(reader->Panels(failure, RecordQuery{}, id, true, &panels)) << failure.what;
  ASSERT_EQ(panels.size(), written.size());
  for (std::size_t i = 0; i < panels.size(); ++i) {
    SCOPED_TRACE(written[i].name);
    EXPECT_EQ(panels[i].runId, id);
    EXPECT_EQ(panels[i].run.station, "line-1");
    ExpectSamePanel(panels[i].panel, written[i]);
  }
}

// The filters of the history: a panel by identifier or name, a lot, a time.
TEST_P(RecordStoreTest, QueriesFilterByPanelLotAndTime) {
  auto store = Open();
  ASSERT_TRUE(store);
  Failure failure;
  const struct {
    const char* lot;
    const char* at;
    int panels;
  } runs[] = {{"lot-A", "2026-12-01T08:00:00Z", 3}, {"lot-B", "2026-12-10T08:00:00Z", 2},
              {"lot-A", "2026-12-20T08:00:00Z", 1}};
  for (const auto& r : runs) {
    RunId id = 0;
    ASSERT_TRUE(store->StartRun(failure, SampleRun(r.lot, "line-1", r.at), &id)) << failure.what;
    for (int i = 1; i <= r.panels; ++i)
      ASSERT_TRUE(store->RecordPanel(failure, id, SamplePanel(r.lot, i, r.at)));
    ASSERT_TRUE(store->FinishRun(failure, id, r.at));
  }
  const struct {
    RecordQuery query;
    std::size_t runs, panels;
  } cases[] = {
      {{"", "", ""}, 3, 6},
      {{"lot-A", "", ""}, 2, 4},
      {{"", "panel-0001", ""}, 3, 3},
      {{"", "LTX0002", ""}, 3, 2},  // by identifier
      {{"lot-A", "panel-0001", ""}, 2, 2},
      {{"", "panel-0001", "2026-12-10T08:00:00Z"}, 2, 2},
      {{"", "", "2026-12-21T00:00:00Z"}, 0, 0},
      {{"", "panel-9999", ""}, 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("lot '" + c.query.lot + "' panel '" + c.query.panel + "' since '" + c.query.since + "'");
    std::vector<StoredRun> found;
    RecordQuery runQuery = c.query;
    runQuery.panel.clear();
    ASSERT_TRUE(store->Runs(failure, runQuery, &found)) << failure.what;
    EXPECT_EQ(found.size(), c.runs);
    std::vector<StoredPanel> panels;
    ASSERT_TRUE(store->Panels(failure, c.query, 0, false, &panels)) << failure.what;
    EXPECT_EQ(panels.size(), c.panels);
    for (std::size_t i = 1; i < panels.size(); ++i) EXPECT_LE(panels[i - 1].panel.recorded, panels[i].panel.recorded);
  }
}

// A run stopped half-way stays incomplete with whole panels; a resumed run
// finds it, a panel recorded again replaces its record, and the run ends
// complete with every panel once.
TEST_P(RecordStoreTest, StoppedRunIsResumedInTheSameRow) {
  Failure failure;
  RunId first = 0;
  {
    auto store = Open();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->StartRun(failure, SampleRun("lot-7", "line-2", kAt), &first));
    for (int i = 1; i <= 3; ++i)
      ASSERT_TRUE(store->RecordPanel(failure, first, SamplePanel("lot-7", i, kAt)));
  }  // the process ends here without finishing the run
  auto store = Open();
  ASSERT_TRUE(store);
  RunId resumed = 0;
  bool found = false;
  ASSERT_TRUE(store->FindIncompleteRun(failure, "lot-7", "line-1", &resumed, &found));
  EXPECT_FALSE(found) << "another station's run";
  ASSERT_TRUE(store->FindIncompleteRun(failure, "lot-7", "line-2", &resumed, &found));
  ASSERT_TRUE(found);
  EXPECT_EQ(resumed, first);
  PanelRecord again = SamplePanel("lot-7", 3, "2026-12-17T11:00:00Z");
  again.verdict = RecordVerdict::kFail;
  for (int i = 4; i <= 5; ++i)
    ASSERT_TRUE(store->RecordPanel(failure, resumed, SamplePanel("lot-7", i, kAt)));
  ASSERT_TRUE(store->RecordPanel(failure, resumed, again));
  ASSERT_TRUE(store->FinishRun(failure, resumed, "2026-12-17T11:00:00Z"));

  std::vector<StoredRun> runs;
  ASSERT_TRUE(store->Runs(failure, RecordQuery{}, &runs));
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_TRUE(runs[0].complete);
  EXPECT_EQ(runs[0].pass + runs[0].fail + runs[0].error, 5);
  std::vector<StoredPanel> panels;
  ASSERT_TRUE(store->Panels(failure, RecordQuery{"", "panel-0003", ""}, 0, true, &panels));
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_EQ(panels[0].panel.verdict, RecordVerdict::kFail);
  EXPECT_EQ(panels[0].panel.profiles.size(), static_cast<std::size_t>(lutorix_test::kSampleProfiles));
  ASSERT_TRUE(store->FindIncompleteRun(failure, "lot-7", "line-2", &resumed, &found));
  EXPECT_FALSE(found);
}

// A panel whose record fails half-way (its figures' table is gone) leaves
// nothing of it: not its row, not its files.
TEST_P(RecordStoreTest, PanelRecordIsWholeOrAbsent) {
  auto store = Open();
  ASSERT_TRUE(store);
  Failure failure;
  RunId id = 0;
  ASSERT_TRUE(store->StartRun(failure, SampleRun("lot-1", "line-1", kAt), &id));
  ASSERT_TRUE(store->RecordPanel(failure, id, SamplePanel("lot-1", 1, kAt)));
  auto raw = database_->Connect();
  ASSERT_TRUE(raw);
  ASSERT_TRUE(
      raw->Execute(failure, "ALTER TABLE profile_figures RENAME TO figures_away", {}, nullptr))
      << failure.what;
  EXPECT_FALSE(store->RecordPanel(failure, id, SamplePanel("lot-1", 2, kAt)));
  EXPECT_EQ(failure.kind, FailureKind::kOutput);
  ASSERT_TRUE(
      raw->Execute(failure, "ALTER TABLE figures_away RENAME TO profile_figures", {}, nullptr))
      << failure.what;
  std::vector<SqlRow> rows;
  ASSERT_TRUE(raw->Execute(
      failure,
      "SELECT (SELECT COUNT(*) FROM panel_records), (SELECT COUNT(*) FROM file_checksums), "
      "(SELECT COUNT(*) FROM profile_figures)",
      {}, &rows));
  EXPECT_EQ(IntegerOf(rows[0][0]), 1);
  EXPECT_EQ(IntegerOf(rows[0][1]), lutorix_test::kSampleFiles);
  EXPECT_EQ(IntegerOf(rows[0][2]), lutorix_test::kSampleProfiles);
  // The store goes on after the failure.
  EXPECT_TRUE(store->RecordPanel(failure, id, SamplePanel("lot-1", 2, kAt))) << failure.what;
}

// Values a caller got wrong are refused before the database is touched.
TEST_P(RecordStoreTest, MalformedValuesAreRefused) {
  auto store = Open();
  ASSERT_TRUE(store);
  Failure failure;
  RunId id = 0;
  EXPECT_FALSE(store->StartRun(failure, SampleRun("lot-1", "line-1", "2026-12-17 10:15"), &id));
  ASSERT_TRUE(store->StartRun(failure, SampleRun("lot-1", "line-1", kAt), &id));
  PanelRecord panel = SamplePanel("lot-1", 1, kAt);
  panel.files[1].sha256 = "ABC";
  EXPECT_FALSE(store->RecordPanel(failure, id, panel));
  EXPECT_NE(failure.what.find("SHA-256"), std::string::npos) << failure.what;
  EXPECT_FALSE(store->FinishRun(failure, id, "yesterday"));
  std::vector<StoredPanel> panels;
  ASSERT_TRUE(store->Panels(failure, RecordQuery{}, 0, false, &panels));
  EXPECT_TRUE(panels.empty());
}

// A database a newer program wrote is refused, for writing and for reading,
// and left as it is; an older one is brought to the program's version.
TEST_P(RecordStoreTest, NewerSchemaIsRefusedUntouched) {
  ASSERT_TRUE(Open());
  auto raw = database_->Connect();
  ASSERT_TRUE(raw);
  Failure failure;
  ASSERT_TRUE(raw->Execute(failure, "UPDATE lutorix_schema SET version = ?",
                           {int64_t{kSchemaVersion + 1}}, nullptr));
  const std::string before =
      GetParam() == Backend::kSqlite ? lutorix_test::ReadFile(target()) : std::string();
  for (const auto use : {RecordStore::Use::kWrite, RecordStore::Use::kRead}) {
    std::unique_ptr<RecordStore> store;
    EXPECT_FALSE(RecordStore::Open(failure, target(), use, &store));
    EXPECT_EQ(failure.kind, FailureKind::kInput);
    EXPECT_NE(failure.what.find("newer"), std::string::npos) << failure.what;
  }
  if (GetParam() == Backend::kSqlite) {
    EXPECT_EQ(lutorix_test::ReadFile(target()), before);
  }
  std::vector<SqlRow> rows;
  ASSERT_TRUE(raw->Execute(failure, "SELECT version FROM lutorix_schema", {}, &rows));
  EXPECT_EQ(IntegerOf(rows.at(0).at(0)), kSchemaVersion + 1);
}

int64_t CountOf(Database& db, const std::string& sql) {
  std::vector<SqlRow> rows;
  Failure failure;
  EXPECT_TRUE(db.Execute(failure, sql, {}, &rows)) << failure.what;
  return rows.empty() ? -1 : IntegerOf(rows[0][0]);
}

// A database of the first schema, holding a lot's records, is brought to
// the program's version with its records as they were; the lot judged again
// goes beside them, all or nothing, and only beside the records of that
// station.
TEST_P(RecordStoreTest, FirstSchemaMigratedAndRejudgingBesideItsRecords) {
  std::unique_ptr<Database> raw;
  Failure failure;
  if (GetParam() == Backend::kSqlite) {
    ASSERT_TRUE(OpenSqliteDatabase(failure, target(), true, &raw)) << failure.what;
  } else {
    raw = database_->Connect();
  }
  ASSERT_TRUE(raw);
  ASSERT_TRUE(MigrateSchema(failure, *raw, 1)) << failure.what;
  RunId run = 0;
  std::vector<PanelRecord> old;
  for (int i : {1, 7}) {
    old.push_back(SamplePanel("lot-0042", i, kAt));
    old.back().native = {};  // the first schema keeps no native colours, nor aims
    for (ProfileFigures& f : old.back().profiles) {
      f.aimedWhiteDeltaE = f.aimedMeanGreyDeltaE = NAN;
      f.contradiction.clear();
    }
  }
  {
    RecordStore first(std::move(raw));
    ASSERT_TRUE(first.StartRun(failure, SampleRun("lot-0042", "line-1", kAt), &run))
        << failure.what;
    for (const PanelRecord& panel : old) ASSERT_TRUE(first.RecordPanel(failure, run, panel));
  }
  auto store = Open();
  ASSERT_TRUE(store);
  auto look = database_->Connect();
  ASSERT_TRUE(look);
  EXPECT_EQ(CountOf(*look, "SELECT version FROM lutorix_schema"), kSchemaVersion);

  RejudgingRecord rejudging;
  rejudging.station = "line-1";
  rejudging.programVersion = "lutorix 0.1.0";
  rejudging.commandLine = "lutorix --rejudge out --db postgresql://line:s3cret@db.example/lots";
  rejudging.judged = "2026-12-18T09:00:00Z";
  rejudging.verdictsFile = "out/lot.rejudged-1.json";
  rejudging.tolerances = {{"sRGB (Default).mean_grey_delta_e", "0.3"}};
  for (int i : {1, 7}) {
    const std::string name = lutorix_test::SamplePanelName(i);
    rejudging.panels.push_back({name,
                                "LTX" + name.substr(6),
                                kAt,
                                RecordVerdict::kFail,
                                {{"sRGB (Default)", RecordVerdict::kFail, "mean grey 0.52 > 0.30"},
                                 {"Full", RecordVerdict::kPass, ""}}});
  }
  int64_t id = 0;
  ASSERT_TRUE(store->RecordRejudging(failure, rejudging, &id)) << failure.what;
  std::vector<SqlRow> rows;
  ASSERT_TRUE(
      look->Execute(failure,
                    "SELECT panel_records.name, panel_records.verdict, rejudged_panels.verdict "
                    "FROM rejudged_panels JOIN panel_records ON panel_records.id = "
                    "rejudged_panels.panel_record_id WHERE rejudging_id = ? ORDER BY 1",
                    {id}, &rows));
  ASSERT_EQ(rows.size(), 2u);
  const char* before[] = {"pass", "fail"};  // as the lot judged them
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(TextOf(rows[i][0]), rejudging.panels[i].name);
    EXPECT_EQ(TextOf(rows[i][1]), before[i]);
    EXPECT_EQ(TextOf(rows[i][2]), "fail");
  }
  EXPECT_EQ(CountOf(*look, "SELECT count(*) FROM rejudged_profiles WHERE verdict = 'fail'"), 2);
  EXPECT_EQ(CountOf(*look, "SELECT count(*) FROM rejudging_tolerances"), 1);
  rows.clear();
  ASSERT_TRUE(look->Execute(failure, "SELECT command_line FROM rejudgings", {}, &rows));
  EXPECT_EQ(TextOf(rows.at(0).at(0)),
            "lutorix --rejudge out --db postgresql://line:***@db.example/lots");
  std::vector<StoredPanel> panels;
  ASSERT_TRUE(store->Panels(failure, RecordQuery{}, run, true, &panels));
  ASSERT_EQ(panels.size(), 2u);
  ExpectSamePanel(panels[0].panel, old[0]);
  ExpectSamePanel(panels[1].panel, old[1]);

  // A panel the station did not record, or another station: nothing written.
  RejudgingRecord unknown = rejudging;
  unknown.panels.push_back({"panel-0099", "LTX0099", kAt, RecordVerdict::kPass, {}});
  RejudgingRecord elsewhere = rejudging;
  elsewhere.station = "line-2";
  for (const RejudgingRecord& refused : {unknown, elsewhere}) {
    EXPECT_FALSE(store->RecordRejudging(failure, refused, &id));
    EXPECT_EQ(failure.kind, FailureKind::kInput);
  }
  EXPECT_EQ(CountOf(*look, "SELECT count(*) FROM rejudgings"), 1);
  EXPECT_EQ(CountOf(*look, "SELECT count(*) FROM rejudged_panels"), 2);
}

// A lot's threads share one store: their panels' records do not mix.
TEST_P(RecordStoreTest, ThreadsShareOneStore) {
  auto store = Open();
  ASSERT_TRUE(store);
  Failure failure;
  RunId id = 0;
  ASSERT_TRUE(store->StartRun(failure, SampleRun("lot-threads", "line-1", kAt), &id));
  constexpr int kThreads = 4, kEach = 15;
  std::vector<std::thread> threads;
  std::vector<int> failed(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 1; i <= kEach; ++i) {
        Failure mine;
        if (!store->RecordPanel(mine, id, SamplePanel("lot-threads", t * kEach + i, kAt)))
          ++failed[t];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failed, std::vector<int>(kThreads, 0));
  std::vector<StoredPanel> panels;
  ASSERT_TRUE(store->Panels(failure, RecordQuery{}, id, true, &panels));
  ASSERT_EQ(panels.size(), static_cast<std::size_t>(kThreads * kEach));
  for (const StoredPanel& stored : panels) {
    const int index = std::stoi(stored.panel.name.substr(6));
    ExpectSamePanel(stored.panel, SamplePanel("lot-threads", index, kAt));
  }
}

INSTANTIATE_TEST_SUITE_P(Databases, RecordStoreTest, ::testing::Values(Backend::kSqlite, Backend::kPostgresql),
                         lutorix_test::BackendTestName());

}  // namespace
}  // namespace lutorix
