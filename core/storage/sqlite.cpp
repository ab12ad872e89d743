/*
 * Wraps one SQLite connection for the program: CSQLite opens the file at its set path, runs
 * caller-built SQL through one operation per result shape (a script, a variant, a vector of
 * variants, a string, a row count or a text table) and can close it again afterwards. Reads go
 * through Prepare and StepRows, which share HitBusy to retry a locked database with pauses until a
 * per-operation limit; ExecuteSQL gets the same waiting through a SQLite busy handler. Operations
 * with openFirst call OpenDatabase before their work and those with closeAfter close after it,
 * while GetConfigData and GetInstanceCount need a connection already open. Results are logged with
 * their duration, failures beep through the optional Prompts, and SqlVariant carries single cells,
 * with FormatVariant turning them back into text.
 */
#include "storage/sqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <thread>

#include "base/log.h"
#include "base/prompts.h"
#include "photo/defaults.h"
#include "platform/text.h"
#include "platform/ticks.h"
#include "storage/keyword_store.h"

namespace lx {

// ---------------------------------------------------------------- variant

SqlVariant SqlVariant::Int16(int value) {
  // Each factory sets the kind first; only the field matching that kind is meaningful, and the
  // other fields keep their defaults.
  SqlVariant v;
  v.kind_ = Kind::Int16;
  // The value is cut to 16 bits before widening into the 64-bit store, so Int16(70000) holds 4464,
  // while the sentinels -1 and -2 survive unchanged.
  v.integer_ = static_cast<std::int16_t>(value);
  return v;
}

SqlVariant SqlVariant::Int32(std::int32_t value) {
  SqlVariant v;
  v.kind_ = Kind::Int32;
  v.integer_ = value;
  return v;
}

SqlVariant SqlVariant::Int64(std::int64_t value) {
  SqlVariant v;
  v.kind_ = Kind::Int64;
  v.integer_ = value;
  return v;
}

SqlVariant SqlVariant::Float32(float value) {
  SqlVariant v;
  v.kind_ = Kind::Float32;
  v.real_ = value;
  return v;
}

SqlVariant SqlVariant::Float64(double value) {
  SqlVariant v;
  v.kind_ = Kind::Float64;
  v.real_ = value;
  return v;
}

SqlVariant SqlVariant::Text(std::string value) {
  SqlVariant v;
  v.kind_ = Kind::Text;
  v.text_ = std::move(value);
  return v;
}

SqlVariant SqlVariant::Date(const SqlDate& value) {
  SqlVariant v;
  v.kind_ = Kind::Date;
  v.date_ = value;
  return v;
}

SqlVariant SqlVariant::Bool(bool value) {
  SqlVariant v;
  v.kind_ = Kind::Bool;
  // Stored as 1 or 0 in the integer field, which AsBool tests; AsInteger still returns its
  // fallback for a Bool because IsInteger excludes that kind.
  v.integer_ = value ? 1 : 0;
  return v;
}

SqlVariant SqlVariant::Null() {
  SqlVariant v;
  v.kind_ = Kind::Null;
  return v;
}

bool SqlVariant::operator==(const SqlVariant& o) const {
  // Kinds must match exactly, so Int16(5) and Int64(5) compare unequal even though their stored
  // integers are the same.
  if (kind_ != o.kind_) return false;
  switch (kind_) {
    case Kind::Empty:
    case Kind::Null:
      return true;
    case Kind::Float32:
    case Kind::Float64:
      return real_ == o.real_;
    case Kind::Text:
      return text_ == o.text_;
    case Kind::Date:
      return date_.year == o.date_.year && date_.month == o.date_.month && date_.day == o.date_.day &&
             date_.hour == o.date_.hour && date_.minute == o.date_.minute && date_.second == o.date_.second;
    // Covers the three integer kinds and Bool, all of which keep their value in the integer field.
    default:
      return integer_ == o.integer_;
  }
}

bool FormatVariant(const SqlVariant& value, std::string& text) {
  using K = SqlVariant::Kind;
  // Only Empty and Null report false; every other kind yields text and true.
  switch (value.kind()) {
    case K::Empty:
      text = "COleVariant Empty";
      return false;
    case K::Int16:
      text = StrFormat("%d", static_cast<int>(value.AsInteger()));
      return true;
    case K::Int32:
      text = StrFormat("%ld", static_cast<long>(value.AsInteger()));
      return true;
    case K::Int64:
      text = StrFormat("%lld", static_cast<long long>(value.AsInteger()));
      return true;
    case K::Float32:
    case K::Float64:
      text = StrFormat("%f", static_cast<double>(static_cast<float>(value.AsDouble())));
      return true;
    case K::Date: {
      const SqlDate& d = value.AsDate();
      // Day comes first, then month and year, with the hour unpadded and the minute and second
      // always two digits.
      text = StrFormat("%d-%d-%d %d:%02d:%02d", d.day, d.month, d.year, d.hour, d.minute, d.second);
      return true;
    }
    case K::Text:
      text = value.AsText();
      return true;
    case K::Bool:
      text = value.AsBool() ? "True" : "False";
      return true;
    case K::Null:
      text = StrFormat("Unhandled format (%ld)", 1L);  // the variant kind number of a null
      return false;
  }
  return false;
}

// ---------------------------------------------------------------- helpers

std::string SqlFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // sqlite3_vmprintf allocates the result, so it is copied into the std::string and then released
  // with sqlite3_free; a null return yields an empty string.
  char* raw = sqlite3_vmprintf(format, args);
  va_end(args);
  std::string text = raw ? raw : "";
  sqlite3_free(raw);
  return text;
}

std::string ShortenSqlForLog(const std::string& sql) {
  // A 300-character statement becomes its first 150 characters, "..." and its last 25, which is
  // 178 characters in all.
  if (sql.size() <= 200) return sql;
  return sql.substr(0, 150) + "..." + sql.substr(sql.size() - 25);
}

namespace {

// The cell of column i as a variant: whole numbers keep their full width.
SqlVariant ColumnValue(sqlite3_stmt* stmt, int i, bool nullAsSentinel, const char* otherText) {
  // With nullAsSentinel set, a NULL cell becomes the Int16 kSqlNoValue sentinel; otherwise NULL
  // and BLOB cells reach the default case, giving otherText as a Text variant, or an Empty variant
  // when otherText is null.
  switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
      return SqlVariant::Int64(sqlite3_column_int64(stmt, i));
    case SQLITE_FLOAT:
      return SqlVariant::Float64(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT: {
      const unsigned char* t = sqlite3_column_text(stmt, i);
      return SqlVariant::Text(t ? reinterpret_cast<const char*>(t) : "");
    }
    case SQLITE_NULL:
      if (nullAsSentinel) return SqlVariant::Int16(kSqlNoValue);
      [[fallthrough]];
    default:
      return otherText ? SqlVariant::Text(otherText) : SqlVariant();
  }
}

// The text of column i for table display: integers in decimal, reals with printf's %f (six
// decimals), and text as stored.
std::string CellText(sqlite3_stmt* stmt, int i) {
  switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
      return StrFormat("%lld", static_cast<long long>(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT:
      return StrFormat("%f", sqlite3_column_double(stmt, i));
    case SQLITE_TEXT: {
      const unsigned char* t = sqlite3_column_text(stmt, i);
      return t ? reinterpret_cast<const char*>(t) : "";
    }
    default:
      return "";  // NULL and BLOB cells show empty
  }
}

void SleepMs(int ms) {
  // A zero or negative wait returns at once, which matters when HitBusy has no time left to sleep.
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

// ---------------------------------------------------------------- CSQLite

// Shows the wait cursor for the lifetime of the object.
class WaitCursor {
 public:
  // Holds a reference to the CSQLite's hook rather than a copy, so whatever hook is in place at
  // destruction gets the false call; the object must not outlive its CSQLite.
  explicit WaitCursor(const CSQLite& sql) : hook_(sql.waitCursor_) {
    if (hook_) hook_(true);
  }
  ~WaitCursor() {
    if (hook_) hook_(false);
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  const std::function<void(bool)>& hook_;
};

CSQLite::CSQLite(Prompts* prompts) : prompts_(prompts) {}

CSQLite::~CSQLite() { CloseDatabase(); }

void CSQLite::SetDatabasePath(const std::string& path) { path_ = path; }

void CSQLite::Beep() {
  if (prompts_) prompts_->Beep();
}

int CSQLite::OpenDatabase() {
  CloseDatabase();  // a connection left open by a caller is not leaked
  sqlite3* db = nullptr;
  // Only CreateDatabase makes a new file: an open that created an empty file
  // would later pass for an existing database without tables.
  int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc != SQLITE_OK) {
    // When sqlite3_open_v2 allocated a handle, its message is the more specific one; with no
    // handle, only the result code's text is available.
    lastFailure_ = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    LogFormat("Error Opening Database %s - Reason: %s ", path_.c_str(), lastFailure_.c_str());
    sqlite3_close(db);
    return kSqlOpenFailed;
  }
  db_ = db;
  // Registered on every connection this method opens; AdoptConnection does not register it.
  RegisterMaskKeywordFunction(db_);
  return kSqlOpened;
}

void CSQLite::CloseDatabase() {
  if (db_) {
    sqlite3_close(db_);
    db_ = nullptr;
  }
}

void CSQLite::AdoptConnection(sqlite3* db) {
  // Takes ownership: the previous connection is closed, and the adopted one is later closed by
  // CloseDatabase or the destructor.
  CloseDatabase();
  db_ = db;
}

std::string CSQLite::LastErrorMessage() const { return db_ ? sqlite3_errmsg(db_) : std::string(); }

std::uint64_t CSQLite::LogQueryStart(const std::string& text) {
  LogFormat("Executing SQL Transaction: %s", text.c_str());
  return TickCountMs();
}

void CSQLite::LogQueryDone(std::uint64_t start, std::uint64_t end) {
  // Kept for LastDuration as the whole milliseconds between the two tick readings.
  lastDuration_ = static_cast<int>(end - start);
  LogFormat("SQL Query Executed in %d msec.", lastDuration_);
}

void CSQLite::LogQueryFailed(const std::string& text) {
  LogFormat("SQL Query Failed: %s ", text.c_str());
  Beep();
}

bool CSQLite::HitBusy(const char* operation, std::uint64_t& since) {
  const std::uint64_t now = TickCountMs();
  // since stays 0 until the first busy result of an operation, so the limit counts from that first
  // wait and not from when the operation began.
  if (since == 0) since = now;
  const long long waited = static_cast<long long>(now - since);
  // With the default 30000 ms limit and 1000 ms pauses, about thirty waits happen before this
  // branch gives up; gaveUpOnBusy_ stays set afterwards, because nothing here clears it.
  if (waited >= busyLimitMs_) {
    gaveUpOnBusy_ = true;
    Beep();
    LogFormat("Database %s is Locked by Another Program: CSQLite::%s Gave Up Waiting for its Lock after %lld msec. "
              "!!!",
              path_.c_str(), operation, waited);
    return false;
  }
  Beep();
  LogMessage(std::string("Hit SQLITE_BUSY in CSQLite::") + operation);
  // The last pause is cut to the time left: after 29500 ms waited it sleeps 500 ms, so the next
  // busy result sees 30000 and gives up.
  SleepMs(static_cast<int>(std::min<long long>(busyWaitMs_, busyLimitMs_ - waited)));
  return true;
}

int CSQLite::StepRows(sqlite3_stmt* stmt, const char* operation, const std::function<void(sqlite3_stmt*)>& onRow) {
  std::uint64_t since = 0;
  for (;;) {
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      // Every row reaches the callback, so callers that keep a single value end up with the last
      // row's.
      onRow(stmt);
    } else if (rc == SQLITE_BUSY) {
      // On give-up, SQLITE_BUSY goes back to the caller like any other error.
      if (!HitBusy(operation, since)) return rc;
    } else {
      // Done, or an error: stepping again would restart the statement or
      // repeat the same error for ever.
      return rc;
    }
  }
}

void CSQLite::LogStepError() {
  Beep();
  LogMessage(std::string("Step Error ") + sqlite3_errmsg(db_));
}

int CSQLite::Prepare(const std::string& sql, sqlite3_stmt** stmt, const char* operation) {
  // With no connection the result is SQLITE_MISUSE, and SQLite is not called.
  if (!db_) return SQLITE_MISUSE;
  std::uint64_t since = 0;
  for (;;) {
    int rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, stmt, nullptr);
    // Reading the schema needs the lock that another process's write holds.
    if (rc != SQLITE_BUSY) return rc;
    // A busy prepare may leave a statement behind; it is finalized and the pointer cleared, so the
    // retry and the caller's later finalize never see a stale handle.
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
    if (!HitBusy(operation, since)) return rc;
  }
}

int CSQLite::ExecuteBusyHandler(void* self, int count) {
  // self is the CSQLite that ExecuteSQL registered with sqlite3_busy_handler.
  auto* me = static_cast<CSQLite*>(self);
  // Writes wait for another process's lock as reads do, and as long.
  if (count == 0) me->executeBusySince_ = 0;
  // SQLite passes count 0 on the first busy call of a wait, so the time window restarts for each
  // new lock; returning 0 makes sqlite3_exec stop with SQLITE_BUSY.
  return me->HitBusy("ExecuteSQL", me->executeBusySince_) ? 1 : 0;
}

int CSQLite::ExecuteSQL(const std::string& sql, bool openFirst, bool closeAfter) {
  // The cursor hook is called with true here and with false on every return path, including the
  // early return after a failed open.
  WaitCursor wait(*this);
  if (openFirst) {
    int rc = OpenDatabase();
    // A failed open returns kSqlOpenFailed rather than kSqlFailed, so callers can tell the two
    // apart.
    if (rc != kSqlOpened) return rc;
  }
  int result = kSqlFailed;
  std::uint64_t start = LogQueryStart(ShortenSqlForLog(sql));
  if (db_) {
    // Installed only for this exec and removed right after, so prepare and step calls elsewhere
    // are retried by their own HitBusy loops rather than by SQLite.
    sqlite3_busy_handler(db_, &CSQLite::ExecuteBusyHandler, this);
    char* error = nullptr;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
    sqlite3_busy_handler(db_, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      // The exec error text is preferred; it is freed only after lastFailure_ has copied it.
      lastFailure_ = error ? error : sqlite3_errmsg(db_);
      LogQueryFailed(lastFailure_);
      sqlite3_free(error);
      // A script that opened its own transaction must not leave it open on a
      // connection the caller goes on using.
      if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
    } else {
      LogQueryDone(start, TickCountMs());
      result = kSqlExecuted;
    }
  } else {
    lastFailure_ = "Database Not Open";
    LogQueryFailed(lastFailure_);
  }
  // The close happens on success and failure alike, so lastFailure_ is the error record that
  // survives it.
  if (closeAfter) CloseDatabase();
  return result;
}

int CSQLite::GetConfigData(const std::string& key, SqlVariant& value) {
  // Needs a connection that is already open; this operation neither opens nor closes one.
  if (!db_) return SQLITE_MISUSE;
  // The key is quoted so that no key can change the statement.
  std::string sql = SqlFormat(
      "SELECT Config_DataType, Config_IntData, Config_FloatData, Config_StrData FROM Config WHERE Config_Mnemo = "
      "'%q'",
      key.c_str());
  sqlite3_stmt* stmt = nullptr;
  int rc = Prepare(sql, &stmt, "GetConfigData");
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return rc;
  }
  int result = kSqlNoConfigRow;
  StepRows(stmt, "GetConfigData", [&](sqlite3_stmt* stmt) {
    // Column 0 picks which data column holds the value: 0 for integer, 1 for float and 2 for text;
    // any other type leaves value as the caller passed it, but the row still counts as found.
    switch (sqlite3_column_int(stmt, 0)) {
      case 0:
        value = SqlVariant::Int64(sqlite3_column_int64(stmt, 1));
        break;
      case 1:
        value = SqlVariant::Float64(sqlite3_column_double(stmt, 2));
        break;
      case 2: {
        const unsigned char* t = sqlite3_column_text(stmt, 3);
        value = SqlVariant::Text(t ? reinterpret_cast<const char*>(t) : "");
        break;
      }
      default:
        break;
    }
    // kSqlOpened doubles as "row found"; when several rows match, the last one's value stays.
    result = kSqlOpened;
  });
  sqlite3_finalize(stmt);
  return result;
}

int CSQLite::GetInstanceCount(const std::string& sql) {
  // Failures return kSqlPrepareFailed (-1), which can never be a row count.
  if (!db_) return kSqlPrepareFailed;
  sqlite3_stmt* stmt = nullptr;
  if (Prepare(sql, &stmt, "GetInstanceCount") != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return kSqlPrepareFailed;
  }
  int count = 0;
  // Counts the rows the statement yields, not a COUNT(*) value; a step error ends the count with
  // the rows seen so far.
  StepRows(stmt, "GetInstanceCount", [&](sqlite3_stmt*) { ++count; });
  sqlite3_finalize(stmt);
  return count;
}

std::string CSQLite::GetQueryString(const std::string& sql, bool openFirst, bool closeAfter) {
  WaitCursor wait(*this);
  // kUndefinedText stays the result when the open or the prepare fails or no row comes back; a
  // NULL cell gives an empty string.
  std::string result = kUndefinedText;
  if (openFirst && OpenDatabase() != kSqlOpened) return result;
  sqlite3_stmt* stmt = nullptr;
  if (Prepare(sql, &stmt, "GetQueryString") == SQLITE_OK) {
    // A keyword lookup waits out a busy database like the other reads:
    // "Undefined" in a new file name because another process was writing would be wrong.
    StepRows(stmt, "GetQueryString", [&](sqlite3_stmt* stmt) {
      const unsigned char* t = sqlite3_column_text(stmt, 0);
      result = t ? reinterpret_cast<const char*>(t) : "";
    });
  }
  // sqlite3_finalize accepts a null statement, so this runs whether or not Prepare succeeded.
  sqlite3_finalize(stmt);
  if (closeAfter) CloseDatabase();
  return result;
}

SqlVariant CSQLite::GetSingleValue(const std::string& table, const std::string& column, const std::string& keyColumn,
                                   const std::string& keyValue, bool openFirst, bool closeAfter) {
  WaitCursor wait(*this);
  // The open happens here, so the inner GetQueryData call runs with openFirst false, while
  // closeAfter is passed through.
  if (openFirst && OpenDatabase() != kSqlOpened) return SqlVariant::Int16(kSqlNoValue);
  // Table and column names come from the program; the key value is quoted.
  std::string sql = SqlFormat("SELECT %s FROM %s WHERE %s = '%q' LIMIT 1;", column.c_str(), table.c_str(),
                              keyColumn.c_str(), keyValue.c_str());
  return GetQueryData(sql, false, closeAfter);
}

SqlVariant CSQLite::GetQueryData(const std::string& sql, bool openFirst, bool closeAfter) {
  // There are three outcomes: the last row's column 0; kSqlNoValue for no row, a NULL cell or a
  // step error; and kSqlNotPrepared when the prepare fails.
  SqlVariant result = SqlVariant::Int16(kSqlNoValue);
  if (openFirst && OpenDatabase() != kSqlOpened) return result;
  std::uint64_t start = LogQueryStart(sql);
  sqlite3_stmt* stmt = nullptr;
  int rc = Prepare(sql, &stmt, "GetQueryData");
  if (rc != SQLITE_OK) {
    LogQueryFailed(GetResultCodeText(rc));
    result = SqlVariant::Int16(kSqlNotPrepared);
  } else {
    rc = StepRows(stmt, "GetQueryData", [&](sqlite3_stmt* stmt) {
      // A BLOB cell is skipped and keeps the earlier value, which is the sentinel when that row is
      // the only one.
      if (sqlite3_column_type(stmt, 0) != SQLITE_BLOB) result = ColumnValue(stmt, 0, true, nullptr);
    });
    if (rc == SQLITE_DONE) {
      LogQueryDone(start, TickCountMs());
    } else {
      LogStepError();
      // A step error discards any value read before it.
      result = SqlVariant::Int16(kSqlNoValue);
    }
  }
  sqlite3_finalize(stmt);
  if (closeAfter) CloseDatabase();
  return result;
}

int CSQLite::GetQueryData(const std::string& sql, std::vector<SqlVariant>& values, int maxCount, bool openFirst,
                          bool closeAfter) {
  WaitCursor wait(*this);
  // A negative maxCount is treated as 0, so values ends up empty and nothing is copied.
  if (maxCount < 0) maxCount = 0;
  // Slots are prefilled with the sentinel, so columns that a row lacks still read as kSqlNoValue.
  values.assign(static_cast<size_t>(maxCount), SqlVariant::Int16(kSqlNoValue));
  if (openFirst && OpenDatabase() != kSqlOpened) return kSqlOpenFailed;
  // count keeps maxCount when no row arrives or the prepare fails; only a row lowers it, to that
  // row's column count capped at maxCount.
  int count = maxCount;
  std::uint64_t start = LogQueryStart(sql);
  sqlite3_stmt* stmt = nullptr;
  int rc = Prepare(sql, &stmt, "GetQueryData");
  if (rc != SQLITE_OK) {
    LogQueryFailed(GetResultCodeText(rc));
  } else {
    rc = StepRows(stmt, "GetQueryData", [&](sqlite3_stmt* stmt) {
      // With maxCount 3 and a two-column row, n is 2, slots 0 and 1 are filled and slot 2 keeps
      // the sentinel; a later row overwrites the earlier one.
      int n = std::min(maxCount, sqlite3_column_count(stmt));
      count = n;
      // NULL and BLOB cells become the text "Unhandled Column Type".
      for (int i = 0; i < n; ++i) values[static_cast<size_t>(i)] = ColumnValue(stmt, i, false, "Unhandled Column Type");
    });
    if (rc == SQLITE_DONE)
      LogQueryDone(start, TickCountMs());
    else
      LogStepError();
  }
  sqlite3_finalize(stmt);
  if (closeAfter) CloseDatabase();
  return count;
}

int CSQLite::UpdateListCtrl(const std::string& sql, SqlTable& table, bool openFirst, bool closeAfter) {
  WaitCursor wait(*this);
  // Cleared first, so a failed open leaves an empty table without the placeholder and with
  // emptyTable false.
  table.Clear();
  if (openFirst && OpenDatabase() != kSqlOpened) return kSqlOpenFailed;
  std::uint64_t start = LogQueryStart(sql);
  sqlite3_stmt* stmt = nullptr;
  int rows = 0;
  int rc = Prepare(sql, &stmt, "UpdateListCtrl");
  if (rc != SQLITE_OK) {
    std::string reason = db_ ? sqlite3_errmsg(db_) : GetResultCodeText(rc);
    // A refused statement is shown in a message box only when prompts_ is set; the table then gets
    // the placeholder below.
    if (prompts_) prompts_->ShowMessage("SQL Error:  " + reason + "!!!! \nSQL Statement: " + sql, "");
  } else {
    rc = StepRows(stmt, "UpdateListCtrl", [&](sqlite3_stmt* stmt) {
      int columns = sqlite3_column_count(stmt);
      // Headers come from the first row, so a query that yields no rows has no column names and
      // gets the placeholder instead.
      if (rows == 0) {
        for (int i = 0; i < columns; ++i) {
          const char* name = sqlite3_column_name(stmt, i);
          table.headers.emplace_back(name ? name : "");
        }
      }
      std::vector<std::string> row;
      row.reserve(static_cast<size_t>(columns));
      for (int i = 0; i < columns; ++i) row.push_back(CellText(stmt, i));
      table.rows.push_back(std::move(row));
      ++rows;
    });
    if (rc == SQLITE_DONE)
      LogQueryDone(start, TickCountMs());
    else
      LogStepError();
  }
  sqlite3_finalize(stmt);
  // The placeholder also covers a prepare failure or a step error before any row; emptyTable lets
  // callers tell it from real data, and the returned row count stays 0.
  if (rows == 0) {
    table.headers = {"Empty Table"};
    table.rows = {{"There is No Data to Show ..."}};
    table.emptyTable = true;
  }
  if (closeAfter) CloseDatabase();
  return rows;
}

std::string CSQLite::GetResultCodeText(int code) {
  // Indexed by SQLite's primary result codes 0 to 26.
  static const char* const kTexts[] = {
      "Successful result",
      "SQL error or missing database",
      "Internal logic error in SQLite",
      "Access permission denied",
      "Callback routine requested an abort",
      "The database file is locked",
      "A table in the database is locked",
      "A malloc() failed",
      "Attempt to write a readonly database",
      "Operation terminated by sqlite3_interrupt()",
      "Some kind of disk I/O error occurred",
      "The database disk image is malformed",
      "Unknown opcode in sqlite3_file_control()",
      "Insertion failed because database is full",
      "Unable to open the database file",
      "Database lock protocol error",
      "Database is empty",
      "The database schema changed",
      "String or BLOB exceeds size limit",
      "Abort due to constraint violation",
      "Data type mismatch",
      "Library used incorrectly",
      "Uses OS features not supported on host",
      "Authorization denied",
      "Auxiliary database format error",
      "2nd parameter to sqlite3_bind out of range",
      "File opened that is not a database file",
  };
  // Codes outside 0 to 26 other than 100 and 101, extended codes included, fall through to
  // "Unknown Error".
  if (code >= 0 && code < static_cast<int>(sizeof(kTexts) / sizeof(kTexts[0]))) return kTexts[code];
  if (code == 100) return "sqlite3_step() has another row ready";
  if (code == 101) return "sqlite3_step() has finished executing";
  return "Unknown Error";
}

}  // namespace lx
