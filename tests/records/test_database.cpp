#include "records/test_database.h"

#include <atomic>
#include <cstdlib>
#include <random>

namespace lutorix_test {

namespace {

std::unique_ptr<lutorix::Database> Admin(std::string* error) {
  std::unique_ptr<lutorix::Database> admin;
  lutorix::Failure failure;
  if (!lutorix::OpenPostgresqlDatabase(failure, PostgresqlServer(), &admin)) {
    *error = failure.what + ": " + failure.subject;
  }
  return admin;
}

// A name no other test process picks: made of digits alone, so that it can
// stand in a CREATE DATABASE statement (which takes no bound values).
std::string NewDatabaseName() {
  static std::atomic<int> count{0};
  std::random_device random;
  return "lutorix_test_" + std::to_string(random()) + "_" + std::to_string(++count);
}

}  // namespace

std::string PostgresqlServer() {
  const char* server = std::getenv("LUTORIX_TEST_POSTGRESQL");
  return server != nullptr ? server : "";
}

const char* BackendName(Backend backend) { return backend == Backend::kSqlite ? "SQLite" : "PostgreSQL"; }

TestDatabase::TestDatabase(Backend backend) : backend_(backend) {
  if (backend == Backend::kSqlite) {
    target_ = folder_ / "records.sqlite";
    return;
  }
  if (PostgresqlServer().empty()) {
    error_ = "no PostgreSQL server given (LUTORIX_TEST_POSTGRESQL)";
    return;
  }
  const auto admin = Admin(&error_);
  if (!admin) return;
  name_ = NewDatabaseName();
  lutorix::Failure failure;
  if (!admin->Execute(failure, "CREATE DATABASE " + name_, {}, nullptr)) {
    error_ = failure.what;
    name_.clear();
    return;
  }
  target_ = PostgresqlServer() + " dbname=" + name_;
}

TestDatabase::~TestDatabase() {
  if (name_.empty()) return;
  std::string error;
  const auto admin = Admin(&error);
  lutorix::Failure failure;
  if (admin)
    (void)admin->Execute(failure, "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)", {},
                         nullptr);
}

std::unique_ptr<lutorix::Database> TestDatabase::Connect() const {
  std::unique_ptr<lutorix::Database> database;
  lutorix::Failure failure;
  const bool opened = backend_ == Backend::kSqlite
                          ? lutorix::OpenSqliteDatabase(failure, target_, false, &database)
                          : lutorix::OpenPostgresqlDatabase(failure, target_, &database);
  return opened ? std::move(database) : nullptr;
}

}  // namespace lutorix_test
