// The store's writer thread: a frame hands its changes over without waiting for the disk,
// the next frame waits only for a commit still running, failures are retried in order,
// and quitting, going to the background and closing leave nothing behind. Also run under
// ThreadSanitizer (tests/platform/services_tsan.sh).
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/log.h"
#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store.h"
#include "testkit/test_world.h"

namespace lw {
namespace {

using testkit::LogCapture;
using testkit::TempFolder;

// A medium whose commits wait at a gate the test opens, as a slow disk would make them.
// What it holds is read by the test only while the writer is idle (after Flush or Settle
// points), or through the gate's lock.
class GatedMedium : public StoreBackend {
 public:
  bool Load(std::map<std::string, StoreValue>& out) override { return inner_.Load(out); }
  bool Commit(const std::vector<StoreChange>& changes) override {
    std::unique_lock lock(mutex_);
    ++entered_;
    changed_.notify_all();
    // The bound only turns a hang into a failure; no test relies on it.
    if (!changed_.wait_for(lock, std::chrono::seconds(20), [&] { return open_ || fail_; })) {
      timedOut_ = true;
    }
    if (fail_) inner_.SetFailCommits(true);
    const bool ok = inner_.Commit(changes);
    inner_.SetFailCommits(false);
    return ok;
  }
  std::string Describe() const override { return "gated memory"; }
  std::string lastError() const override { return inner_.lastError(); }

  void Open(bool open) {
    std::lock_guard lock(mutex_);
    open_ = open;
    changed_.notify_all();
  }
  void FailCommits(bool fail) {
    std::lock_guard lock(mutex_);
    fail_ = fail;
    changed_.notify_all();
  }
  // Waits until `n` commits have started.
  void AwaitEntered(int n) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(20), [&] { return entered_ >= n; });
    EXPECT_GE(entered_, n);
  }
  std::map<std::string, StoreValue> data() {
    std::lock_guard lock(mutex_);
    return inner_.data();
  }
  int Commits() {
    std::lock_guard lock(mutex_);
    return inner_.commitCount();
  }
  bool TimedOut() {
    std::lock_guard lock(mutex_);
    return timedOut_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  MemoryStore inner_;
  bool open_ = true;
  bool fail_ = false;
  bool timedOut_ = false;
  int entered_ = 0;
};

struct GatedStore {
  GatedMedium* medium;
  std::unique_ptr<Store> store;
  GatedStore() {
    auto backend = std::make_unique<GatedMedium>();
    medium = backend.get();
    store = std::make_unique<Store>(std::move(backend));
    store->CommitInBackground();
  }
};

TEST(StoreWriter, AFrameHandsItsChangesOverAndOnlyTheNextWaitsForACommitStillRunning) {
  GatedStore g;
  Store& s = *g.store;
  ASSERT_TRUE(s.commitsInBackground());
  g.medium->Open(false);  // the disk is slow

  s.SetInt("TotalCurrency", 100);
  s.SetString("Time", "then");
  s.EndFrame();  // returns with the commit still at the gate
  g.medium->AwaitEntered(1);
  EXPECT_EQ(s.pendingChanges(), 2u);
  EXPECT_TRUE(g.medium->data().empty());

  // The next frame plays from the cache meanwhile.
  EXPECT_EQ(s.GetInt("TotalCurrency"), 100);
  s.SetInt("TotalCurrency", 150);
  s.DeleteKey("Time");
  EXPECT_EQ(s.pendingChanges(), 4u);
  EXPECT_EQ(s.health(), StoreHealth::Saving);

  g.medium->Open(true);
  s.EndFrame();  // settles the first commit, hands the second over
  EXPECT_TRUE(s.Flush());
  EXPECT_EQ(s.pendingChanges(), 0u);
  EXPECT_EQ(g.medium->Commits(), 2);
  EXPECT_EQ(g.medium->data(), s.entries());
  EXPECT_EQ(s.entries().count("Time"), 0u);
  EXPECT_FALSE(g.medium->TimedOut());

  // Frames without changes hand nothing over.
  s.EndFrame();
  s.EndFrame();
  EXPECT_TRUE(s.Flush());
  EXPECT_EQ(g.medium->Commits(), 2);
}

TEST(StoreWriter, FailedBatchesAreRetriedEachFrameInOrderWithOneErrorLine) {
  GatedStore g;
  Store& s = *g.store;
  s.SetInt("TotalCurrency", 100);
  s.SetInt("Car1", 1);
  ASSERT_TRUE(s.Flush());

  LogCapture log;
  g.medium->FailCommits(true);
  s.SetInt("TotalCurrency", 200);
  s.SetInt("Car2", 1);
  s.EndFrame();
  // Newer changes of the same keys, handed over while the older batch is failing.
  s.DeleteKey("Car2");
  s.SetInt("Car3", 1);
  s.EndFrame();
  s.SetInt("TotalCurrency", 300);
  s.EndFrame();
  EXPECT_FALSE(s.Flush());
  EXPECT_TRUE(s.failing());
  EXPECT_EQ(s.health(), StoreHealth::Retrying);
  EXPECT_EQ(log.errors(), 1);
  EXPECT_EQ(s.GetInt("TotalCurrency"), 300);
  EXPECT_EQ(g.medium->data().at("TotalCurrency"), StoreValue::MakeInt(100));

  g.medium->FailCommits(false);
  s.EndFrame();
  EXPECT_TRUE(s.Flush());
  EXPECT_FALSE(s.failing());
  EXPECT_EQ(s.health(), StoreHealth::Saving);
  EXPECT_EQ(g.medium->data(), s.entries());
  EXPECT_EQ(g.medium->data().count("Car2"), 0u);
  EXPECT_EQ(g.medium->data().at("TotalCurrency"), StoreValue::MakeInt(300));
  EXPECT_TRUE(log.Contains("again after", LogLevel::Info));
  EXPECT_EQ(log.errors(), 1);

  // An erase-all queued behind a failed batch wipes it: nothing older comes back.
  g.medium->FailCommits(true);
  s.SetInt("Car4", 1);
  s.EndFrame();
  s.DeleteAll();
  s.SetInt("FirstTime", 1);
  s.EndFrame();
  g.medium->FailCommits(false);
  EXPECT_TRUE(s.Flush());
  EXPECT_EQ(g.medium->data(),
            (std::map<std::string, StoreValue>{{"FirstTime", StoreValue::MakeInt(1)}}));
}

// Going to the background, quitting and closing: each waits for the disk, so the system
// may end the process right after.
TEST(StoreWriter, GoingToTheBackgroundAndClosingWaitForTheDisk) {
  for (AppEvent event :
       {AppEvent::WillEnterBackground, AppEvent::Terminating, AppEvent::LowMemory}) {
    GatedStore g;
    Store& s = *g.store;
    g.medium->Open(false);
    s.SetInt("TotalCurrency", 1);
    s.EndFrame();
    g.medium->AwaitEntered(1);
    s.SetInt("TotalCurrency", 2);
    g.medium->Open(true);
    s.OnAppEvent(event);
    EXPECT_EQ(s.pendingChanges(), 0u);
    EXPECT_EQ(g.medium->data().at("TotalCurrency"), StoreValue::MakeInt(2));
  }

  TempFolder dir;
  {
    auto s = OpenStore(dir.path());
    s->CommitInBackground();
    for (int frame = 1; frame <= 20; ++frame) {
      s->SetInt("frame", frame);
      s->EndFrame();
    }
    s->SetString("label", "last");  // queued, never handed over by a frame
  }
  auto s = OpenStore(dir.path());
  EXPECT_EQ(s->GetInt("frame"), 20);
  EXPECT_EQ(s->GetString("label"), "last");
}

}  // namespace
}  // namespace lw
