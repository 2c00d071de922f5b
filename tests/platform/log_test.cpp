// The log and analytics files stay bounded and line-shaped: a line break inside a line
// is written escaped, an enormous line is cut, and a file past its limit is rotated to
// one old copy.
#include "platform/core/log.h"

#include <SDL2/SDL_log.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/services/analytics.h"
#include "testkit/test_world.h"

namespace lw {
namespace {

namespace fs = std::filesystem;
using testkit::TempFolder;

// Drives the process-wide log and analytics writers against temporary folders, then reads the
// results back line by line. Each file test opens a file, writes more or odder text than it may
// hold, detaches the writer and only then inspects the folder. File limits are static state shared
// by the tests, so a test that lowers one sets it to 4 MiB again before it ends. The console test
// instead borrows stderr and SDL's log callback, and puts both back.
std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// Console lines go through SDL's log (a phone's system log), and the desktop terminal shows
// each once, with the prefix it always had.
TEST(LogConsole, LinesGoThroughSdlLogAndReachTheTerminalOnce) {
  TempFolder dir;
  const fs::path captured = dir / "stderr.txt";
  std::fflush(stderr);
  // freopen closes the descriptor behind stderr, so a duplicate is kept; dup2 later puts it back
  // under the stream's own number.
  const int saved = dup(fileno(stderr));
  ASSERT_TRUE(std::freopen(captured.c_str(), "w", stderr));
  Log::Warning("console probe 1");
  Log::Info("console probe 2");
  // Text still buffered has to reach the captured file before the descriptor is switched back.
  std::fflush(stderr);
  dup2(saved, fileno(stderr));
  close(saved);
  EXPECT_EQ(Lines(captured),
            (std::vector<std::string>{"warning: console probe 1", "console probe 2"}));

  struct Seen {
    // SDL's application category is 0, so starting at -1 makes the check fail if the callback
    // never runs.
    int category = -1;
    SDL_LogPriority priority = SDL_LOG_PRIORITY_VERBOSE;
    std::string message;
  } seen;
  SDL_LogOutputFunction before = nullptr;
  void* beforeData = nullptr;
  SDL_LogGetOutputFunction(&before, &beforeData);
  // SDL takes a plain function pointer, so the lambda captures nothing and reaches `seen` through
  // the data pointer. The earlier callback must return before `seen` goes out of scope.
  SDL_LogSetOutputFunction(
      [](void* data, int category, SDL_LogPriority priority, const char* message) {
        *static_cast<Seen*>(data) = {category, priority, message};
      },
      &seen);
  Log::Error("console probe 3");
  SDL_LogSetOutputFunction(before, beforeData);
  EXPECT_EQ(seen.category, SDL_LOG_CATEGORY_APPLICATION);
  EXPECT_EQ(seen.priority, SDL_LOG_PRIORITY_ERROR);
  EXPECT_EQ(seen.message, "console probe 3");
}

TEST(LogFile, ALineWithBreaksStaysOneLineAndAHugeLineIsCut) {
  TempFolder dir;
  const fs::path file = dir / "leanway.log";
  ASSERT_TRUE(Log::OpenFile(file.string()));
  testkit::LogCapture capture;
  Log::Warning("stored text 'two\nlines\r\nhere' cannot be read");
  Log::Info("saved state: " + std::string(10 * 1024 * 1024, 'x'));
  Log::Info("after");
  Log::OpenFile("");

  const std::vector<std::string> lines = Lines(file);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "warning: stored text 'two\\nlines\\r\\nhere' cannot be read");
  // The 100 spare bytes leave room for the notice that replaces the cut text.
  EXPECT_LT(lines[1].size(), Log::kMaxLineBytes + 100);
  EXPECT_NE(lines[1].find("more bytes not logged"), std::string::npos);
  EXPECT_EQ(lines[2], "after");
  // Sinks see the same single line.
  ASSERT_EQ(capture.lines().size(), 3u);
  EXPECT_EQ(capture.lines()[0].second.find('\n'), std::string::npos);
  EXPECT_LT(capture.lines()[1].second.size(), Log::kMaxLineBytes + 100);
}

TEST(LogFile, AFullFileIsRotatedKeepingOneOldCopy) {
  TempFolder dir;
  const fs::path file = dir / "leanway.log";
  Log::SetFileLimit(1000);
  ASSERT_TRUE(Log::OpenFile(file.string()));
  // Lines are 96 or 97 bytes before the line break, so a hundred of them overrun the 1000-byte
  // limit many times.
  for (int n = 0; n < 100; ++n) Log::Info("line " + std::to_string(n) + std::string(90, '.'));
  Log::OpenFile("");
  Log::SetFileLimit(4 * 1024 * 1024);

  EXPECT_LE(fs::file_size(file), 1000u);
  EXPECT_LE(fs::file_size(dir / "leanway.log.1"), 1000u);
  EXPECT_FALSE(fs::exists(dir / "leanway.log.2"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
  const std::vector<std::string> last = Lines(file);
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(last.back().rfind("line 99", 0), 0u) << "the newest lines are kept";
  const std::vector<std::string> old = Lines(dir / "leanway.log.1");
  ASSERT_FALSE(old.empty());
  EXPECT_EQ(old.back().substr(0, 8), "line " + std::to_string(99 - last.size()) + ".");

  // A log that is already past its limit when opened is rotated at its next line.
  std::ofstream(file, std::ios::trunc) << std::string(5000, 'o') << "\n";
  Log::SetFileLimit(1000);
  ASSERT_TRUE(Log::OpenFile(file.string()));
  Log::Info("fresh");
  Log::OpenFile("");
  Log::SetFileLimit(4 * 1024 * 1024);
  EXPECT_EQ(Lines(file), std::vector<std::string>{"fresh"});
}

TEST(AnalyticsFile, AFullFileIsRotatedKeepingOneOldCopy) {
  TempFolder dir;
  const fs::path file = dir / kAnalyticsFileName;
  Analytics::SetFileLimit(2000);
  ASSERT_TRUE(Analytics::OpenFile(file));
  for (int n = 0; n < 200; ++n) Analytics::LogEvent("Event" + std::to_string(n));
  Analytics::CloseFile();
  Analytics::SetFileLimit(4 * 1024 * 1024);
  Analytics::Clear();

  EXPECT_LE(fs::file_size(file), 2000u);
  // += appends to the name itself, where / would add a folder level; it changes a temporary copy,
  // not `file`.
  EXPECT_LE(fs::file_size(fs::path(file) += ".1"), 2000u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
  const std::vector<std::string> lines = Lines(file);
  ASSERT_FALSE(lines.empty());
  // parse throws on incomplete JSON, so a last line cut short fails the test too.
  EXPECT_EQ(nlohmann::json::parse(lines.back())["event"], "Event199");
}

}  // namespace
}  // namespace lw
