// The store's file medium: one SQLite database in the data folder, one table of
// (key, kind, value) rows. Write-ahead log with full sync, so a commit that returned is
// kept through a crash or a power cut, and a commit cut short leaves the previous state.
// A file that is not a readable store is moved aside (never deleted) and a fresh one is
// started. Depends on store.h and SQLite (only this file pair and the .cpp see it).
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace lw {

inline constexpr const char* kStoreFileName = "leanway.db";

class SqliteStore : public StoreBackend {
 public:
  // Opens or creates the file. If it is not a database, fails its integrity check, has a
  // table of another shape or holds anything besides that table (a trigger, a view, another
  // table or index), it is moved (with its -wal/-shm/-journal companions) to
  // "<file>.corrupt-<UTC time>" and a fresh file is made there, with one log line. If it
  // cannot be used for another reason (locked by another process, no permission, a disk
  // too full to open it for writing), it is left untouched. If it can still be read (a
  // closed store needs no disk space to be read), Load gives its values and commits are
  // retried, reopening the file at most once a second, so the session plays from memory
  // on the player's own values and is saved once the file can be written again. If it
  // cannot be read either, every Load/Commit fails and the session runs from memory.
  explicit SqliteStore(std::filesystem::path file);
  // Opens an existing file for reading only (a dump): nothing is created, moved or
  // written; a file that is not a readable store fails every Load with the reason.
  struct ReadOnly {};
  SqliteStore(std::filesystem::path file, ReadOnly);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  // Rows that cannot be read as a value (unknown kind, wrong type, out of range) are
  // skipped with one log line naming them.
  bool Load(std::map<std::string, StoreValue>& out) override;
  // One transaction: all changes or none.
  bool Commit(const std::vector<StoreChange>& changes) override;
  std::string Describe() const override;
  std::string lastError() const override { return lastError_; }
  std::filesystem::path movedAsidePath() const override { return movedAside_; }

  bool CanWrite() const override { return db_ != nullptr && !readOnly_; }

  bool IsOpen() const { return db_ != nullptr; }
  const std::filesystem::path& file() const { return file_; }

 private:
  enum class OpenResult { Ok, Unreadable, Unavailable };

  OpenResult OpenAndCheck();
  OpenResult Classify(int rc);  // records the error text, closes on failure
  bool MoveAside(const std::string& why);
  bool Run(sqlite3_stmt* stmt);  // steps to the end and resets; false on error
  void Rollback();
  void Close();

  std::filesystem::path file_;
  std::filesystem::path movedAside_;
  std::string lastError_;
  std::string openError_;  // why the file could not be used; empty when open
  bool readOnly_ = false;
  // The values read while the file could not be opened for writing; commits reopen it.
  std::optional<std::map<std::string, StoreValue>> readBack_;
  int reopenCountdown_ = 0;
  bool noTable_ = false;  // read-only and the file has no table yet: it holds nothing
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* eraseAll_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
};

// Opens the store file `kStoreFileName` in `dataDir` (see DataDir).
std::unique_ptr<Store> OpenStore(const std::filesystem::path& dataDir);

}  // namespace lw
