// The assets beside the executable: found from the program's folder (not the working
// folder or the source tree), read whole, and never outside their folder.
#include "platform/core/assets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/services/config.h"
#include "platform/ui/text_metrics.h"
#include "testkit/test_world.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

TEST(Assets, TheBuildPutsTheSettingsAndFontsBesideTheProgram) {
  char exe[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
  EXPECT_EQ(Assets::Folder(), fs::path(exe).parent_path() / "assets");
  // Wherever the program is started from.
  testkit::TempFolder elsewhere;
  const fs::path cwd = fs::current_path();
  fs::current_path(elsewhere.Path());
  std::string bytes, why;
  EXPECT_TRUE(Assets::Read("config/leanway.json", bytes, why)) << why;
  EXPECT_NE(bytes.find("\"links\""), std::string::npos);
  EXPECT_TRUE(Assets::Read(kUiFontFiles[0], bytes, why)) << why;
  EXPECT_GT(bytes.size(), 100000u);
  const auto located = ProductConfig::Locate();
  fs::current_path(cwd);
  ASSERT_TRUE(located);
  EXPECT_EQ(*located, Assets::Folder() / "config" / "leanway.json");
}

TEST(Assets, NamesThatWouldLeaveTheFolderAreRefused) {
  struct Case {
    std::string name;
    bool safe;
  };
  const Case cases[] = {
      {"fonts/DejaVuSans.ttf", true},   {"config/leanway.json", true},
      {"a/./b", true},                  {"", false},
      {"/etc/passwd", false},           {"../config/leanway.json", false},
      {"fonts/../../etc/passwd", false}, {"fonts/..", false},
      {std::string("fonts\0x", 7), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Assets::IsSafeName(c.name), c.safe) << c.name;
    if (!c.safe) {
      std::string bytes = "kept", why;
      EXPECT_FALSE(Assets::Read(c.name, bytes, why)) << c.name;
      EXPECT_FALSE(why.empty());
    }
  }
}

TEST(Assets, LeanwayAssetsNamesAnotherFolderAndAMissingAssetSaysWhy) {
  testkit::TempFolder dir;
  fs::create_directories(dir / "config");
  std::ofstream(dir / "config" / "leanway.json") << "{}";
  testkit::ScopedEnv env("LEANWAY_ASSETS", dir.Path().string());
  EXPECT_EQ(Assets::Folder(), dir.Path());
  std::string bytes, why;
  EXPECT_TRUE(Assets::Read("config/leanway.json", bytes, why));
  EXPECT_EQ(bytes, "{}");
  EXPECT_FALSE(Assets::Read(kUiFontFiles[0], bytes, why));
  EXPECT_FALSE(why.empty());
  EXPECT_NE(Assets::Describe(kUiFontFiles[0]).find(dir.Path().string()), std::string::npos);
}

}  // namespace
}  // namespace lw
