// The records in one SQLite file. Several processes may write to it at
// once: it is kept in write-ahead-log mode (readers never wait for a
// writer), a write transaction takes the write lock when it begins, and a
// connection waits up to half a minute for another writer's lock.
#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <map>
#include <thread>

#include "platform/file_io.h"
#include "platform/paths.h"
#include "records/database.h"

namespace lutorix {

namespace {

constexpr int kWaitForLockMs = 30000;
constexpr char kSqliteMagic[] = "SQLite format 3";  // and its NUL: the file's first 16 bytes

class SqliteDatabase : public Database {
 public:
  SqliteDatabase(sqlite3* db, std::string path) : db_(db), shown_(std::move(path)) {}
  ~SqliteDatabase() override {
    for (auto& entry : statements_) sqlite3_finalize(entry.second);
    sqlite3_close(db_);
  }

  SqlDialect dialect() const override { return SqlDialect::kSqlite; }
  const std::string& shown() const override { return shown_; }

  bool Execute(Failure& failure, const std::string& sql, const std::vector<SqlValue>& values,
               std::vector<SqlRow>* rows) override {
    sqlite3_stmt* statement = nullptr;
    if (!Prepare(failure, sql, &statement)) return false;
    for (std::size_t i = 0; i < values.size(); ++i) Bind(statement, static_cast<int>(i) + 1, values[i]);
    int code;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
      if (rows != nullptr) rows->push_back(ReadRow(statement));
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code == SQLITE_DONE || Fail(failure, code);
  }

  bool BeginWrite(Failure& failure) override {
    return Execute(failure, "BEGIN IMMEDIATE", {}, nullptr);
  }

  bool PrepareForWriting(Failure& failure) override {
    // Write-ahead log, kept in the file once set. Setting it needs the
    // database to itself for a moment, which SQLite may refuse at once
    // while another connection reads or writes: tried again for as long as
    // a lock is waited for. A file system without the shared memory it
    // needs keeps the rollback journal (the answer is not "wal"): slower,
    // as safe.
    std::vector<SqlRow> mode;
    if (!Execute(failure, "PRAGMA journal_mode", {}, &mode)) return false;
    for (int waited = 0; mode.empty() || TextOf(mode[0][0]) != "wal"; waited += 50) {
      const int code = sqlite3_exec(db_, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
      if (code == SQLITE_OK) break;
      if ((code & 0xFF) != SQLITE_BUSY || waited >= kWaitForLockMs) return Fail(failure, code);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // A commit is complete in the log without waiting for the disk: a power
    // cut may lose the last records written, never leave half of one.
    return Execute(failure, "PRAGMA synchronous = NORMAL", {}, nullptr);
  }

  [[nodiscard]] bool Fail(Failure& failure, int code) const {
    const std::string reason = sqlite3_errmsg(db_);
    switch (code & 0xFF) {
      case SQLITE_NOTADB:
        return failure.Set(FailureKind::kInput, "not an SQLite database", shown_);
      case SQLITE_CORRUPT:
        return failure.Set(FailureKind::kInput, "the records database is damaged (" + reason + ")",
                           shown_);
      case SQLITE_BUSY:
      case SQLITE_LOCKED:
        return failure.Set(FailureKind::kOutput,
                           "the records database stayed locked by another writer (" + reason + ")",
                           shown_);
      default:
        return failure.Set(FailureKind::kOutput, "records database error (" + reason + ")", shown_);
    }
  }

 private:
  [[nodiscard]] bool Prepare(Failure& failure, const std::string& sql, sqlite3_stmt** statement) {
    const auto found = statements_.find(sql);
    if (found != statements_.end()) {
      *statement = found->second;
      return true;
    }
    const int code = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), statement, nullptr);
    if (code != SQLITE_OK) return Fail(failure, code);
    statements_.emplace(sql, *statement);
    return true;
  }

  static void Bind(sqlite3_stmt* statement, int index, const SqlValue& value) {
    if (const auto* integer = std::get_if<int64_t>(&value)) {
      sqlite3_bind_int64(statement, index, *integer);
    } else if (const auto* number = std::get_if<double>(&value)) {
      sqlite3_bind_double(statement, index, *number);  // NaN becomes null
    } else if (const auto* text = std::get_if<std::string>(&value)) {
      sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    } else {
      sqlite3_bind_null(statement, index);
    }
  }

  static SqlRow ReadRow(sqlite3_stmt* statement) {
    SqlRow row;
    const int columns = sqlite3_column_count(statement);
    for (int c = 0; c < columns; ++c) {
      switch (sqlite3_column_type(statement, c)) {
        case SQLITE_INTEGER:
          row.emplace_back(static_cast<int64_t>(sqlite3_column_int64(statement, c)));
          break;
        case SQLITE_FLOAT:
          row.emplace_back(sqlite3_column_double(statement, c));
          break;
        case SQLITE_NULL:
          row.emplace_back(std::monostate{});
          break;
        default: {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
          row.emplace_back(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, c))));
        }
      }
    }
    return row;
  }

  sqlite3* db_;
  std::string shown_;
  std::map<std::string, sqlite3_stmt*> statements_;  // prepared once per connection
};

}  // namespace

bool OpenSqliteDatabase(Failure& failure, const std::string& path, bool create,
                        std::unique_ptr<Database>* database) {
  if (path.empty()) return failure.Set(FailureKind::kInput, "no records database named", "\"\"");
  if (!PathExists(path)) {
    if (!create) return failure.Set(FailureKind::kInput, "records database not found", path);
  } else if (!IsRegularFile(path)) {
    return failure.Set(FailureKind::kInput, "the records database is not a file", path);
  } else {
    // Told before SQLite opens it, so that nothing is ever written to a file
    // of another kind.
    std::vector<uint8_t> head;
    if (const FileResult read = ReadFilePrefix(path, sizeof kSqliteMagic, &head); !read) {
      return failure.Set(FailureKind::kOutput, read.With("cannot read the records database"), path);
    }
    if (!head.empty() &&
        (head.size() < sizeof kSqliteMagic || std::memcmp(head.data(), kSqliteMagic, sizeof kSqliteMagic) != 0)) {
      return failure.Set(FailureKind::kInput, "not an SQLite database", path);
    }
  }
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
  const int code = sqlite3_open_v2(PathAsUtf8(path).c_str(), &db, flags, nullptr);
  if (code != SQLITE_OK) {
    const std::string reason = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    sqlite3_close(db);
    return failure.Set(FailureKind::kOutput, "cannot open the records database (" + reason + ")",
                       path);
  }
  sqlite3_busy_timeout(db, kWaitForLockMs);
  auto opened = std::make_unique<SqliteDatabase>(db, path);
  if (!opened->Execute(failure, "PRAGMA foreign_keys = ON", {}, nullptr)) return false;
  *database = std::move(opened);
  return true;
}

}  // namespace lutorix
