// One connection to the database that keeps the records, SQLite or
// PostgreSQL, behind the few operations the store needs: a statement run
// with its values bound (never pasted into its text), and a transaction.
// Statements are written once for both: '?' stands for each value in order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/failure.h"

namespace lutorix {

// A value bound to a statement or read from a row: null, an integer, a
// number or a text.
using SqlValue = std::variant<std::monostate, int64_t, double, std::string>;
using SqlRow = std::vector<SqlValue>;

enum class SqlDialect { kSqlite, kPostgresql };

class Database {
 public:
  virtual ~Database() = default;

  virtual SqlDialect dialect() const = 0;

  // The target as messages show it (a PostgreSQL password masked).
  virtual const std::string& shown() const = 0;

  // Runs one statement with `values` bound to its '?' in order; its rows go
  // into `rows` when it is not null. False, with what failed, when the
  // statement fails.
  [[nodiscard]] virtual bool Execute(Failure& failure, const std::string& sql,
                                     const std::vector<SqlValue>& values,
                                     std::vector<SqlRow>* rows) = 0;

  // A transaction that writes: it waits while another connection writes
  // (SQLite takes the database's write lock at once, so that two writers
  // never deadlock).
  [[nodiscard]] virtual bool BeginWrite(Failure& failure) = 0;

  // Sets the connection up for a run that writes records (once, after the
  // schema's version is known to be the program's).
  [[nodiscard]] virtual bool PrepareForWriting(Failure& failure) = 0;
  [[nodiscard]] bool Commit(Failure& failure) { return Execute(failure, "COMMIT", {}, nullptr); }
  // Undoes the open transaction, if any; a failure to do so leaves the
  // connection to be closed, which undoes it too.
  void Rollback();
};

// Opens the SQLite database file at `path`: created when `create` and there
// is none. Refuses a file that is not an SQLite database without writing to
// it.
[[nodiscard]] bool OpenSqliteDatabase(Failure& failure, const std::string& path, bool create,
                                      std::unique_ptr<Database>* database);

// Connects to the PostgreSQL database of the connection string `target`
// (Linux builds with libpq; elsewhere refused as not available).
[[nodiscard]] bool OpenPostgresqlDatabase(Failure& failure, const std::string& target,
                                          std::unique_ptr<Database>* database);

// The value of a row's column as a text ("" for null), an integer (0 for
// null) or a number (NaN for null).
std::string TextOf(const SqlValue& value);
int64_t IntegerOf(const SqlValue& value);
double NumberOf(const SqlValue& value);

}  // namespace lutorix
