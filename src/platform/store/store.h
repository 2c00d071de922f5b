// The persistent key-value store: what the game remembers between launches (wallet,
// owned bikes, settings, one-time markers). Each key holds one value of one kind:
// a 32-bit integer, a 32-bit float or a text.
//
// `Store` is a write-through cache over a `StoreBackend` (the medium: an SQLite file or
// memory). Reads come from the cache, so a written value is visible at once; writes made
// during a frame are queued and committed together at the end of the frame, one
// transaction per frame. A failed commit never loses a value: it stays in the cache and
// in the queue and is retried the next frame. With CommitInBackground the transaction runs
// on a writer thread of the store's own, so no frame waits on the disk (see there).
// `PlayerPrefs` is the static facade the game code calls. Depends on core/engine_system.h,
// core/log.h and nlohmann_json_fwd.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/engine_system.h"

namespace lw {

enum class StoreKind { Int = 0, Float = 1, Text = 2 };

const char* KindName(StoreKind kind);  // "int", "float", "text"

struct StoreValue {
  StoreKind kind = StoreKind::Int;
  int32_t i = 0;
  float f = 0.0f;
  std::string s;

  static StoreValue MakeInt(int32_t value);
  static StoreValue MakeFloat(float value);
  static StoreValue MakeText(std::string value);

  // The value alone, for people: 42, 0.3, or the text itself.
  std::string ToText() const;
  // A JSON number (a float in its shortest decimal form; NaN and infinities dump as null)
  // or string. Texts are stored as given: dump with nlohmann::json::error_handler_t::replace
  // when they may hold bytes that are not UTF-8.
  nlohmann::json ToJson() const;

  // Same kind and same value; floats compare by bit pattern (a stored NaN equals itself).
  bool operator==(const StoreValue& other) const;
};

// One queued change; a commit applies a list of them in order.
struct StoreChange {
  enum class Op { Set, Erase, EraseAll };
  Op op = Op::Set;
  std::string key;   // unused for EraseAll
  StoreValue value;  // used for Set only

  static StoreChange Set(std::string key, StoreValue value);
  static StoreChange Erase(std::string key);
  static StoreChange EraseAll();
};

// Applies one change to a key-value map (the cache and the memory medium share this).
void ApplyChange(std::map<std::string, StoreValue>& data, const StoreChange& change);

// The medium under the cache. Called from one thread at a time: the main thread, or the
// store's writer thread once the store commits in the background (Load and the accessors
// used at start-up before it, Commit and CanWrite on it).
class StoreBackend {
 public:
  virtual ~StoreBackend() = default;

  // Fills `out` with every readable stored value; false if the medium could not be read.
  virtual bool Load(std::map<std::string, StoreValue>& out) = 0;
  // Applies all changes atomically (all or none); false if nothing was written.
  virtual bool Commit(const std::vector<StoreChange>& changes) = 0;
  // Where the values live, for log lines and dumps ("sqlite /home/x/leanway.db").
  virtual std::string Describe() const = 0;
  // Why the last Load or Commit failed, if the medium knows.
  virtual std::string lastError() const { return {}; }
  // Where an unreadable file found at open was moved to; empty if none was.
  virtual std::filesystem::path movedAsidePath() const { return {}; }
  // False while a commit cannot succeed (the medium is only readable for now).
  virtual bool CanWrite() const { return true; }
};

// Whether what the player does is being saved.
enum class StoreHealth {
  Saving,    // commits go through
  Retrying,  // the medium cannot be written just now: kept in memory, retried each frame
  NotSaved,  // the saved state could not be read: this session is kept in memory only
};

class Store : public EngineSystem {
 public:
  // Loads every value from the backend into the cache.
  explicit Store(std::unique_ptr<StoreBackend> backend);
  // Commits what is still queued; uninstalls itself from PlayerPrefs.
  ~Store() override;
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // Reads: the stored value, or `def` when the key is absent or holds another kind.
  int32_t GetInt(const std::string& key, int32_t def = 0) const;
  float GetFloat(const std::string& key, float def = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& def = "") const;
  bool HasKey(const std::string& key) const;                      // true for a value of any kind
  std::optional<StoreKind> KindOf(const std::string& key) const;  // nullopt when absent

  // Writes: visible at once, committed at the end of the frame. Writing a key with
  // another kind than it holds replaces the value and its kind.
  void SetInt(const std::string& key, int32_t value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  void DeleteKey(const std::string& key);
  void DeleteAll();  // erases every key

  // From now on EndFrame hands the frame's changes to a writer thread and returns at once;
  // it waits only while the previous frame's commit is still running (a disk slower than a
  // frame), so a killed process loses at most the frame being committed and the one being
  // played. Reads are unchanged (the cache is the main thread's). Calling it again does
  // nothing.
  void CommitInBackground();
  bool commitsInBackground() const { return writer_ != nullptr; }

  // Commits the queued writes (one transaction); retried here each frame after a failure.
  void EndFrame() override;
  // Commits now and waits for the disk (used at quit and when going to the background);
  // true when nothing is left queued.
  bool Flush();
  // Going to the background, termination and low memory commit at once: the system may
  // kill the process from there on without another frame.
  void OnAppEvent(AppEvent event) override;

  const std::map<std::string, StoreValue>& entries() const { return cache_; }  // sorted by key
  // Keys written or erased by this process since start (for the run summary).
  const std::set<std::string>& writtenKeys() const { return writtenKeys_; }
  // Changes not yet known to be written: queued, or handed to the writer and not finished.
  std::size_t pendingChanges() const { return queue_.size() + inFlight_; }
  // True while the last commit attempt failed (values are kept in memory meanwhile).
  bool failing() const { return failing_; }
  // For a warning on screen: Retrying while commits fail or cannot be made yet, NotSaved
  // when the initial load failed.
  StoreHealth health() const;

  // The medium; while committing in the background only its Describe and
  // MovedAsidePath may be used from the main thread.
  StoreBackend& backend() { return *backend_; }
  const StoreBackend& backend() const { return *backend_; }

  struct Writer;

 private:
  void Write(const std::string& key, StoreValue value);
  void Queue(StoreChange change);
  bool CommitQueue();
  // Background: waits for the commit in flight, if any, and takes in its outcome (a failed
  // batch goes back in front of the queue).
  void Settle();
  void HandOver();
  void Outcome(bool ok, const std::string& why);  // logs the first failure and the recovery

  std::unique_ptr<StoreBackend> backend_;
  std::map<std::string, StoreValue> cache_;
  std::vector<StoreChange> queue_;
  // Position in queue_ of the change for each key, so that rewriting a key replaces its
  // queued change instead of growing the queue (it stays bounded while commits fail).
  std::map<std::string, std::size_t> queuedAt_;
  std::set<std::string> writtenKeys_;
  bool failing_ = false;
  bool loaded_ = true;
  bool canWrite_ = true;  // the medium's CanWrite, as of the last commit
  int failedAttempts_ = 0;
  std::size_t inFlight_ = 0;  // changes handed to the writer, not yet settled
  std::unique_ptr<Writer> writer_;
};

// The static facade the game code uses. Calls go to the installed store; with none
// installed they go to a process-wide in-memory store (nothing is saved), with one
// warning line the first time.
class PlayerPrefs {
 public:
  static int GetInt(const std::string& key, int def = 0);
  static void SetInt(const std::string& key, int value);
  static float GetFloat(const std::string& key, float def = 0.0f);
  static void SetFloat(const std::string& key, float value);
  static std::string GetString(const std::string& key, const std::string& def = "");
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static std::optional<StoreKind> KindOf(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static bool Save();  // commits now (Flush); the engine also commits every frame

  // Not owned; nullptr uninstalls. A store uninstalls itself when destroyed.
  static void Install(Store* store);
  static Store* current();  // the installed store, or nullptr
};

}  // namespace lw
