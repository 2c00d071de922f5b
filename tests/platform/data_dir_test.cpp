// Where the per-user data folder is: command line over environment over the platform's
// usual places, created on the way.
#include "platform/core/data_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/core/log.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

// Sets the variables the resolution reads and puts everything back afterwards.
class DataDirTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kVars) {
      const char* v = getenv(name);
      // An unset variable is kept as nullopt and an empty one as an empty string, so TearDown can
      // tell the two apart. The text is copied into a std::string before unsetenv, because the
      // pointer from getenv need not stay valid after it.
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
      unsetenv(name);
    }
    oldCwd_ = fs::current_path();
    std::string pattern = (fs::path(testing::TempDir()) / "leanway-datadir-XXXXXX").string();
    // mkdtemp writes the final name over the X characters in place, so it needs the string's own
    // writable buffer.
    root_ = mkdtemp(pattern.data());
    // Relative answers such as "env" or "leanway-data" are created under the working directory, so
    // moving there keeps them inside the temp folder.
    fs::current_path(root_);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name, value->c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
    // Leave the temp folder before it is deleted. The error_code overload below keeps a failed
    // removal from throwing out of TearDown.
    fs::current_path(oldCwd_);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  static constexpr const char* kVars[] = {"LEANWAY_DATA_DIR", "XDG_DATA_HOME", "HOME"};
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
  fs::path oldCwd_;
  fs::path root_;
};

TEST_F(DataDirTest, OverrideBeatsEnvironmentBeatsXdgBeatsHome) {
  struct Case {
    const char* name;
    std::string override, env, xdg, home;
    fs::path expected;  // relative to the temp root
  };
  // Take "relative xdg is ignored": "rel" has no leading slash, so place() leaves it alone, while
  // "/HOME" becomes root_/HOME. The answer must then be root_/HOME/.local/share/leanway. That
  // folder is still there for the "home" case, since the cases share one root.
  const Case cases[] = {
      {"override", "cli", "env", "/XDG", "/HOME", "cli"},
      {"environment", "", "env", "/XDG", "/HOME", "env"},
      {"xdg", "", "", "/XDG", "/HOME", "XDG/leanway"},
      {"relative xdg is ignored", "", "", "rel", "/HOME", "HOME/.local/share/leanway"},
      {"home", "", "", "", "/HOME", "HOME/.local/share/leanway"},
      {"nothing set", "", "", "", "", "leanway-data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Absolute-looking values are placed under the temp root.
    auto place = [&](const std::string& v) {
      return v.empty() || v[0] != '/' ? v : (root_ / v.substr(1)).string();
    };
    auto set = [](const char* name, const std::string& v) {
      if (v.empty()) {
        unsetenv(name);
      } else {
        setenv(name, v.c_str(), 1);
      }
    };
    set("LEANWAY_DATA_DIR", place(c.env));
    set("XDG_DATA_HOME", place(c.xdg));
    set("HOME", place(c.home));
    fs::path dir = DataDir::Resolve(place(c.override));
    // The answer may be relative ("cli") while the expected path is absolute, so the two are
    // compared as folders on disk and not as text. This needs the folder to exist already.
    EXPECT_TRUE(fs::equivalent(dir, root_ / c.expected)) << dir;
    EXPECT_TRUE(fs::is_directory(root_ / c.expected));
  }
}

TEST_F(DataDirTest, EmptyEnvironmentValuesCountAsUnset) {
  setenv("LEANWAY_DATA_DIR", "", 1);
  setenv("XDG_DATA_HOME", (root_ / "xdg").c_str(), 1);
  EXPECT_EQ(DataDir::Resolve(""), root_ / "xdg" / "leanway");
}

TEST_F(DataDirTest, AUsualPlaceThatCannotBeMadeFallsToTheNextWithAWarning) {
  // A regular file cannot hold a "leanway" folder, so the XDG place fails and HOME is next in
  // line.
  std::ofstream(root_ / "blocker") << "a file, not a folder";
  setenv("XDG_DATA_HOME", (root_ / "blocker").c_str(), 1);
  setenv("HOME", root_.c_str(), 1);
  int warnings = 0;
  int sink = Log::AddSink(
      [&](LogLevel level, std::string_view) { warnings += level == LogLevel::Warning; });
  fs::path dir = DataDir::Resolve("");
  // The sink refers to the local counter, so it has to go before the test returns.
  Log::RemoveSink(sink);
  EXPECT_EQ(dir, root_ / ".local" / "share" / "leanway");
  EXPECT_EQ(warnings, 1);
}

// A folder asked for is never swapped for the player's own.
TEST_F(DataDirTest, AnAskedFolderThatCannotBeUsedIsNotPassedOver) {
  std::ofstream(root_ / "blocker") << "a file, not a folder";
  setenv("HOME", root_.c_str(), 1);
  const std::string tooLong = (root_ / std::string(300, 'n')).string();
  // Four ways to be unusable: a file, a path below a file, a device, and a name of 300 characters
  // where file systems usually stop at 255.
  for (const std::string& asked :
       {(root_ / "blocker").string(), (root_ / "blocker" / "inside").string(),
        std::string("/dev/null"), tooLong}) {
    SCOPED_TRACE(asked);
    std::string why;
    EXPECT_FALSE(DataDir::Usable(asked, why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(DataDir::Resolve(asked), fs::path(asked));
    setenv("LEANWAY_DATA_DIR", asked.c_str(), 1);
    EXPECT_EQ(DataDir::Asked(""), fs::path(asked));
    EXPECT_EQ(DataDir::Resolve(""), fs::path(asked));
    unsetenv("LEANWAY_DATA_DIR");
  }
  // HOME was a usable place all along, so a missing .local shows that no pass of the loop fell
  // back to it.
  EXPECT_FALSE(fs::exists(root_ / ".local")) << "the player's folder is not made";
  EXPECT_FALSE(DataDir::Asked(""));
  std::string why;
  EXPECT_TRUE(DataDir::Usable(root_ / "new" / "folder", why)) << why;
}

TEST_F(DataDirTest, FindMakesNothing) {
  setenv("HOME", root_.c_str(), 1);
  EXPECT_EQ(DataDir::Find(""), root_ / ".local" / "share" / "leanway");
  EXPECT_EQ(DataDir::Find((root_ / "asked").string()), root_ / "asked");
  // Both calls named folders that do not exist, and the root is still empty after them.
  EXPECT_TRUE(fs::is_empty(root_));
}

TEST_F(DataDirTest, SetFolderIsRemembered) {
  DataDir::Set(root_ / "chosen");
  EXPECT_EQ(DataDir::current(), root_ / "chosen");
}

}  // namespace
}  // namespace lw
