// Saved-state keys: composed keys, the spellings saved data depends on, and the values
// the on/off settings and flags are written with.
#include "framework/pref_keys.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace {

TEST(PrefKeysTest, ComposedKeysArePrefixAndPlainDecimalDigits) {
  struct Case {
    std::function<std::string(int)> compose;
    int index;
    std::string key;
  };
  // The last two rows show that LevelVideo puts an underscore before the digits: index 2 gives
  // "Level_2", while Level would give "Level2". The two key families therefore stay apart in the
  // store.
  const std::vector<Case> cases = {
      {PrefKeys::Car, 0, "Car0"},           {PrefKeys::Car, 5, "Car5"},
      {PrefKeys::Location, 3, "Location3"}, {PrefKeys::Location, 10, "Location10"},
      {PrefKeys::Level, 1, "Level1"},       {PrefKeys::Level, 99, "Level99"},
      {PrefKeys::LevelVideo, 2, "Level_2"}, {PrefKeys::LevelVideo, 3, "Level_3"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.compose(c.index), c.key);
  EXPECT_EQ(PrefKeys::Level(0), PrefKeys::Level0);
}

TEST(PrefKeysTest, ANegativeIndexIsLoggedAndTakenAsZero) {
  std::vector<std::string> lines;
  const int sink = lw::Log::AddSink([&](lw::LogLevel level, std::string_view line) {
    // The sink holds a reference to the local list, so it has to be removed before the test ends.
    // That is why RemoveSink comes before the ASSERT below, which returns early on failure.
    if (level == lw::LogLevel::Error) lines.emplace_back(line);
  });
  EXPECT_EQ(PrefKeys::Car(-1), "Car0");
  EXPECT_EQ(PrefKeys::LevelVideo(-12), "Level_0");
  lw::Log::RemoveSink(sink);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("-1"), std::string::npos);
}

TEST(PrefKeysTest, KeysSavedDataDependsOnKeepTheirSpelling) {
  EXPECT_STREQ(PrefKeys::UnlockLoationAll, "UnlockLoationAll");
  EXPECT_STREQ(PrefKeys::ONETIMECASH, "ONETIMECASH");
  EXPECT_STREQ(PrefKeys::BG, "BG");
  EXPECT_STREQ(PrefKeys::number, "number");
  EXPECT_STREQ(PrefKeys::nextLevel, "nextLevel");
  // The default next level is itself a composed key, "Level_2", so changing the LevelVideo prefix
  // has to change this constant too.
  EXPECT_EQ(PrefKeys::LevelVideo(2), PrefKeys::kNextLevelDefault);
  EXPECT_STREQ(PrefKeys::kGamePlayDefault, "GamePlay");
  EXPECT_EQ(PrefKeys::kOn, 3);
  EXPECT_EQ(PrefKeys::kOff, 0);
  EXPECT_EQ(PrefKeys::kOwned, 1);
  // The mute settings run the other way round from the on/off settings: 0 means sound here, while
  // kOff is 0 there.
  EXPECT_EQ(PrefKeys::kSoundOn, 0);
  EXPECT_EQ(PrefKeys::kMuted, 1);
}

}  // namespace
