// First-run defaults: thirteen writes in a fixed order on a fresh installation, none once
// "FirstTime" exists.
#include "menus/first_run.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/pref_keys.h"
#include "platform/core/engine.h"
#include "platform/store/memory_store.h"
#include "platform/store/store.h"

namespace {

// A memory medium that also keeps the keys of every commit in the order they came.
class RecordingStore : public lw::MemoryStore {
 public:
  using lw::MemoryStore::MemoryStore;
  // Keys are noted before the commit is passed on, in the order they arrive. The stored data is a
  // map sorted by key and could not show that order.
  bool Commit(const std::vector<lw::StoreChange>& changes) override {
    std::vector<std::string> keys;
    for (const auto& c : changes) keys.push_back(c.key);
    commits.push_back(keys);
    return lw::MemoryStore::Commit(changes);
  }
  std::vector<std::vector<std::string>> commits;
};

class FirstRunTest : public ::testing::Test {
 protected:
  // `initial` plays the part of what an earlier run saved; empty means a fresh installation.
  void Open(std::map<std::string, lw::StoreValue> initial = {}) {
    auto medium = std::make_unique<RecordingStore>(std::move(initial));
    // The pointer is taken before ownership moves into the store, so the recorder may be used only
    // while that store lives.
    recorder = medium.get();
    store = std::make_unique<lw::Store>(std::move(medium));
    lw::PlayerPrefs::Install(store.get());
  }
  // PlayerPrefs holds a plain pointer to the store, so it is detached here, before the fixture's
  // members are destroyed.
  void TearDown() override { lw::PlayerPrefs::Install(nullptr); }

  lw::Engine engine;
  std::unique_ptr<lw::Store> store;
  RecordingStore* recorder = nullptr;
};

TEST_F(FirstRunTest, AFreshInstallationGetsTheThirteenDefaultsInOrder) {
  Open();
  EXPECT_TRUE(WriteFirstRunDefaults());
  ASSERT_TRUE(store->Flush());
  const std::vector<std::string> order = {
      "FirstTime", "ControllerType", "SteerMode",    "VrMode",  "Music",
      "Level0",    "DriveType0",     "ThrottleMode", "Vibrate", "MusicVolume",
      "FXVolume",  "SteerSpeed",     "Bike0"};
  // Everything must arrive in one commit. "FirstTime" alone stops later runs, so a commit holding
  // the marker without the rest could leave an installation without its defaults for good.
  ASSERT_EQ(recorder->commits.size(), 1u);
  EXPECT_EQ(recorder->commits[0], order);

  using V = lw::StoreValue;
  // The value types count as well as the numbers: the volumes and the steering speed must be
  // stored as floats, because the checked float read does not accept an int.
  const std::map<std::string, V> expected = {
      {"FirstTime", V::MakeInt(1)},     {"ControllerType", V::MakeInt(0)},
      {"SteerMode", V::MakeInt(0)},     {"VrMode", V::MakeInt(1)},
      {"Music", V::MakeInt(3)},         {"Level0", V::MakeInt(3)},
      {"DriveType0", V::MakeInt(3)},    {"ThrottleMode", V::MakeInt(1)},
      {"Vibrate", V::MakeInt(3)},       {"MusicVolume", V::MakeFloat(0.3f)},
      {"FXVolume", V::MakeFloat(0.3f)}, {"SteerSpeed", V::MakeFloat(14.0f)},
      {"Bike0", V::MakeInt(3)}};
  EXPECT_EQ(recorder->data(), expected);
}

TEST_F(FirstRunTest, LaterStartsWriteNothingAndKeepThePlayersChoices) {
  Open();
  ASSERT_TRUE(WriteFirstRunDefaults());
  // The default is 1, so a stored 0 can be told apart from a default written a second time.
  lw::PlayerPrefs::SetInt(PrefKeys::VrMode, 0);  // the player chose the phone screen
  ASSERT_TRUE(store->Flush());
  const auto commits = recorder->commits.size();

  EXPECT_FALSE(WriteFirstRunDefaults());
  EXPECT_EQ(store->pendingChanges(), 0u);
  // A flush with nothing pending must not reach the medium, so the commit count stays the same.
  ASSERT_TRUE(store->Flush());
  EXPECT_EQ(recorder->commits.size(), commits);
  EXPECT_EQ(lw::PlayerPrefs::GetInt(PrefKeys::VrMode), 0);
}

TEST_F(FirstRunTest, TheMarkerAloneStopsTheWholeBlock) {
  // Only the marker is present, and the other twelve keys stay absent: they are not checked or
  // filled in one by one. A default added to the block later therefore does not reach
  // installations that already have the marker.
  Open({{"FirstTime", lw::StoreValue::MakeInt(1)}});
  EXPECT_FALSE(WriteFirstRunDefaults());
  EXPECT_EQ(store->pendingChanges(), 0u);
  EXPECT_FALSE(lw::PlayerPrefs::HasKey(PrefKeys::VrMode));
}

}  // namespace
