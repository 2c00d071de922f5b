// The write-through cache, its commit queue and the PlayerPrefs facade.
#include "platform/store/store.h"

#include <bit>
#include <charconv>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/core/joining_thread.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/store/memory_store.h"

namespace lw {

// Answers reads from a map in memory and gathers changes in a queue that reaches the backend as
// one commit. The setters go through Write, which updates cache_ and then calls Queue; the deletes
// do the same directly. EndFrame, Flush and the destructor end in CommitQueue, which empties the
// queue only once the backend has accepted it. queuedAt_ holds positions in queue_, so the two
// must change together. The static PlayerPrefs calls forward to the installed store or to a
// fallback in memory.
const char* KindName(StoreKind kind) {
  switch (kind) {
    case StoreKind::Int:
      return "int";
    case StoreKind::Float:
      return "float";
    case StoreKind::Text:
      return "text";
  }
  // Reached only by a number outside the enum cast to StoreKind.
  return "unknown";
}

StoreValue StoreValue::MakeInt(int32_t value) {
  StoreValue v;
  v.kind = StoreKind::Int;
  v.i = value;
  return v;
}

StoreValue StoreValue::MakeFloat(float value) {
  StoreValue v;
  v.kind = StoreKind::Float;
  v.f = value;
  return v;
}

StoreValue StoreValue::MakeText(std::string value) {
  StoreValue v;
  v.kind = StoreKind::Text;
  v.s = std::move(value);
  return v;
}

std::string StoreValue::ToText() const {
  switch (kind) {
    case StoreKind::Int:
      return std::to_string(i);
    case StoreKind::Float: {
      // Shortest text that reads back as the same float (0.3, not 0.300000012).
      char buf[32];
      auto res = std::to_chars(buf, buf + sizeof buf, f);
      // to_chars writes no terminating zero, so the end of the text comes from res.ptr.
      return std::string(buf, res.ptr);
    }
    case StoreKind::Text:
      return s;
  }
  return {};
}

nlohmann::json StoreValue::ToJson() const {
  switch (kind) {
    case StoreKind::Int:
      return i;
    case StoreKind::Float: {
      // Through the shortest text, so 0.3f prints as 0.3 rather than 0.30000001192092896.
      return ParseDouble(ToText()).value_or(f);
    }
    case StoreKind::Text:
      return s;
  }
  return nullptr;
}

bool StoreValue::operator==(const StoreValue& other) const {
  if (kind != other.kind) return false;
  switch (kind) {
    case StoreKind::Int:
      return i == other.i;
    case StoreKind::Float:
      // By bits, 0.0 and -0.0 differ, so Write treats replacing one with the other as a real
      // change.
      return std::bit_cast<uint32_t>(f) == std::bit_cast<uint32_t>(other.f);
    case StoreKind::Text:
      return s == other.s;
  }
  return false;
}

StoreChange StoreChange::Set(std::string key, StoreValue value) {
  return StoreChange{Op::Set, std::move(key), std::move(value)};
}

StoreChange StoreChange::Erase(std::string key) {
  return StoreChange{Op::Erase, std::move(key), {}};
}

StoreChange StoreChange::EraseAll() { return StoreChange{Op::EraseAll, {}, {}}; }

// The order of calls matters: Set "a", EraseAll, Set "b" leaves just "b". Set replaces the kind
// along with the value, and erasing an absent key does nothing.
void ApplyChange(std::map<std::string, StoreValue>& data, const StoreChange& change) {
  switch (change.op) {
    case StoreChange::Op::Set:
      data[change.key] = change.value;
      break;
    case StoreChange::Op::Erase:
      data.erase(change.key);
      break;
    case StoreChange::Op::EraseAll:
      data.clear();
      break;
  }
}

// ---------------------------------------------------------------------------------------

// The hand-over between the main thread and the writer: one batch at a time.
struct Store::Writer {
  std::mutex mutex;
  std::condition_variable wake;    // to the writer: a batch is handed over, or quit
  std::condition_variable done;    // to the main thread: the batch is finished
  std::vector<StoreChange> batch;  // handed over; given back as it was when it failed
  bool busy = false;               // a batch is handed over and not finished
  bool quit = false;
  bool ok = true;  // outcome of the last finished batch
  std::string error;
  bool canWrite = true;
  JoiningThread thread;  // last, so that it is joined before the rest goes

  void Run(StoreBackend& backend) {
    std::unique_lock lock(mutex);
    while (true) {
      wake.wait(lock, [this] { return busy || quit; });
      if (!busy) return;
      std::vector<StoreChange> changes = std::move(batch);
      batch.clear();
      lock.unlock();
      // The only place the medium is touched from now on.
      const bool committed = backend.Commit(changes);
      std::string why = committed ? std::string() : backend.lastError();
      const bool writable = backend.CanWrite();
      lock.lock();
      ok = committed;
      error = std::move(why);
      canWrite = writable;
      if (!committed) batch = std::move(changes);
      busy = false;
      done.notify_all();
    }
  }
};

Store::Store(std::unique_ptr<StoreBackend> backend) : backend_(std::move(backend)) {
  canWrite_ = backend_->CanWrite();
  if (!backend_->Load(cache_)) {
    loaded_ = false;
    Log::Error("saved state: could not read " + backend_->Describe() + " (" +
               backend_->lastError() + "); starting with " + std::to_string(cache_.size()) +
               " keys");
    return;
  }
  Log::Info("saved state: " + std::to_string(cache_.size()) + " keys in " + backend_->Describe());
}

Store::~Store() {
  if (PlayerPrefs::current() == this) PlayerPrefs::Install(nullptr);
  if (pendingChanges() != 0 && !Flush()) {
    Log::Error("saved state: " + std::to_string(queue_.size()) +
               " changes could not be written to " + backend_->Describe() + " before closing");
  }
  if (writer_) {
    Settle();
    {
      std::lock_guard lock(writer_->mutex);
      writer_->quit = true;
    }
    writer_->wake.notify_one();
    writer_->thread.Join();
  }
}

void Store::CommitInBackground() {
  if (writer_) return;
  writer_ = std::make_unique<Writer>();
  writer_->canWrite = canWrite_;
  writer_->thread = JoiningThread([w = writer_.get(), b = backend_.get()] { w->Run(*b); });
}

int32_t Store::GetInt(const std::string& key, int32_t def) const {
  auto it = cache_.find(key);
  // Kinds are not converted: after SetFloat("a", 3), GetInt("a", 7) returns 7. GetFloat and
  // GetString follow the same rule.
  return it != cache_.end() && it->second.kind == StoreKind::Int ? it->second.i : def;
}

float Store::GetFloat(const std::string& key, float def) const {
  auto it = cache_.find(key);
  return it != cache_.end() && it->second.kind == StoreKind::Float ? it->second.f : def;
}

std::string Store::GetString(const std::string& key, const std::string& def) const {
  auto it = cache_.find(key);
  return it != cache_.end() && it->second.kind == StoreKind::Text ? it->second.s : def;
}

bool Store::HasKey(const std::string& key) const { return cache_.count(key) > 0; }

std::optional<StoreKind> Store::KindOf(const std::string& key) const {
  auto it = cache_.find(key);
  if (it == cache_.end()) return std::nullopt;
  return it->second.kind;
}

void Store::SetInt(const std::string& key, int32_t value) {
  Write(key, StoreValue::MakeInt(value));
}

void Store::SetFloat(const std::string& key, float value) {
  Write(key, StoreValue::MakeFloat(value));
}

void Store::SetString(const std::string& key, const std::string& value) {
  Write(key, StoreValue::MakeText(value));
}

void Store::Write(const std::string& key, StoreValue value) {
  // Recorded before the comparison below, so writing an unchanged value still counts the key as
  // written.
  writtenKeys_.insert(key);
  auto it = cache_.find(key);
  // Rewriting the same value (some screens do it every time they open) costs no commit.
  if (it != cache_.end() && it->second == value) return;
  // The cache takes a copy first, because the next line moves value into the queue.
  cache_[key] = value;
  Queue(StoreChange::Set(key, std::move(value)));
}

void Store::DeleteKey(const std::string& key) {
  writtenKeys_.insert(key);
  // An absent key queues nothing. Otherwise the erase replaces a queued set of the same key; if
  // that set never reached the medium, the erase has nothing to remove there.
  if (cache_.erase(key) == 0) return;
  Queue(StoreChange::Erase(key));
}

void Store::DeleteAll() {
  // The names must be collected before the cache is cleared.
  for (const auto& [key, value] : cache_) writtenKeys_.insert(key);
  cache_.clear();
  // Queued even when the cache is empty, because the medium may hold rows that Load skipped.
  Queue(StoreChange::EraseAll());
}

void Store::Queue(StoreChange change) {
  if (change.op == StoreChange::Op::EraseAll) {
    // Everything queued before an erase-all is wiped by it anyway.
    queue_.clear();
    queuedAt_.clear();
    queue_.push_back(std::move(change));
    return;
  }
  // Changes to different keys commute, so a key's latest change may take the place of
  // its earlier one; only an erase-all (always first in the queue) orders them.
  auto [it, fresh] = queuedAt_.try_emplace(change.key, queue_.size());
  // The position stored is the queue's size before the push, which is the slot the push fills.
  // Setting a=1, b=2, a=3 leaves a=3 in slot 0 and b=2 in slot 1. After an erase-all in slot 0,
  // the first key gets slot 1.
  if (fresh) {
    queue_.push_back(std::move(change));
  } else {
    queue_[it->second] = std::move(change);
  }
}

bool Store::CommitQueue() {
  if (writer_) {
    Settle();
    HandOver();
    Settle();
    return queue_.empty();
  }
  if (queue_.empty()) return true;
  const bool ok = backend_->Commit(queue_);
  if (ok) {
    queue_.clear();
    queuedAt_.clear();
  }
  Outcome(ok, ok ? std::string() : backend_->lastError());
  return ok;
}

void Store::HandOver() {
  if (queue_.empty()) return;
  inFlight_ = queue_.size();
  {
    std::lock_guard lock(writer_->mutex);
    writer_->batch = std::move(queue_);
    writer_->busy = true;
  }
  queue_.clear();
  queuedAt_.clear();
  writer_->wake.notify_one();
}

void Store::Settle() {
  if (inFlight_ == 0) return;
  bool ok = true;
  std::string why;
  std::vector<StoreChange> failed;
  {
    std::unique_lock lock(writer_->mutex);
    writer_->done.wait(lock, [this] { return !writer_->busy; });
    ok = writer_->ok;
    why = writer_->error;
    canWrite_ = writer_->canWrite;
    failed = std::move(writer_->batch);
    writer_->batch.clear();
  }
  inFlight_ = 0;
  if (!ok) {
    // The failed batch is older than what was queued since: it goes first, and a newer
    // change of the same key (or an erase-all) takes its place.
    std::vector<StoreChange> newer = std::move(queue_);
    queue_.clear();
    queuedAt_.clear();
    for (StoreChange& change : failed) Queue(std::move(change));
    for (StoreChange& change : newer) Queue(std::move(change));
  }
  Outcome(ok, why);
}

void Store::Outcome(bool ok, const std::string& why) {
  if (!ok) {
    ++failedAttempts_;
    if (!failing_) {
      Log::Error("saved state: could not write to " + backend_->Describe() +
                 (why.empty() ? "" : " (" + why + ")") + "; keeping " +
                 std::to_string(queue_.size()) + " changes in memory and retrying each frame");
      failing_ = true;
    }
    return;
  }
  if (failing_) {
    Log::Info("saved state: written to " + backend_->Describe() + " again after " +
              std::to_string(failedAttempts_) + " failed attempts");
    failing_ = false;
    failedAttempts_ = 0;
  }
}

StoreHealth Store::health() const {
  if (!loaded_) return StoreHealth::NotSaved;
  // In the background the medium belongs to the writer: its last answer is used instead.
  const bool canWrite = writer_ ? canWrite_ : backend_->CanWrite();
  return failing_ || !canWrite ? StoreHealth::Retrying : StoreHealth::Saving;
}

void Store::EndFrame() {
  if (!writer_) {
    CommitQueue();
    return;
  }
  Settle();
  HandOver();
}

bool Store::Flush() { return CommitQueue(); }

void Store::OnAppEvent(AppEvent event) {
  if (EntersBackground(event) || event == AppEvent::Terminating || event == AppEvent::LowMemory) {
    CommitQueue();
  }
}

// ---------------------------------------------------------------------------------------

namespace {

Store* gInstalled = nullptr;

// The static initializer runs once, on the first call without an installed store, which also
// limits the warning to one line. Values written to the fallback are not carried over to a store
// installed later.
Store& Target() {
  if (gInstalled) return *gInstalled;
  // Leaked on purpose: game code may still call in from static destructors at exit.
  static Store* fallback = [] {
    Log::Warning("PlayerPrefs: no store installed; values are kept in memory and not saved");
    return new Store(std::make_unique<MemoryStore>());
  }();
  return *fallback;
}

}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int def) { return Target().GetInt(key, def); }
void PlayerPrefs::SetInt(const std::string& key, int value) { Target().SetInt(key, value); }
float PlayerPrefs::GetFloat(const std::string& key, float def) {
  return Target().GetFloat(key, def);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) { Target().SetFloat(key, value); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) {
  return Target().GetString(key, def);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  Target().SetString(key, value);
}
bool PlayerPrefs::HasKey(const std::string& key) { return Target().HasKey(key); }
std::optional<StoreKind> PlayerPrefs::KindOf(const std::string& key) {
  return Target().KindOf(key);
}
void PlayerPrefs::DeleteKey(const std::string& key) { Target().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Target().DeleteAll(); }
bool PlayerPrefs::Save() { return Target().Flush(); }

void PlayerPrefs::Install(Store* store) { gInstalled = store; }
Store* PlayerPrefs::current() { return gInstalled; }

}  // namespace lw
