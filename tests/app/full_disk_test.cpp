// A disk so full that the saved game cannot be opened for writing: the player's own values
// are still read and played on from memory, a warning stays on screen, the file is kept as
// it was, and nothing is written over it with a new player's defaults. Runs in its own
// process with a file-size limit standing in for the full disk.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "framework/pref_keys.h"
#include "menus/first_run.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store.h"
#include "testkit/menu_paths.h"
#include "testkit/process.h"
#include "testkit/test_world.h"

namespace {

using lw::testkit::TempFolder;
using nlohmann::json;

const std::string kMenuToRide = R"(
await scene Menu 10
await active SaveWarning 2
await active MainMenu_Panel
wait 0.3
)" + lw::testkit::kMainMenuToLevel1 +
                                R"(await active SaveWarning 2
key down W
wait 3
)";

lw::testkit::ProcessOutcome Play(const TempFolder& data, const std::string& limit) {
  std::ofstream(data / "menu.txt") << kMenuToRide;
  const std::string leanway = std::string("'") + LEANWAY_BINARY + "' --headless --seconds 60 " +
                              "--script '" + (data / "menu.txt").string() + "' --data-dir '" +
                              (data / "save").string() + "'";
  // Files may not grow past `limit` KiB: opening the store for writing needs 32.
  return lw::testkit::RunProgram(
      "bash", "-c \"trap '' XFSZ; ulimit -f " + limit + "; exec " + leanway + "\"");
}

TEST(FullDisk, ThePlayersGameIsReadKeptAndPlayedFromMemoryWithAWarning) {
  TempFolder data;
  const auto file = data / "save" / lw::kStoreFileName;
  std::filesystem::create_directories(data / "save");
  {
    lw::Store store(std::make_unique<lw::SqliteStore>(file));
    lw::PlayerPrefs::Install(&store);
    WriteFirstRunDefaults();
    store.SetInt(PrefKeys::VrMode, 0);
    store.SetInt(PrefKeys::TotalCurrency, 500);
    store.SetInt(PrefKeys::ONETIMECASH, PrefKeys::kPresent);
    store.SetFloat(PrefKeys::SteerSpeed, 22);
    lw::PlayerPrefs::Install(nullptr);
  }
  // The log file may be written a little; the store's index may not.
  std::ofstream(data / "save" / "leanway.log") << "";
  const std::string before = lw::testkit::ReadText(file);

  const lw::testkit::ProcessOutcome full = Play(data, "16");
  ASSERT_EQ(full.code, 0) << full.out << full.err;
  const json s = json::parse(full.out);
  EXPECT_EQ(s["scene"], "Level1");
  EXPECT_EQ(s["ride"]["wallet_before"], 500) << "the player's own wallet is in play";
  EXPECT_EQ(s["store"].count(PrefKeys::FirstTime), 0u) << "not taken for a new player";
  EXPECT_EQ(lw::testkit::ReadText(file), before) << "the file is kept as it was";
  EXPECT_NE(full.err.find("can be read but not written"), std::string::npos) << full.err;

  // With room again the same game goes on and saves.
  const lw::testkit::ProcessOutcome roomy = Play(data, "unlimited");
  EXPECT_EQ(roomy.code, 1) << "no banner to await";
  EXPECT_NE(roomy.out.find("no active object is named SaveWarning"), std::string::npos);
  lw::Store after(std::make_unique<lw::SqliteStore>(file));
  EXPECT_EQ(after.GetInt(PrefKeys::TotalCurrency), 500);
  EXPECT_EQ(after.GetFloat(PrefKeys::SteerSpeed), 22);
  EXPECT_TRUE(after.HasKey(PrefKeys::GameMode)) << "what the menu writes is saved now";
}

}  // namespace
