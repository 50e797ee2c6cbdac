// A new, empty records database for one test: an SQLite file in a temporary
// folder, or a PostgreSQL database made on the server that
// LUTORIX_TEST_POSTGRESQL names (a libpq key=value connection string of a
// role that may create databases; tools/ci/records.sh starts one) and
// dropped at the end. Without that variable the PostgreSQL tests are
// skipped.
#pragma once

#include <memory>
#include <string>

#include "records/database.h"
#include "support/run_program.h"

namespace lutorix_test {

enum class Backend { kSqlite, kPostgresql };

// The server's connection string, "" when none is given.
std::string PostgresqlServer();

class TestDatabase {
 public:
  explicit TestDatabase(Backend backend);
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  // False (with the reason in error()) when it could not be made.
  bool ready() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  // The target the program is given.
  const std::string& target() const { return target_; }

  // A connection of its own, for a test to look at or change the database
  // behind the store's back.
  std::unique_ptr<lutorix::Database> Connect() const;

  const TempFolder& folder() const { return folder_; }

 private:
  Backend backend_;
  TempFolder folder_;
  std::string target_;
  std::string name_;  // the PostgreSQL database's name
  std::string error_;
};

const char* BackendName(Backend backend);

// The name of a test's instance for a backend ("SQLite", "PostgreSQL").
struct BackendTestName {
  template <typename ParamInfo>
  std::string operator()(const ParamInfo& instance) const {
    return BackendName(instance.param);
  }
};

}  // namespace lutorix_test
