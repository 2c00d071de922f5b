// The assets beside the executable: found from the program's folder (not the working
// folder or the source tree), read whole, and never outside their folder.
#include "platform/core/assets.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/product_config.h"
#include "platform/ui/text_metrics.h"
#include "testkit/test_world.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

TEST(Assets, TheBuildPutsTheSettingsAndFontsBesideTheProgram) {
  char exe[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
  EXPECT_EQ(Assets::folder(), fs::path(exe).parent_path() / "assets");
  // Wherever the program is started from.
  testkit::TempFolder elsewhere;
  const fs::path cwd = fs::current_path();
  fs::current_path(elsewhere.path());
  std::string bytes, why;
  EXPECT_TRUE(Assets::Read("config/leanway.json", bytes, why)) << why;
  EXPECT_NE(bytes.find("\"links\""), std::string::npos);
  EXPECT_TRUE(Assets::Read(kUiFontFiles[0], bytes, why)) << why;
  EXPECT_GT(bytes.size(), 100000u);
  const auto located = ProductConfig::Locate();
  fs::current_path(cwd);
  ASSERT_TRUE(located);
  EXPECT_EQ(*located, Assets::folder() / "config" / "leanway.json");
}

TEST(Assets, NamesThatWouldLeaveTheFolderAreRefused) {
  struct Case {
    std::string name;
    bool safe;
  };
  const Case cases[] = {
      {"fonts/DejaVuSans.ttf", true},
      {"config/leanway.json", true},
      {"a/./b", true},
      {"", false},
      {"/etc/passwd", false},
      {"../config/leanway.json", false},
      {"fonts/../../etc/passwd", false},
      {"fonts/..", false},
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
  testkit::ScopedEnv env("LEANWAY_ASSETS", dir.path().string());
  EXPECT_EQ(Assets::folder(), dir.path());
  std::string bytes, why;
  EXPECT_TRUE(Assets::Read("config/leanway.json", bytes, why));
  EXPECT_EQ(bytes, "{}");
  EXPECT_FALSE(Assets::Read(kUiFontFiles[0], bytes, why));
  EXPECT_FALSE(why.empty());
  EXPECT_NE(Assets::Describe(kUiFontFiles[0]).find(dir.path().string()), std::string::npos);
}

// Without any font file the texts are measured (and drawn) in the built-in face, with a
// log line saying why: nothing goes blank. In a child, as the faces are read once a process.
TEST(Assets, WithoutFontFilesTextsAreMeasuredInTheBuiltInFace) {
  testkit::TempFolder empty;
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    setenv("LEANWAY_ASSETS", empty.path().c_str(), 1);
    testkit::LogCapture log;
    TextStyle style;
    style.px = 20;
    style.wrap = false;
    const glm::vec2 one = TextMetrics::Measure("RIDE", style, 1000);
    const glm::vec2 two = TextMetrics::Measure("RIDE RIDE", style, 1000);
    style.display = true;
    const glm::vec2 title = TextMetrics::Measure("RIDE", style, 1000);
    int fault = 0;
    if (!TextMetrics::available()) fault |= 1;
    if (!(one.x > 20 && one.y > 10 && two.x > one.x * 1.8f)) fault |= 2;
    if (title != one) fault |= 4;  // every face falls back to the same one
    if (!log.Contains("built-in face", LogLevel::Warning)) fault |= 8;
    if (TextMetrics::FitSize("A RATHER LONG LABEL", style, {60, 30}, 8) >= 20) fault |= 16;
    _exit(fault);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "fault bits";
}

}  // namespace
}  // namespace lw
