// The SQLite medium. Keys and values are always bound as parameters.
#include "platform/store/sqlite_store.h"

#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <system_error>

#include "platform/core/log.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

// The store is used from the main thread: a locked file must not stall a frame for long,
// and a failed commit is retried at the next frame anyway.
constexpr int kBusyTimeoutMs = 250;
// Commits between two attempts to reopen a file that could be read but not written.
constexpr int kReopenEvery = 60;

// The value column has no declared type, so SQLite keeps each value in the storage class it was
// bound with. With TEXT affinity the integer 42 would come back as "42" and ReadValue would refuse
// the row. WITHOUT ROWID stores the rows in the key's own index.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS store ("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";

// Suffixes SQLite appends to the database name for its write-ahead log, shared-memory index and
// rollback journal.
const char* const kCompanions[] = {"-wal", "-shm", "-journal"};

fs::path WithSuffix(const fs::path& path, const std::string& suffix) {
  fs::path out = path;
  // Appends to the file name itself, where operator/ would make a child path: "store.db" and
  // "-wal" give "store.db-wal".
  out += suffix;
  return out;
}

// No colons or spaces, so the stamp can sit in a file name. It resolves to one second, so two
// calls can give the same text; MoveAside handles that.
std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// Counts a leftover companion as a taken name too, because a rename onto it would replace it.
bool AnyExists(const fs::path& base) {
  std::error_code ec;
  if (fs::exists(base, ec)) return true;
  for (const char* c : kCompanions) {
    if (fs::exists(WithSuffix(base, c), ec)) return true;
  }
  return false;
}

// True when a journal next to the file holds changes not yet in it (a writer at work or
// cut short); an empty journal or a bare shared-memory index adds nothing.
bool JournalHoldsChanges(const fs::path& base) {
  for (const char* c : {"-wal", "-journal"}) {
    std::error_code ec;
    const auto size = fs::file_size(WithSuffix(base, c), ec);
    if (!ec && size > 0) return true;
  }
  return false;
}

// "file:<path>?immutable=1", the path percent-encoded so that no character of it is read
// as part of the URI.
std::string ImmutableUri(const fs::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : file.string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri + "?immutable=1";
}

// SQLite tidies the journal files next to a database it opens (replays, truncates or
// removes them), so a file that is plainly not a database is recognised before SQLite
// touches anything and moved aside together with its companions as they are.
bool LooksLikeDatabase(const fs::path& file) {
  std::error_code ec;
  // A missing or empty file passes: SQLite creates the first and treats the second as a new, empty
  // database.
  if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) == 0) return true;
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) return true;  // unreadable for another reason: SQLite will say why
  static constexpr char kMagic[16] = "SQLite format 3";
  char header[16] = {};
  in.read(header, sizeof header);
  // The magic is 15 characters plus the terminating zero, and all 16 bytes are compared. A file of
  // 10 bytes fails on the byte count alone.
  return in.gcount() == sizeof header && std::memcmp(header, kMagic, sizeof header) == 0;
}

std::string ColumnText(sqlite3_stmt* stmt, int col) {
  // The text must be fetched before its length, since the fetch may convert the value to UTF-8 and
  // change the byte count. Using that count keeps embedded zero bytes. NULL gives an empty string.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
  int bytes = sqlite3_column_bytes(stmt, col);
  return text ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

// Reads one row's value; false if it cannot be represented as a store value.
bool ReadValue(sqlite3_stmt* stmt, int64_t kind, StoreValue& out) {
  // The type has to be asked for before a column getter runs, because a conversion leaves it
  // undefined.
  int type = sqlite3_column_type(stmt, 2);
  switch (kind) {
    case static_cast<int64_t>(StoreKind::Int): {
      if (type != SQLITE_INTEGER) return false;
      int64_t v = sqlite3_column_int64(stmt, 2);
      // SQLite integers have 64 bits. 2147483648 is refused here rather than wrapping to a
      // negative number in the cast.
      if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        return false;
      }
      out = StoreValue::MakeInt(static_cast<int32_t>(v));
      return true;
    }
    case static_cast<int64_t>(StoreKind::Float):
      // SQLite stores a NaN as NULL.
      if (type == SQLITE_NULL) {
        out = StoreValue::MakeFloat(std::numeric_limits<float>::quiet_NaN());
        return true;
      }
      if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return false;
      // Commit widens the float to a double, which is exact, so narrowing it again gives the same
      // float back.
      out = StoreValue::MakeFloat(static_cast<float>(sqlite3_column_double(stmt, 2)));
      return true;
    case static_cast<int64_t>(StoreKind::Text):
      if (type != SQLITE_TEXT && type != SQLITE_BLOB) return false;
      if (type == SQLITE_BLOB) {
        const auto* blob = static_cast<const char*>(sqlite3_column_blob(stmt, 2));
        int bytes = sqlite3_column_bytes(stmt, 2);
        // SQLite returns a null pointer for a zero-length blob, which is a valid empty text.
        out = StoreValue::MakeText(blob ? std::string(blob, static_cast<std::size_t>(bytes)) : "");
      } else {
        out = StoreValue::MakeText(ColumnText(stmt, 2));
      }
      return true;
    default:
      return false;
  }
}

}  // namespace

SqliteStore::SqliteStore(fs::path file) : file_(std::move(file)) {
  OpenResult result = OpenAndCheck();
  if (result == OpenResult::Unreadable) {
    std::string why = lastError_;
    if (MoveAside(why)) {
      Log::Error("saved state: " + file_.string() + " could not be read (" + why +
                 "); moved it to " + movedAside_.string() + " and started a fresh store");
      result = OpenAndCheck();
    } else {
      result = OpenResult::Unavailable;
      lastError_ = "could not be read (" + why + ") nor moved aside (" + lastError_ + ")";
    }
  }
  if (result != OpenResult::Ok) {
    Close();
    openError_ = file_.string() + " cannot be used: " + lastError_;
    lastError_ = openError_;
    if (result == OpenResult::Unavailable && std::filesystem::exists(file_)) {
      // Reading needs no room on the disk: the player's values are kept in play.
      SqliteStore reader(file_, ReadOnly{});
      std::map<std::string, StoreValue> values;
      if (reader.Load(values)) {
        readBack_ = std::move(values);
        Log::Warning("saved state: " + file_.string() + " can be read but not written (" +
                     openError_ + "); playing from memory and saving once it can be written");
      }
    }
  }
}

SqliteStore::SqliteStore(fs::path file, ReadOnly) : file_(std::move(file)), readOnly_(true) {
  if (OpenAndCheck() != OpenResult::Ok) {
    Close();
    openError_ = file_.string() + " cannot be read: " + lastError_;
    lastError_ = openError_;
  }
}

SqliteStore::~SqliteStore() { Close(); }

std::string SqliteStore::Describe() const { return "sqlite " + file_.string(); }

// Sorts an SQLite error into a damaged file, which may be moved, and everything else, such as a
// lock or missing permission, which may not. The message is copied before Close because it belongs
// to the connection.
SqliteStore::OpenResult SqliteStore::Classify(int rc) {
  lastError_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  // The low byte of an extended code is its primary code: SQLITE_CORRUPT_INDEX is 779, and 779 &
  // 0xff is 11, SQLITE_CORRUPT.
  int primary = rc & 0xff;
  Close();
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? OpenResult::Unreadable
                                                               : OpenResult::Unavailable;
}

SqliteStore::OpenResult SqliteStore::OpenAndCheck() {
  if (!LooksLikeDatabase(file_)) {
    lastError_ = "file is not a database";
    return OpenResult::Unreadable;
  }
  int rc;
  if (!readOnly_) {
    rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  } else if (JournalHoldsChanges(file_)) {
    // A writer is at work or was cut short: its journal holds part of the state.
    rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
  } else {
    // A closed store: read as it is, so that not even a journal file is made next to it.
    rc = sqlite3_open_v2(ImmutableUri(file_).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                         nullptr);
  }
  if (rc != SQLITE_OK) return Classify(rc);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  // Integrity first: it reads every page, so a truncated or scrambled file shows here.
  sqlite3_stmt* stmt = nullptr;
  rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return Classify(rc);
  std::string firstProblem;
  bool ok = false;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    std::string row = ColumnText(stmt, 0);
    if (row == "ok") {
      ok = true;
    } else if (firstProblem.empty()) {
      firstProblem = row;
    }
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return Classify(rc);
  if (!ok || !firstProblem.empty()) {
    lastError_ = "integrity check: " + firstProblem;
    Close();
    return OpenResult::Unreadable;
  }

  // Nothing but our table: a trigger would run on the game's own writes, and a file with
  // other tables or views is not a store of ours.
  rc = sqlite3_prepare_v2(db_, "SELECT type, name FROM sqlite_master", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return Classify(rc);
  std::string foreign;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const std::string type = ColumnText(stmt, 0);
    const std::string name = ColumnText(stmt, 1);
    const bool ours = (type == "table" && name == "store") ||
                      (type == "index" && name.rfind("sqlite_autoindex_store_", 0) == 0);
    if (!ours && foreign.empty()) foreign = type + " '" + name + "'";
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return Classify(rc);
  if (!foreign.empty()) {
    lastError_ = "it holds a " + foreign + " that is not part of a store";
    Close();
    return OpenResult::Unreadable;
  }

  // A table of ours, or none yet; any other shape is not a store we can read.
  rc = sqlite3_prepare_v2(db_, "PRAGMA table_info(store)", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return Classify(rc);
  std::map<std::string, int> columns;  // name -> primary-key position
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    columns[ColumnText(stmt, 1)] = sqlite3_column_int(stmt, 5);
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return Classify(rc);
  if (!columns.empty()) {
    const std::map<std::string, int> expected = {{"key", 1}, {"kind", 0}, {"value", 0}};
    if (columns != expected) {
      lastError_ = "its table has an unexpected shape";
      Close();
      return OpenResult::Unreadable;
    }
  }

  if (readOnly_) {
    noTable_ = columns.empty();
    if (!noTable_) {
      rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM store ORDER BY key", -1, &select_,
                              nullptr);
      if (rc != SQLITE_OK) return Classify(rc);
    }
    lastError_.clear();
    return OpenResult::Ok;
  }

  // Not fatal: WAL may be refused (a read-only file, no shared memory) and the rollback
  // journal is crash-safe too. A read-only file still loads; its commits fail and the
  // store reports that once.
  sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  if (columns.empty()) {
    rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Classify(rc);
  }

  struct {
    sqlite3_stmt** stmt;
    const char* sql;
  } statements[] = {
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
      {&upsert_, "INSERT OR REPLACE INTO store (key, kind, value) VALUES (?1, ?2, ?3)"},
      {&erase_, "DELETE FROM store WHERE key = ?1"},
      {&eraseAll_, "DELETE FROM store"},
      {&select_, "SELECT key, kind, value FROM store ORDER BY key"},
  };
  for (auto& s : statements) {
    rc = sqlite3_prepare_v2(db_, s.sql, -1, s.stmt, nullptr);
    if (rc != SQLITE_OK) return Classify(rc);
  }
  lastError_.clear();
  return OpenResult::Ok;
}

bool SqliteStore::MoveAside(const std::string& why) {
  // SQLite must not hold the file during the rename, or it would go on using the renamed one.
  Close();
  fs::path base = WithSuffix(file_, ".corrupt-" + UtcStamp());
  fs::path aside = base;
  // Numbers are added to base, not to the previous try, so the names run base, base-2, base-3.
  for (int n = 2; AnyExists(aside); ++n) aside = WithSuffix(base, "-" + std::to_string(n));

  std::error_code ec;
  fs::rename(file_, aside, ec);
  if (ec) {
    lastError_ = ec.message();
    return false;
  }
  // Set as soon as the database itself has moved, so the path is known even if a companion then
  // fails.
  movedAside_ = aside;
  // A journal left next to a fresh file would be replayed into it, so it goes too.
  for (const char* c : kCompanions) {
    fs::path companion = WithSuffix(file_, c);
    if (!fs::exists(companion, ec)) continue;
    // The companion takes the new database name plus its old suffix, so SQLite can still pair the
    // two.
    fs::rename(companion, WithSuffix(aside, c), ec);
    if (ec) {
      lastError_ = "moved " + aside.string() + " but not its " + c + " (" + ec.message() + ")";
      // Reporting failure keeps the constructor from opening a fresh file beside the journal that
      // stayed behind.
      return false;
    }
  }
  return true;
}

bool SqliteStore::Run(sqlite3_stmt* stmt) {
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
  }
  sqlite3_reset(stmt);
  // Commit binds pointers into its caller's changes without copying them; clearing drops those
  // pointers before the changes go away.
  sqlite3_clear_bindings(stmt);
  if (rc != SQLITE_DONE) {
    lastError_ = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

// Autocommit is off only while a transaction is open. One left open would make the next BEGIN
// fail, and with it each later retry. The first error is restored afterwards, as it is the one
// that explains the failure.
void SqliteStore::Rollback() {
  // Some errors (a full disk) roll the transaction back on their own.
  if (sqlite3_get_autocommit(db_) == 0) {
    std::string keep = lastError_;
    Run(rollback_);
    lastError_ = keep;
  }
}

bool SqliteStore::Load(std::map<std::string, StoreValue>& out) {
  if (!db_ && readBack_) {
    out = *readBack_;
    return true;
  }
  if (!db_) {
    lastError_ = openError_;
    return false;
  }
  if (noTable_) return true;
  std::vector<std::string> skipped;
  int rc;
  while ((rc = sqlite3_step(select_)) == SQLITE_ROW) {
    std::string key = ColumnText(select_, 0);
    StoreValue value;
    if (ReadValue(select_, sqlite3_column_int64(select_, 1), value)) {
      out[key] = std::move(value);
    } else {
      skipped.push_back(key);
    }
  }
  if (rc != SQLITE_DONE) lastError_ = sqlite3_errmsg(db_);
  sqlite3_reset(select_);
  if (!skipped.empty()) {
    std::string names;
    for (std::size_t n = 0; n < skipped.size() && n < 5; ++n) {
      names += (n ? ", \"" : "\"") + skipped[n] + "\"";
    }
    if (skipped.size() > 5) names += ", ...";
    Log::Warning("saved state: skipped " + std::to_string(skipped.size()) +
                 " stored values that cannot be read (" + names + ") in " + file_.string());
  }
  return rc == SQLITE_DONE;
}

bool SqliteStore::Commit(const std::vector<StoreChange>& changes) {
  if (readOnly_) {
    lastError_ = file_.string() + " is open for reading only";
    return false;
  }
  if (!db_ && readBack_ && --reopenCountdown_ <= 0) {
    // About once a second while commits are retried each frame: space may have been freed.
    reopenCountdown_ = kReopenEvery;
    if (OpenAndCheck() == OpenResult::Ok) {
      Log::Info("saved state: " + file_.string() + " can be written again");
      openError_.clear();
    } else {
      Close();
      openError_ = file_.string() + " cannot be written yet: " + lastError_;
    }
  }
  if (!db_) {
    lastError_ = openError_;
    return false;
  }
  if (!Run(begin_)) return false;
  for (const StoreChange& change : changes) {
    sqlite3_stmt* stmt = nullptr;
    switch (change.op) {
      case StoreChange::Op::Set: {
        stmt = upsert_;
        const StoreValue& v = change.value;
        sqlite3_bind_int(stmt, 2, static_cast<int>(v.kind));
        switch (v.kind) {
          case StoreKind::Int:
            sqlite3_bind_int(stmt, 3, v.i);
            break;
          case StoreKind::Float:
            sqlite3_bind_double(stmt, 3, v.f);
            break;
          case StoreKind::Text:
            sqlite3_bind_text64(stmt, 3, v.s.data(), v.s.size(), SQLITE_STATIC, SQLITE_UTF8);
            break;
        }
        break;
      }
      case StoreChange::Op::Erase:
        stmt = erase_;
        break;
      case StoreChange::Op::EraseAll:
        stmt = eraseAll_;
        break;
    }
    if (change.op != StoreChange::Op::EraseAll) {
      sqlite3_bind_text64(stmt, 1, change.key.data(), change.key.size(), SQLITE_STATIC,
                          SQLITE_UTF8);
    }
    if (!Run(stmt)) {
      Rollback();
      return false;
    }
  }
  if (!Run(commit_)) {
    Rollback();
    return false;
  }
  return true;
}

// Statements go before the connection, which would otherwise refuse to close. Null pointers are
// accepted and reset, so calling this repeatedly does no harm.
void SqliteStore::Close() {
  for (sqlite3_stmt** stmt :
       {&begin_, &commit_, &rollback_, &upsert_, &erase_, &eraseAll_, &select_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

// The Store constructor loads the values at once. A file that cannot be used still gives a Store,
// which then starts empty.
std::unique_ptr<Store> OpenStore(const std::filesystem::path& dataDir) {
  return std::make_unique<Store>(std::make_unique<SqliteStore>(dataDir / kStoreFileName));
}

}  // namespace lw
