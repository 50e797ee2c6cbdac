// The records' schema: its tables (README "Production records"), its
// version in the table lutorix_schema, and the steps that bring a database
// of an older version to the program's.
#pragma once

#include "records/database.h"

namespace lutorix {

// The schema version this program writes.
constexpr int kSchemaVersion = 2;

// The schema version of the database: 0 when it holds no records schema
// (a new database). An SQLite file with tables of another program, and a
// version this program does not know (a newer program's), are refused.
[[nodiscard]] bool ReadSchemaVersion(Failure& failure, Database& database, int* version);

// Brings the database to kSchemaVersion (`to`, for a test that makes a
// database of an older version) in one transaction, creating the tables in
// a new one: once, whatever other connections try at the same moment. The
// schema's version alone says what was done.
[[nodiscard]] bool MigrateSchema(Failure& failure, Database& database, int to = kSchemaVersion);

}  // namespace lutorix
