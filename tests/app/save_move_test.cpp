// A save left in an older desktop place is moved into the folder in use at the first
// start: the balance is still there, the old folder is untouched, a copy that does not
// read back the same is never put in place, and an asked folder never takes a save over.
#include "app/save_move.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/headless.h"
#include "menus/total_currency.h"
#include "platform/core/data_dir.h"
#include "platform/services/analytics.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store.h"
#include "platform/ui/ui_elements.h"
#include "testkit/test_world.h"

namespace {

namespace fs = std::filesystem;
using lw::testkit::LogCapture;
using lw::testkit::ScopedEnv;
using lw::testkit::TempFolder;

constexpr int kBalance = 4321;

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A player's save as an earlier start left it: wallet, first-run marker, an owned bike.
void WriteSave(const fs::path& dir, int balance) {
  fs::create_directories(dir);
  lw::Store store(std::make_unique<lw::SqliteStore>(dir / lw::kStoreFileName));
  store.SetInt("TotalCurrency", balance);
  store.SetInt("FirstTime", 1);
  store.SetInt("ONETIMECASH", 1);
  store.SetInt("Car2", 1);
  store.SetString("nextLevel", "Level_3");
  ASSERT_TRUE(store.Flush());
}

int SavedBalance(const fs::path& dir) {
  lw::SqliteStore file(dir / lw::kStoreFileName, lw::SqliteStore::ReadOnly{});
  std::map<std::string, lw::StoreValue> values;
  if (!file.Load(values) || !values.count("TotalCurrency")) return -1;
  return values.at("TotalCurrency").i;
}

// The platform's folder and an older one that differ: $XDG_DATA_HOME now names the
// folder, the save is still under ~/.local/share from before it did.
struct Places {
  TempFolder root;
  ScopedEnv asked{"LEANWAY_DATA_DIR", std::nullopt};
  ScopedEnv xdg{"XDG_DATA_HOME", (root / "xdg").string()};
  ScopedEnv home{"HOME", (root / "home").string()};
  fs::path now = root / "xdg" / "leanway";
  fs::path older = root / "home" / ".local" / "share" / "leanway";
};

TEST(SaveMove, TheFirstStartMovesAnOlderSaveAndTheWalletStillShowsTheBalance) {
  Places p;
  WriteSave(p.older, kBalance);
  std::ofstream(p.older / lw::kAnalyticsFileName) << "{\"event\":\"GameSplash\"}\n";
  const std::string oldBytes = Bytes(p.older / lw::kStoreFileName);
  ASSERT_EQ(lw::DataDir::Resolve(""), p.now);

  lw::app::RunOptions options;
  options.scene = "Splash";
  options.seconds = 20;
  options.scriptText = "await scene Menu 10\nawait active MainMenu_Panel\nwait 1\nquit\n";
  std::string shown;
  options.atEnd = [&](lw::Engine&) {
    auto* wallet = lw::FindObjectOfType<TotalCurrency>();
    if (wallet && wallet->TotalCurrencytext) shown = wallet->TotalCurrencytext->text;
  };
  LogCapture log;
  const lw::app::RunResult r = lw::app::RunHeadless(options);
  ASSERT_EQ(r.exitCode, 0) << r.error;
  EXPECT_EQ(shown, std::to_string(kBalance)) << "the wallet on the first start";
  EXPECT_EQ(SavedBalance(p.now), kBalance);
  EXPECT_TRUE(log.Contains("moved the save"));
  EXPECT_FALSE(r.summary.at("store").contains("ONETIMECASH")) << "no second starting bonus";
  // The old folder is as it was; the events came along.
  EXPECT_EQ(Bytes(p.older / lw::kStoreFileName), oldBytes);
  EXPECT_NE(Bytes(p.now / lw::kAnalyticsFileName).find("GameSplash"), std::string::npos);
  EXPECT_FALSE(fs::exists(p.now / "leanway.db.moving"));

  // From then on the folder in use is the save: an older one is left alone.
  WriteSave(p.older, 1);
  EXPECT_EQ(lw::app::MoveOlderSave(p.now, lw::DataDir::olderPlaces()), p.now);
  EXPECT_EQ(SavedBalance(p.now), kBalance);
}

TEST(SaveMove, ACopyThatDoesNotReadBackTheSameIsNeverPutInPlace) {
  struct Case {
    const char* name;
    void (*damage)(const fs::path& copy);
  };
  const Case cases[] = {
      {"a value changed",
       [](const fs::path& copy) {
         lw::SqliteStore medium(copy);
         medium.Commit({lw::StoreChange::Set("TotalCurrency", lw::StoreValue::MakeInt(0))});
       }},
      {"a key lost",
       [](const fs::path& copy) {
         lw::SqliteStore medium(copy);
         medium.Commit({lw::StoreChange::Erase("Car2")});
       }},
      {"the file scrambled",
       [](const fs::path& copy) {
         std::ofstream(copy, std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Places p;
    WriteSave(p.older, kBalance);
    const std::string oldBytes = Bytes(p.older / lw::kStoreFileName);
    fs::create_directories(p.now);
    LogCapture log;
    EXPECT_EQ(lw::app::MoveOlderSave(p.now, lw::DataDir::olderPlaces(), c.damage), p.older)
        << "played in the old folder as it is";
    EXPECT_FALSE(fs::exists(p.now / lw::kStoreFileName));
    EXPECT_TRUE(fs::is_empty(p.now)) << "no copy left behind";
    EXPECT_EQ(Bytes(p.older / lw::kStoreFileName), oldBytes);
    EXPECT_EQ(log.warnings(), 1);
  }
}

TEST(SaveMove, AnAskedFolderNeverTakesAnOlderSaveOver) {
  Places p;
  WriteSave(p.older, kBalance);
  TempFolder asked;
  lw::app::RunOptions options;
  options.scene = "Menu";
  options.seconds = 1;
  options.dataDir = asked.path().string();
  const lw::app::RunResult r = lw::app::RunHeadless(options);
  ASSERT_EQ(r.exitCode, 0) << r.error;
  EXPECT_NE(SavedBalance(asked.path()), kBalance);
  EXPECT_FALSE(fs::exists(p.now / lw::kStoreFileName));
}

}  // namespace
