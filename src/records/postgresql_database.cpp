// The records in a PostgreSQL database, through libpq. The library is
// loaded when a run names such a database: linked into the program, it and
// what it loads would cost every run of every mode at start.
//
// Connections over TCP check the server by default: sslmode verify-full
// (TLS, the server's certificate signed by the root certificates of
// ~/.postgresql/root.crt and issued to the host named), unless the target,
// PGSSLMODE or a service file says otherwise. libpq's own default, prefer,
// falls back to plain text without a word and trusts any server. A Unix
// socket is local and uses no TLS.
#include <libpq-fe.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/shared_library.h"
#include "records/database.h"
#include "records/target.h"

namespace lutorix {

namespace {

constexpr char kLibraryName[] = "libpq.so.5";
constexpr char kDefaultSslMode[] = "verify-full";
constexpr char kConnectTimeoutSeconds[] = "10";

// The client library could not be loaded, for `reason`, connecting to
// `shown` (the target as messages show it).
[[nodiscard]] bool Unloaded(Failure& failure, const std::string& reason, const std::string& shown) {
  return failure.Set(FailureKind::kInput,
                     std::string("cannot load the PostgreSQL client library ") + kLibraryName +
                         " (" + reason + "; Debian: libpq5)",
                     shown);
}

// The libpq functions used, found in the library loaded.
struct LibPq {
  SharedLibrary library;
  decltype(&PQconnectdbParams) connectdbParams = nullptr;
  decltype(&PQstatus) status = nullptr;
  decltype(&PQerrorMessage) errorMessage = nullptr;
  decltype(&PQfinish) finish = nullptr;
  decltype(&PQsetNoticeProcessor) setNoticeProcessor = nullptr;
  decltype(&PQexecParams) execParams = nullptr;
  decltype(&PQresultStatus) resultStatus = nullptr;
  decltype(&PQresultErrorField) resultErrorField = nullptr;
  decltype(&PQclear) clear = nullptr;
  decltype(&PQntuples) ntuples = nullptr;
  decltype(&PQnfields) nfields = nullptr;
  decltype(&PQgetvalue) getvalue = nullptr;
  decltype(&PQgetisnull) getisnull = nullptr;
  decltype(&PQftype) ftype = nullptr;
  decltype(&PQconninfoParse) conninfoParse = nullptr;
  decltype(&PQconninfoFree) conninfoFree = nullptr;

  template <typename F>
  bool Find(F* function, const char* name) {
    *function = reinterpret_cast<F>(library.Find(name));
    return *function != nullptr;
  }

  // Loads the library and finds its functions. False, with why on `shown`
  // (the target as messages show it) in `failure`, when it cannot.
  [[nodiscard]] bool Load(Failure& failure, const std::string& shown) {
    std::string reason;
    if (!library.Load(kLibraryName, &reason)) return Unloaded(failure, reason, shown);
    const bool all =
        Find(&connectdbParams, "PQconnectdbParams") && Find(&status, "PQstatus") &&
        Find(&errorMessage, "PQerrorMessage") && Find(&finish, "PQfinish") &&
        Find(&setNoticeProcessor, "PQsetNoticeProcessor") && Find(&execParams, "PQexecParams") &&
        Find(&resultStatus, "PQresultStatus") && Find(&resultErrorField, "PQresultErrorField") &&
        Find(&clear, "PQclear") && Find(&ntuples, "PQntuples") && Find(&nfields, "PQnfields") &&
        Find(&getvalue, "PQgetvalue") && Find(&getisnull, "PQgetisnull") && Find(&ftype, "PQftype") &&
        Find(&conninfoParse, "PQconninfoParse") && Find(&conninfoFree, "PQconninfoFree");
    return all || Unloaded(failure, "it lacks a function this program calls", shown);
  }
};

// Type numbers of the built-in types read as numbers.
constexpr Oid kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701, kNumeric = 1700;

// libpq's message on one line, with any password masked.
std::string OneLine(const char* message) {
  std::string text = message != nullptr ? message : "";
  std::string line;
  bool blank = false;
  for (const char c : text) {
    if (c == '\n' || c == '\r' || c == '\t') {
      blank = !line.empty();
      continue;
    }
    if (blank) line += "; ";
    blank = false;
    line += c;
  }
  return MaskPasswords(line);
}

// '?' numbered as PostgreSQL's $1, $2, ... (the statements hold no '?' in
// their literals).
std::string Numbered(const std::string& sql) {
  std::string out;
  int n = 0;
  for (const char c : sql) {
    if (c == '?') {
      out += '$' + std::to_string(++n);
    } else {
      out += c;
    }
  }
  return out;
}

// A value as PostgreSQL's text form; false for null (and NaN, kept as null
// as SQLite keeps it).
bool ValueText(const SqlValue& value, std::string* text) {
  if (const auto* integer = std::get_if<int64_t>(&value)) {
    *text = std::to_string(*integer);
    return true;
  }
  if (const auto* number = std::get_if<double>(&value)) {
    if (std::isnan(*number)) return false;
    if (std::isinf(*number)) {
      *text = *number > 0 ? "Infinity" : "-Infinity";
      return true;
    }
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, *number).ptr;
    *text = std::string(buffer, end);
    return true;
  }
  if (const auto* string = std::get_if<std::string>(&value)) {
    *text = *string;
    return true;
  }
  return false;
}

SqlValue ReadValue(const char* text, Oid type) {
  const std::string_view view(text);
  if (type == kInt8 || type == kInt2 || type == kInt4) {
    int64_t integer = 0;
    std::from_chars(view.data(), view.data() + view.size(), integer);
    return integer;
  }
  if (type == kFloat4 || type == kFloat8 || type == kNumeric) {
    if (view == "Infinity") return INFINITY;
    if (view == "-Infinity") return -INFINITY;
    if (view == "NaN") return NAN;
    double number = 0;
    std::from_chars(view.data(), view.data() + view.size(), number);
    return number;
  }
  return std::string(view);
}

void IgnoreNotice(void*, const char*) {}

class PostgresqlDatabase : public Database {
 public:
  PostgresqlDatabase(std::unique_ptr<LibPq> pq, PGconn* connection, std::string shown)
      : pq_(std::move(pq)), connection_(connection), shown_(std::move(shown)) {}
  ~PostgresqlDatabase() override { pq_->finish(connection_); }

  SqlDialect dialect() const override { return SqlDialect::kPostgresql; }
  const std::string& shown() const override { return shown_; }

  bool Execute(Failure& failure, const std::string& sql, const std::vector<SqlValue>& values,
               std::vector<SqlRow>* rows) override {
    std::vector<std::string> texts(values.size());
    std::vector<const char*> pointers(values.size(), nullptr);
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (ValueText(values[i], &texts[i])) pointers[i] = texts[i].c_str();
    }
    PGresult* result = pq_->execParams(connection_, Numbered(sql).c_str(), static_cast<int>(values.size()),
                                       nullptr, pointers.data(), nullptr, nullptr, 0);
    const ExecStatusType status = result != nullptr ? pq_->resultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      const char* primary = result != nullptr ? pq_->resultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
      const std::string reason = OneLine(primary != nullptr ? primary : pq_->errorMessage(connection_));
      pq_->clear(result);
      if (pq_->status(connection_) == CONNECTION_BAD) {
        return failure.Set(FailureKind::kOutput,
                           "lost the connection to the records database (" + reason + ")", shown_);
      }
      return failure.Set(FailureKind::kOutput, "records database error (" + reason + ")", shown_);
    }
    if (rows != nullptr) {
      const int count = pq_->ntuples(result), columns = pq_->nfields(result);
      for (int r = 0; r < count; ++r) {
        SqlRow row;
        for (int c = 0; c < columns; ++c) {
          if (pq_->getisnull(result, r, c)) {
            row.emplace_back(std::monostate{});
          } else {
            row.push_back(ReadValue(pq_->getvalue(result, r, c), pq_->ftype(result, c)));
          }
        }
        rows->push_back(std::move(row));
      }
    }
    pq_->clear(result);
    return true;
  }

  bool BeginWrite(Failure& failure) override { return Execute(failure, "BEGIN", {}, nullptr); }
  bool PrepareForWriting(Failure&) override { return true; }

 private:
  std::unique_ptr<LibPq> pq_;
  PGconn* connection_;
  std::string shown_;
};

// Whether the target, or the environment libpq reads, chooses the TLS mode
// (sslmode, or a service whose file may). False for a target libpq does
// not understand.
bool ChoosesSslMode(LibPq& pq, const std::string& target, bool* chooses) {
  char* error = nullptr;
  PQconninfoOption* options = pq.conninfoParse(target.c_str(), &error);
  if (options == nullptr) {
    // Its message may quote part of the target, password included.
    if (error != nullptr) std::free(error);
    return false;
  }
  *chooses = std::getenv("PGSSLMODE") != nullptr || std::getenv("PGSERVICE") != nullptr;
  for (const PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
    const std::string keyword = option->keyword;
    if ((keyword == "sslmode" || keyword == "service") && option->val != nullptr && *option->val != '\0') {
      *chooses = true;
    }
  }
  pq.conninfoFree(options);
  return true;
}

}  // namespace

bool OpenPostgresqlDatabase(Failure& failure, const std::string& target,
                            std::unique_ptr<Database>* database) {
  const std::string shown = MaskPasswords(target);
  auto pq = std::make_unique<LibPq>();
  if (!pq->Load(failure, shown)) return false;
  bool choosesSslMode = false;
  if (!ChoosesSslMode(*pq, target, &choosesSslMode)) {
    return failure.Set(FailureKind::kInput, "PostgreSQL connection string not understood", shown);
  }
  // Entries before dbname are defaults the target's own words override.
  std::vector<const char*> keywords = {"connect_timeout", "fallback_application_name"};
  std::vector<const char*> values = {kConnectTimeoutSeconds, "lutorix"};
  if (!choosesSslMode) {
    keywords.push_back("sslmode");
    values.push_back(kDefaultSslMode);
  }
  keywords.push_back("dbname");
  values.push_back(target.c_str());
  keywords.push_back(nullptr);
  values.push_back(nullptr);
  PGconn* connection = pq->connectdbParams(keywords.data(), values.data(), 1);
  if (connection == nullptr) {
    return failure.Set(FailureKind::kOutput,
                       "cannot connect to the records database (out of memory)", shown);
  }
  if (pq->status(connection) != CONNECTION_OK) {
    const std::string why = OneLine(pq->errorMessage(connection));
    pq->finish(connection);
    return failure.Set(FailureKind::kOutput, "cannot connect to the records database (" + why + ")",
                       shown);
  }
  // Notices (the server's remarks on a statement) would go to standard error.
  pq->setNoticeProcessor(connection, IgnoreNotice, nullptr);
  *database = std::make_unique<PostgresqlDatabase>(std::move(pq), connection, shown);
  return true;
}

}  // namespace lutorix
