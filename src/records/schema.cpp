#include "records/schema.h"

#include <string>

namespace lutorix {

namespace {

// One step: the statements that bring a database of version `to - 1` to
// version `to`. "{id}" is the dialect's automatic row number key.
struct SchemaStep {
  int to;
  std::vector<const char*> statements;
};

const SchemaStep kSteps[] = {
    {1,
     {
         "CREATE TABLE lutorix_schema (version INTEGER NOT NULL)",
         "CREATE TABLE runs ("
         " id {id},"
         " lot TEXT NOT NULL,"
         " station TEXT NOT NULL,"
         " instrument TEXT NOT NULL,"
         " operator TEXT NOT NULL,"
         " program_version TEXT NOT NULL,"
         " command_line TEXT NOT NULL,"
         " started TEXT NOT NULL,"
         " finished TEXT,"
         " state TEXT NOT NULL CHECK (state IN ('incomplete', 'complete')))",
         "CREATE INDEX runs_by_lot ON runs (lot, started)",
         "CREATE INDEX runs_by_start ON runs (started)",
         "CREATE TABLE run_tolerances ("
         " run_id BIGINT NOT NULL REFERENCES runs (id) ON DELETE CASCADE,"
         " position INTEGER NOT NULL,"
         " name TEXT NOT NULL,"
         " value TEXT NOT NULL,"
         " PRIMARY KEY (run_id, position))",
         "CREATE TABLE panel_records ("
         " id {id},"
         " run_id BIGINT NOT NULL REFERENCES runs (id) ON DELETE CASCADE,"
         " kind TEXT NOT NULL CHECK (kind IN ('calibration', 'verification')),"
         " name TEXT NOT NULL,"
         " identifier TEXT NOT NULL,"
         " source_kind TEXT NOT NULL,"
         " options TEXT NOT NULL,"
         " recorded TEXT NOT NULL,"
         " verdict TEXT NOT NULL CHECK (verdict IN ('pass', 'fail', 'error')),"
         " reason TEXT NOT NULL,"
         " UNIQUE (run_id, kind, name))",
         "CREATE INDEX panel_records_by_identifier ON panel_records (identifier, recorded)",
         "CREATE INDEX panel_records_by_name ON panel_records (name, recorded)",
         "CREATE TABLE file_checksums ("
         " panel_record_id BIGINT NOT NULL REFERENCES panel_records (id) ON DELETE CASCADE,"
         " position INTEGER NOT NULL,"
         " role TEXT NOT NULL CHECK (role IN ('input', 'output')),"
         " path TEXT NOT NULL,"
         " sha256 TEXT NOT NULL CHECK (length(sha256) = 64),"
         " PRIMARY KEY (panel_record_id, position))",
         "CREATE TABLE profile_figures ("
         " panel_record_id BIGINT NOT NULL REFERENCES panel_records (id) ON DELETE CASCADE,"
         " position INTEGER NOT NULL,"
         " profile TEXT NOT NULL,"
         " basis TEXT NOT NULL CHECK (basis IN ('predicted', 'measured')),"
         " verdict TEXT NOT NULL CHECK (verdict IN ('pass', 'fail', 'error')),"
         " reason TEXT NOT NULL,"
         " white_delta_e DOUBLE PRECISION, white_delta_e_low DOUBLE PRECISION,"
         " white_delta_e_high DOUBLE PRECISION,"
         " white_delta_xy DOUBLE PRECISION, white_delta_xy_low DOUBLE PRECISION,"
         " white_delta_xy_high DOUBLE PRECISION,"
         " mean_grey_delta_e DOUBLE PRECISION, mean_grey_delta_e_low DOUBLE PRECISION,"
         " mean_grey_delta_e_high DOUBLE PRECISION,"
         " max_grey_delta_e DOUBLE PRECISION, max_grey_delta_e_low DOUBLE PRECISION,"
         " max_grey_delta_e_high DOUBLE PRECISION,"
         " gamma_50 DOUBLE PRECISION, gamma_50_low DOUBLE PRECISION, gamma_50_high DOUBLE "
         "PRECISION,"
         " contrast DOUBLE PRECISION, contrast_low DOUBLE PRECISION, contrast_high DOUBLE "
         "PRECISION,"
         " PRIMARY KEY (panel_record_id, position))",
         "INSERT INTO lutorix_schema (version) VALUES (0)",
     }},
    // The panel's own colours beside its record, for the control charts
    // over a line; and a lot judged again under other tolerances
    // (--rejudge): the judging, its tolerances, and beside each panel
    // record it judged the panel's and each profile's new verdict; the
    // records judged stay as they are.
    {2,
     {
         "CREATE TABLE panel_natives ("
         " panel_record_id BIGINT PRIMARY KEY REFERENCES panel_records (id) ON DELETE CASCADE,"
         " white_x DOUBLE PRECISION, white_y DOUBLE PRECISION, white_luminance DOUBLE PRECISION,"
         " black_x DOUBLE PRECISION, black_y DOUBLE PRECISION, black_luminance DOUBLE PRECISION,"
         " contrast DOUBLE PRECISION,"
         " red_x DOUBLE PRECISION, red_y DOUBLE PRECISION, green_x DOUBLE PRECISION,"
         " green_y DOUBLE PRECISION, blue_x DOUBLE PRECISION, blue_y DOUBLE PRECISION)",
         "CREATE TABLE profile_aims ("
         " panel_record_id BIGINT NOT NULL REFERENCES panel_records (id) ON DELETE CASCADE,"
         " position INTEGER NOT NULL,"
         " white_delta_e DOUBLE PRECISION, mean_grey_delta_e DOUBLE PRECISION,"
         " PRIMARY KEY (panel_record_id, position))",
         "CREATE TABLE profile_contradictions ("
         " panel_record_id BIGINT NOT NULL REFERENCES panel_records (id) ON DELETE CASCADE,"
         " position INTEGER NOT NULL,"
         " contradiction TEXT NOT NULL,"
         " PRIMARY KEY (panel_record_id, position))",
         "CREATE TABLE rejudgings ("
         " id {id},"
         " station TEXT NOT NULL,"
         " program_version TEXT NOT NULL,"
         " command_line TEXT NOT NULL,"
         " judged TEXT NOT NULL,"
         " verdicts_file TEXT NOT NULL)",
         "CREATE TABLE rejudging_tolerances ("
         " rejudging_id BIGINT NOT NULL REFERENCES rejudgings (id) ON DELETE CASCADE,"
         " position INTEGER NOT NULL,"
         " name TEXT NOT NULL,"
         " value TEXT NOT NULL,"
         " PRIMARY KEY (rejudging_id, position))",
         "CREATE TABLE rejudged_panels ("
         " rejudging_id BIGINT NOT NULL REFERENCES rejudgings (id) ON DELETE CASCADE,"
         " panel_record_id BIGINT NOT NULL REFERENCES panel_records (id) ON DELETE CASCADE,"
         " verdict TEXT NOT NULL CHECK (verdict IN ('pass', 'fail', 'error')),"
         " PRIMARY KEY (rejudging_id, panel_record_id))",
         "CREATE INDEX rejudged_panels_by_record ON rejudged_panels (panel_record_id)",
         "CREATE TABLE rejudged_profiles ("
         " rejudging_id BIGINT NOT NULL REFERENCES rejudgings (id) ON DELETE CASCADE,"
         " panel_record_id BIGINT NOT NULL REFERENCES panel_records (id) ON DELETE CASCADE,"
         " position INTEGER NOT NULL,"
         " profile TEXT NOT NULL,"
         " verdict TEXT NOT NULL CHECK (verdict IN ('pass', 'fail', 'error')),"
         " reason TEXT NOT NULL,"
         " PRIMARY KEY (rejudging_id, panel_record_id, position))",
     }},
};

std::string ForDialect(const char* statement, SqlDialect dialect) {
  std::string sql = statement;
  const std::string key = dialect == SqlDialect::kSqlite
                              ? "INTEGER PRIMARY KEY"
                              : "BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY";
  for (std::size_t at = sql.find("{id}"); at != std::string::npos; at = sql.find("{id}", at)) {
    sql.replace(at, 4, key);
  }
  return sql;
}

// Whether the table lutorix_schema exists; for SQLite, also whether any
// other table does.
[[nodiscard]] bool FindSchemaTable(Failure& failure, Database& database, bool* found,
                                   bool* otherTables) {
  std::vector<SqlRow> rows;
  if (database.dialect() == SqlDialect::kSqlite) {
    if (!database.Execute(failure, "SELECT name FROM sqlite_master WHERE type = 'table'", {},
                          &rows)) {
      return false;
    }
  } else if (!database.Execute(
                 failure,
                 "SELECT tablename FROM pg_catalog.pg_tables WHERE schemaname = current_schema() "
                 "AND tablename = 'lutorix_schema'",
                 {}, &rows)) {
    // Read from the catalog with the statement's own snapshot: a connection
    // that waited for another to create the tables sees them.
    return false;
  }
  *found = false;
  *otherTables = false;
  for (const SqlRow& row : rows) {
    const std::string name = TextOf(row[0]);
    if (name == "lutorix_schema") {
      *found = true;
    } else if (!name.empty()) {
      *otherTables = true;
    }
  }
  return true;
}

}  // namespace

bool ReadSchemaVersion(Failure& failure, Database& database, int* version) {
  bool found = false, otherTables = false;
  if (!FindSchemaTable(failure, database, &found, &otherTables)) return false;
  if (!found) {
    if (otherTables && database.dialect() == SqlDialect::kSqlite) {
      return failure.Set(FailureKind::kInput,
                         "not a records database of this program (its tables are another's)",
                         database.shown());
    }
    *version = 0;
    return true;
  }
  std::vector<SqlRow> rows;
  if (!database.Execute(failure, "SELECT version FROM lutorix_schema", {}, &rows)) return false;
  if (rows.size() != 1) {
    return failure.Set(FailureKind::kInput, "the records database's schema version is damaged",
                       database.shown());
  }
  *version = static_cast<int>(IntegerOf(rows[0][0]));
  if (*version > kSchemaVersion) {
    return failure.Set(FailureKind::kInput,
                       "the records database has schema version " + std::to_string(*version) +
                           ", newer than this program's " + std::to_string(kSchemaVersion) +
                           " (a newer lutorix wrote it)",
                       database.shown());
  }
  return true;
}

bool MigrateSchema(Failure& failure, Database& database, int to) {
  if (!database.BeginWrite(failure)) return false;
  // SQLite's write lock is taken by BeginWrite; PostgreSQL's connections
  // wait here for one another, so that only the first creates the tables.
  if (database.dialect() == SqlDialect::kPostgresql &&
      !database.Execute(failure, "SELECT pg_advisory_xact_lock(7815843072385303864)", {},
                        nullptr)) {
    database.Rollback();
    return false;
  }
  int version = 0;
  bool done = ReadSchemaVersion(failure, database, &version);
  for (const SchemaStep& step : kSteps) {
    if (!done || step.to <= version || step.to > to) continue;
    for (const char* statement : step.statements) {
      done =
          done && database.Execute(failure, ForDialect(statement, database.dialect()), {}, nullptr);
    }
    done = done && database.Execute(failure, "UPDATE lutorix_schema SET version = ?",
                                    {int64_t{step.to}}, nullptr);
  }
  if (!done || !database.Commit(failure)) {
    database.Rollback();
    return false;
  }
  return true;
}

}  // namespace lutorix
