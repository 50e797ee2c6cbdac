#include "records/record_store.h"

#include <cmath>

#include "records/schema.h"
#include "records/target.h"
#include "records/utc_time.h"

namespace lutorix {

namespace {

// The figures' columns of profile_figures, in the order of kFigures.
constexpr char kFigureColumns[] =
    "white_delta_e, white_delta_e_low, white_delta_e_high, "
    "white_delta_xy, white_delta_xy_low, white_delta_xy_high, "
    "mean_grey_delta_e, mean_grey_delta_e_low, mean_grey_delta_e_high, "
    "max_grey_delta_e, max_grey_delta_e_low, max_grey_delta_e_high, "
    "gamma_50, gamma_50_low, gamma_50_high, "
    "contrast, contrast_low, contrast_high";
constexpr Figure ProfileFigures::*kFigures[] = {
    &ProfileFigures::whiteDeltaE,    &ProfileFigures::whiteDeltaXy, &ProfileFigures::meanGreyDeltaE,
    &ProfileFigures::maxGreyDeltaE, &ProfileFigures::gammaAt50,    &ProfileFigures::contrast};

RecordVerdict VerdictFromName(const std::string& name) {
  if (name == "pass") return RecordVerdict::kPass;
  return name == "fail" ? RecordVerdict::kFail : RecordVerdict::kError;
}

// A run's columns lot, station, instrument, operator, program_version,
// command_line and started, from the column `first` of a row on.
RunRecord RunFromRow(const SqlRow& row, std::size_t first) {
  RunRecord run;
  run.lot = TextOf(row[first]);
  run.station = TextOf(row[first + 1]);
  run.instrument = TextOf(row[first + 2]);
  run.operatorName = TextOf(row[first + 3]);
  run.programVersion = TextOf(row[first + 4]);
  run.commandLine = TextOf(row[first + 5]);
  run.started = TextOf(row[first + 6]);
  return run;
}

// Adds `condition` to a query's text, and `value` for each of its '?', when
// the value is given; an empty value does not filter.
void Filter(const char* condition, const std::string& value, std::string* sql, std::vector<SqlValue>* values) {
  if (value.empty()) return;
  *sql += condition;
  for (const char* c = condition; *c != '\0'; ++c) {
    if (*c == '?') values->push_back(value);
  }
}

bool IsSha256(const std::string& hex) {
  return hex.size() == 64 && hex.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// A value the caller got wrong: told as the program's fault, not the
// database's.
[[nodiscard]] bool Refuse(Failure& failure, const std::string& what, const std::string& value) {
  return failure.Set(FailureKind::kOutput, "record not written: " + what, value);
}

}  // namespace

bool RecordStore::Open(Failure& failure, const std::string& target, Use use,
                       std::unique_ptr<RecordStore>* store) {
  std::unique_ptr<Database> database;
  const bool opened = KindOfTarget(target) == TargetKind::kPostgresql
                          ? OpenPostgresqlDatabase(failure, target, &database)
                          : OpenSqliteDatabase(failure, target, use == Use::kWrite, &database);
  if (!opened) return false;
  int version = 0;
  if (!ReadSchemaVersion(failure, *database, &version)) return false;
  if (use == Use::kRead && version == 0) {
    return failure.Set(FailureKind::kInput, "the database holds no records of this program",
                       database->shown());
  }
  if (use == Use::kWrite && !database->PrepareForWriting(failure)) return false;
  if (version < kSchemaVersion && !MigrateSchema(failure, *database)) return false;
  *store = std::make_unique<RecordStore>(std::move(database));
  return true;
}

bool RecordStore::StartRun(Failure& failure, const RunRecord& run, RunId* id) {
  if (!IsUtcTimestamp(run.started))
    return Refuse(failure, "start time not of the form YYYY-MM-DDTHH:MM:SSZ", run.started);
  std::lock_guard<std::mutex> lock(mutex_);
  Database& db = *database_;
  if (!db.BeginWrite(failure)) return false;
  std::vector<SqlRow> rows;
  bool done = db.Execute(failure,
                         "INSERT INTO runs (lot, station, instrument, operator, program_version, "
                         "command_line, started, finished, state) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, NULL, 'incomplete') RETURNING id",
                         {run.lot, run.station, run.instrument, run.operatorName,
                          run.programVersion, MaskPasswords(run.commandLine), run.started},
                         &rows);
  if (done) *id = IntegerOf(rows.at(0).at(0));
  for (std::size_t i = 0; done && i < run.tolerances.size(); ++i) {
    done = db.Execute(
        failure, "INSERT INTO run_tolerances (run_id, position, name, value) VALUES (?, ?, ?, ?)",
        {*id, static_cast<int64_t>(i), run.tolerances[i].first, run.tolerances[i].second}, nullptr);
  }
  if (!done || !db.Commit(failure)) {
    db.Rollback();
    return false;
  }
  return true;
}

bool RecordStore::FindIncompleteRun(Failure& failure, const std::string& lot,
                                    const std::string& station, RunId* id, bool* found) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<SqlRow> rows;
  if (!database_->Execute(
          failure,
          "SELECT id FROM runs WHERE lot = ? AND station = ? AND state = 'incomplete' "
          "ORDER BY started DESC, id DESC LIMIT 1",
          {lot, station}, &rows)) {
    return false;
  }
  *found = !rows.empty();
  if (*found) *id = IntegerOf(rows[0][0]);
  return true;
}

bool RecordStore::RecordPanel(Failure& failure, RunId run, const PanelRecord& panel) {
  if (!IsUtcTimestamp(panel.recorded)) {
    return Refuse(failure, "time not of the form YYYY-MM-DDTHH:MM:SSZ", panel.recorded);
  }
  for (const FileChecksum& file : panel.files) {
    if (!IsSha256(file.sha256))
      return Refuse(failure, "not a SHA-256 checksum of " + file.path, file.sha256);
  }
  std::lock_guard<std::mutex> lock(mutex_);
  if (!database_->BeginWrite(failure)) return false;
  if (!WritePanel(failure, run, panel) || !database_->Commit(failure)) {
    database_->Rollback();
    return false;
  }
  return true;
}

bool RecordStore::WritePanel(Failure& failure, RunId run, const PanelRecord& panel) {
  Database& db = *database_;
  const std::string kind = RecordKindName(panel.kind);
  std::vector<SqlRow> rows;
  if (!db.Execute(failure, "DELETE FROM panel_records WHERE run_id = ? AND kind = ? AND name = ?",
                  {run, kind, panel.name}, nullptr) ||
      !db.Execute(failure,
                  "INSERT INTO panel_records (run_id, kind, name, identifier, source_kind, "
                  "options, recorded, verdict, reason) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id",
                  {run, kind, panel.name, panel.identifier, panel.sourceKind, panel.options,
                   panel.recorded, std::string(RecordVerdictName(panel.verdict)), panel.reason},
                  &rows)) {
    return false;
  }
  const int64_t id = IntegerOf(rows.at(0).at(0));
  for (std::size_t i = 0; i < panel.files.size(); ++i) {
    const FileChecksum& file = panel.files[i];
    if (!db.Execute(failure,
                    "INSERT INTO file_checksums (panel_record_id, position, role, path, sha256) "
                    "VALUES (?, ?, ?, ?, ?)",
                    {id, static_cast<int64_t>(i), std::string(FileRoleName(file.role)), file.path,
                     file.sha256},
                    nullptr)) {
      return false;
    }
  }
  for (std::size_t i = 0; i < panel.profiles.size(); ++i) {
    const ProfileFigures& profile = panel.profiles[i];
    std::vector<SqlValue> values = {id, static_cast<int64_t>(i), profile.profile,
                                    std::string(FigureBasisName(profile.basis)),
                                    std::string(RecordVerdictName(profile.verdict)), profile.reason};
    std::string statement = std::string("INSERT INTO profile_figures (panel_record_id, position, profile, basis, "
                                        "verdict, reason, ") +
                            kFigureColumns + ") VALUES (?, ?, ?, ?, ?, ?";
    for (const auto member : kFigures) {
      const Figure& figure = profile.*member;
      values.insert(values.end(), {figure.value, figure.low, figure.high});
      statement += ", ?, ?, ?";
    }
    if (!db.Execute(failure, statement + ")", values, nullptr)) return false;
    if (!profile.contradiction.empty() &&
        !db.Execute(failure,
                    "INSERT INTO profile_contradictions (panel_record_id, position, contradiction) "
                    "VALUES (?, ?, ?)",
                    {id, static_cast<int64_t>(i), profile.contradiction}, nullptr)) {
      return false;
    }
    if (std::isnan(profile.aimedWhiteDeltaE) && std::isnan(profile.aimedMeanGreyDeltaE)) continue;
    if (!db.Execute(
            failure,
            "INSERT INTO profile_aims (panel_record_id, position, white_delta_e, "
            "mean_grey_delta_e) VALUES (?, ?, ?, ?)",
            {id, static_cast<int64_t>(i), profile.aimedWhiteDeltaE, profile.aimedMeanGreyDeltaE},
            nullptr)) {
      return false;
    }
  }
  const PanelRecord::Native& n = panel.native;
  if (std::isnan(n.whiteX)) return true;
  return db.Execute(
      failure,
      "INSERT INTO panel_natives (panel_record_id, white_x, white_y, white_luminance, black_x, "
      "black_y, black_luminance, contrast, red_x, red_y, green_x, green_y, blue_x, blue_y) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {id, n.whiteX, n.whiteY, n.whiteLuminance, n.blackX, n.blackY, n.blackLuminance, n.contrast,
       n.primaries[0][0], n.primaries[0][1], n.primaries[1][0], n.primaries[1][1],
       n.primaries[2][0], n.primaries[2][1]},
      nullptr);
}

bool RecordStore::RecordRejudging(Failure& failure, const RejudgingRecord& rejudging, int64_t* id) {
  if (!IsUtcTimestamp(rejudging.judged)) {
    return Refuse(failure, "time not of the form YYYY-MM-DDTHH:MM:SSZ", rejudging.judged);
  }
  std::lock_guard<std::mutex> lock(mutex_);
  Database& db = *database_;
  if (!db.BeginWrite(failure)) return false;
  std::vector<SqlRow> rows;
  bool done = db.Execute(
      failure,
      "INSERT INTO rejudgings (station, program_version, command_line, judged, verdicts_file) "
      "VALUES (?, ?, ?, ?, ?) RETURNING id",
      {rejudging.station, rejudging.programVersion, MaskPasswords(rejudging.commandLine),
       rejudging.judged, rejudging.verdictsFile},
      &rows);
  if (done) *id = IntegerOf(rows.at(0).at(0));
  for (std::size_t i = 0; done && i < rejudging.tolerances.size(); ++i) {
    done = db.Execute(
        failure,
        "INSERT INTO rejudging_tolerances (rejudging_id, position, name, value) VALUES (?, ?, ?, "
        "?)",
        {*id, static_cast<int64_t>(i), rejudging.tolerances[i].first,
         rejudging.tolerances[i].second},
        nullptr);
  }
  for (std::size_t p = 0; done && p < rejudging.panels.size(); ++p) {
    const RejudgedPanel& panel = rejudging.panels[p];
    rows.clear();
    done = db.Execute(
        failure,
        "SELECT panel_records.id FROM panel_records JOIN runs ON runs.id = panel_records.run_id "
        "WHERE panel_records.kind = 'calibration' AND panel_records.name = ? AND "
        "panel_records.identifier = ? AND panel_records.recorded = ? AND runs.station = ? "
        "ORDER BY panel_records.id DESC LIMIT 1",
        {panel.name, panel.identifier, panel.recorded, rejudging.station}, &rows);
    if (done && rows.empty()) {
      done = failure.Set(FailureKind::kInput,
                         "no record of the lot's panel " + panel.name + " (recorded " +
                             panel.recorded + ") in the records database",
                         db.shown());
    }
    if (!done) break;
    const int64_t record = IntegerOf(rows[0][0]);
    done = db.Execute(
        failure,
        "INSERT INTO rejudged_panels (rejudging_id, panel_record_id, verdict) VALUES (?, ?, ?)",
        {*id, record, RecordVerdictName(panel.verdict)}, nullptr);
    for (std::size_t i = 0; done && i < panel.profiles.size(); ++i) {
      const RejudgedProfile& profile = panel.profiles[i];
      done = db.Execute(
          failure,
          "INSERT INTO rejudged_profiles (rejudging_id, panel_record_id, position, profile, "
          "verdict, reason) VALUES (?, ?, ?, ?, ?, ?)",
          {*id, record, static_cast<int64_t>(i), profile.profile,
           RecordVerdictName(profile.verdict), profile.reason},
          nullptr);
    }
  }
  if (!done || !db.Commit(failure)) {
    db.Rollback();
    return false;
  }
  return true;
}

bool RecordStore::FinishRun(Failure& failure, RunId run, const std::string& finished) {
  if (!IsUtcTimestamp(finished))
    return Refuse(failure, "end time not of the form YYYY-MM-DDTHH:MM:SSZ", finished);
  std::lock_guard<std::mutex> lock(mutex_);
  return database_->Execute(failure,
                            "UPDATE runs SET finished = ?, state = 'complete' WHERE id = ?",
                            {finished, run}, nullptr);
}

bool RecordStore::Runs(Failure& failure, const RecordQuery& query, std::vector<StoredRun>* runs) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string sql =
      "SELECT r.id, r.lot, r.station, r.instrument, r.operator, r.program_version, r.command_line, r.started, "
      "r.finished, r.state, "
      "COALESCE(SUM(CASE WHEN p.verdict = 'pass' THEN 1 ELSE 0 END), 0), "
      "COALESCE(SUM(CASE WHEN p.verdict = 'fail' THEN 1 ELSE 0 END), 0), "
      "COALESCE(SUM(CASE WHEN p.verdict = 'error' THEN 1 ELSE 0 END), 0) "
      "FROM runs r LEFT JOIN panel_records p ON p.run_id = r.id WHERE 1 = 1";
  std::vector<SqlValue> values;
  Filter(" AND r.lot = ?", query.lot, &sql, &values);
  Filter(" AND r.started >= ?", query.since, &sql, &values);
  sql += " GROUP BY r.id, r.lot, r.station, r.instrument, r.operator, r.program_version, r.command_line, "
         "r.started, r.finished, r.state ORDER BY r.started, r.id";
  std::vector<SqlRow> rows;
  if (!database_->Execute(failure, sql, values, &rows)) return false;
  for (const SqlRow& row : rows) {
    StoredRun stored;
    stored.id = IntegerOf(row[0]);
    stored.run = RunFromRow(row, 1);
    RunRecord& run = stored.run;
    stored.finished = TextOf(row[8]);
    stored.complete = TextOf(row[9]) == "complete";
    stored.pass = IntegerOf(row[10]);
    stored.fail = IntegerOf(row[11]);
    stored.error = IntegerOf(row[12]);
    std::vector<SqlRow> tolerances;
    if (!database_->Execute(
            failure, "SELECT name, value FROM run_tolerances WHERE run_id = ? ORDER BY position",
            {stored.id}, &tolerances)) {
      return false;
    }
    for (const SqlRow& t : tolerances) run.tolerances.emplace_back(TextOf(t[0]), TextOf(t[1]));
    runs->push_back(std::move(stored));
  }
  return true;
}

bool RecordStore::Panels(Failure& failure, const RecordQuery& query, RunId run, bool details,
                         std::vector<StoredPanel>* panels) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string sql =
      "SELECT p.id, p.kind, p.name, p.identifier, p.source_kind, p.options, p.recorded, p.verdict, p.reason, "
      "p.run_id, r.lot, r.station, r.instrument, r.operator, r.program_version, r.command_line, r.started "
      "FROM panel_records p JOIN runs r ON r.id = p.run_id WHERE 1 = 1";
  std::vector<SqlValue> values;
  Filter(" AND (p.identifier = ? OR p.name = ?)", query.panel, &sql, &values);
  Filter(" AND r.lot = ?", query.lot, &sql, &values);
  Filter(" AND p.recorded >= ?", query.since, &sql, &values);
  if (run != 0) {
    sql += " AND p.run_id = ?";
    values.push_back(run);
  }
  sql += " ORDER BY p.recorded, p.id";
  std::vector<SqlRow> rows;
  if (!database_->Execute(failure, sql, values, &rows)) return false;
  for (const SqlRow& row : rows) {
    StoredPanel stored;
    PanelRecord& panel = stored.panel;
    panel.kind = TextOf(row[1]) == "verification" ? RecordKind::kVerification : RecordKind::kCalibration;
    panel.name = TextOf(row[2]);
    panel.identifier = TextOf(row[3]);
    panel.sourceKind = TextOf(row[4]);
    panel.options = TextOf(row[5]);
    panel.recorded = TextOf(row[6]);
    panel.verdict = VerdictFromName(TextOf(row[7]));
    panel.reason = TextOf(row[8]);
    stored.runId = IntegerOf(row[9]);
    stored.run = RunFromRow(row, 10);
    if (details && !ReadDetails(failure, IntegerOf(row[0]), &panel)) return false;
    panels->push_back(std::move(stored));
  }
  return true;
}

bool RecordStore::ReadDetails(Failure& failure, int64_t recordId, PanelRecord* panel) {
  std::vector<SqlRow> rows;
  if (!database_->Execute(failure,
                          "SELECT role, path, sha256 FROM file_checksums WHERE panel_record_id = ? "
                          "ORDER BY position",
                          {recordId}, &rows)) {
    return false;
  }
  for (const SqlRow& row : rows) {
    panel->files.push_back({TextOf(row[0]) == "input" ? FileRole::kInput : FileRole::kOutput, TextOf(row[1]),
                            TextOf(row[2])});
  }
  rows.clear();
  if (!database_->Execute(failure,
                          std::string("SELECT profile, basis, verdict, reason, ") + kFigureColumns +
                              " FROM profile_figures WHERE panel_record_id = ? ORDER BY position",
                          {recordId}, &rows)) {
    return false;
  }
  for (const SqlRow& row : rows) {
    ProfileFigures profile;
    profile.profile = TextOf(row[0]);
    profile.basis = TextOf(row[1]) == "measured" ? FigureBasis::kMeasured : FigureBasis::kPredicted;
    profile.verdict = VerdictFromName(TextOf(row[2]));
    profile.reason = TextOf(row[3]);
    std::size_t column = 4;
    for (const auto member : kFigures) {
      Figure& figure = profile.*member;
      figure.value = NumberOf(row[column++]);
      figure.low = NumberOf(row[column++]);
      figure.high = NumberOf(row[column++]);
    }
    panel->profiles.push_back(std::move(profile));
  }
  // The rows of a table keyed by the profile's position, each handed with
  // the profile it belongs to (a position no profile has is passed over).
  const auto readByProfile = [&](const char* query, const auto& take) {
    rows.clear();
    if (!database_->Execute(failure, query, {recordId}, &rows)) return false;
    for (const SqlRow& row : rows) {
      const int64_t position = IntegerOf(row[0]);
      if (position < 0 || static_cast<std::size_t>(position) >= panel->profiles.size()) continue;
      take(row, panel->profiles[static_cast<std::size_t>(position)]);
    }
    return true;
  };
  if (!readByProfile("SELECT position, white_delta_e, mean_grey_delta_e FROM profile_aims "
                     "WHERE panel_record_id = ?",
                     [](const SqlRow& row, ProfileFigures& profile) {
                       profile.aimedWhiteDeltaE = NumberOf(row[1]);
                       profile.aimedMeanGreyDeltaE = NumberOf(row[2]);
                     }) ||
      !readByProfile("SELECT position, contradiction FROM profile_contradictions "
                     "WHERE panel_record_id = ?",
                     [](const SqlRow& row, ProfileFigures& profile) {
                       profile.contradiction = TextOf(row[1]);
                     })) {
    return false;
  }
  rows.clear();
  if (!database_->Execute(failure,
                          "SELECT white_x, white_y, white_luminance, black_x, black_y, "
                          "black_luminance, contrast, red_x, red_y, green_x, green_y, blue_x, "
                          "blue_y FROM panel_natives WHERE panel_record_id = ?",
                          {recordId}, &rows)) {
    return false;
  }
  if (!rows.empty()) {
    const SqlRow& row = rows[0];
    PanelRecord::Native& n = panel->native;
    n = {NumberOf(row[0]), NumberOf(row[1]), NumberOf(row[2]), NumberOf(row[3]),
         NumberOf(row[4]), NumberOf(row[5]), NumberOf(row[6])};
    for (std::size_t c = 0; c < 3; ++c) {
      n.primaries[c][0] = NumberOf(row[7 + 2 * c]);
      n.primaries[c][1] = NumberOf(row[8 + 2 * c]);
    }
  }
  return true;
}

}  // namespace lutorix
