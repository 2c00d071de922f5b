// Long runs for scripts/reliability.sh, disabled in the normal suite: writers killed at
// random moments (many in the middle of a commit) and journals torn at random places. Each
// runs for LEANWAY_RELIABILITY_SECONDS (default 20) and prints one "reliability:" line of
// counts; any corrupt store or lost committed frame fails it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "platform/core/log.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store.h"
#include "testkit/test_world.h"

namespace lw {
namespace {

namespace fs = std::filesystem;
using testkit::TempFolder;
constexpr int kSlots = 6;

double Budget() {
  const char* s = std::getenv("LEANWAY_RELIABILITY_SECONDS");
  return s ? std::atof(s) : 20.0;
}

// What a child writer shares with the test: the last frame it saw committed, and whether
// it was inside a commit.
struct Shared {
  volatile int reported = 0;
  volatile int inCommit = 0;
};

// In the background a frame's commit is only known to be through when the next frame has
// ended: the game's promise is to lose at most the frame being committed and the one
// being played.
[[noreturn]] void WriteForever(const fs::path& file, Shared* shared, bool background = false) {
  Store s(std::make_unique<SqliteStore>(file));
  if (background) s.CommitInBackground();
  for (int frame = s.GetInt("frame") + 1;; ++frame) {
    s.SetInt("frame", frame);
    for (int k = 0; k < kSlots; ++k) s.SetInt("slot" + std::to_string(k), frame * 10 + k);
    s.SetString("label", std::string(static_cast<std::size_t>(frame % 5000), 'x'));
    shared->inCommit = 1;
    s.EndFrame();
    shared->inCommit = 0;
    if (!background && s.pendingChanges() == 0) shared->reported = frame;
    if (background && !s.failing()) shared->reported = frame - 1;  // settled by this EndFrame
  }
}

// Opens the file as the game would: false when it was not clean or a committed frame is
// missing or only half there.
bool Consistent(const fs::path& file, int reported, bool& movedAside) {
  testkit::LogCapture log;
  Store s(std::make_unique<SqliteStore>(file));
  movedAside = !s.backend().movedAsidePath().empty();
  const int frame = s.GetInt("frame");
  bool ok = log.warnings() + log.errors() == 0 && !movedAside && frame >= reported;
  // Before the first commit there is nothing at all: a whole state too.
  if (ok && !s.HasKey("frame")) return s.entries().empty();
  for (int k = 0; k < kSlots; ++k) ok &= s.GetInt("slot" + std::to_string(k)) == frame * 10 + k;
  ok &= s.GetString("label").size() == static_cast<std::size_t>(frame % 5000);
  if (!ok) {
    std::printf("not consistent: frame %d (reported %d), slot0 %d, label %zu, aside %d\n", frame,
                reported, s.GetInt("slot0"), s.GetString("label").size(), movedAside ? 1 : 0);
    for (const auto& [level, line] : log.lines()) std::printf("  log: %s\n", line.c_str());
  }
  return ok;
}

void KillWritersAtRandomMoments(bool background) {
  Log::SetConsoleLevel(LogLevel::Error);
  std::mt19937 random(12345);
  auto* shared = static_cast<Shared*>(
      mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(shared, MAP_FAILED);
  int kills = 0, midWrite = 0, corrupt = 0, lost = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(Budget());
  TempFolder dir;
  const fs::path file = dir / kStoreFileName;
  while (std::chrono::steady_clock::now() < end) {
    shared->reported = 0;
    shared->inCommit = 0;
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) WriteForever(file, shared, background);
    usleep(2000 + random() % 60000);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ++kills;
    midWrite += shared->inCommit;
    bool aside = false;
    if (!Consistent(file, shared->reported, aside)) {
      aside ? ++corrupt : ++lost;
    }
    if (aside) fs::remove(file);
  }
  std::printf(
      "reliability: %s: kills %d, in the middle of a commit %d, corrupt stores %d, "
      "lost committed frames %d\n",
      background ? "writer thread" : "main thread", kills, midWrite, corrupt, lost);
  EXPECT_EQ(corrupt, 0);
  EXPECT_EQ(lost, 0);
}

TEST(StoreReliability, DISABLED_WritersKilledAtRandomMoments) { KillWritersAtRandomMoments(false); }

TEST(StoreReliability, DISABLED_BackgroundWritersKilledAtRandomMoments) {
  KillWritersAtRandomMoments(true);
}

// A write-ahead log cut or scribbled over at a random place (a write torn by a power cut):
// the store still opens, clean, on a whole committed frame.
TEST(StoreReliability, DISABLED_TornJournals) {
  Log::SetConsoleLevel(LogLevel::Error);
  std::mt19937 random(54321);
  auto* shared = static_cast<Shared*>(
      mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(shared, MAP_FAILED);
  int tears = 0, clean = 0, movedAside = 0, broken = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(Budget());
  while (std::chrono::steady_clock::now() < end) {
    TempFolder dir;
    const fs::path file = dir / kStoreFileName;
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) WriteForever(file, shared);
    usleep(20000 + random() % 40000);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    const fs::path wal = fs::path(file) += "-wal";
    std::error_code ec;
    const auto size = fs::file_size(wal, ec);
    if (ec || size < 64) continue;
    const auto at = random() % size;
    if (random() % 2 == 0) {
      fs::resize_file(wal, at);
    } else {
      // A sector of the tail overwritten with garbage.
      FILE* f = std::fopen(wal.c_str(), "r+b");
      std::fseek(f, static_cast<long>(at), SEEK_SET);
      for (int n = 0; n < 512; ++n) std::fputc(static_cast<int>(random() & 0xff), f);
      std::fclose(f);
    }
    ++tears;
    bool aside = false;
    // A torn journal may cost the frames after the tear, never a half frame.
    if (Consistent(file, 0, aside)) {
      ++clean;
    } else if (aside) {
      ++movedAside;
    } else {
      ++broken;
    }
  }
  std::printf(
      "reliability: torn journals %d, opened clean on a whole frame %d, moved aside %d, "
      "half frames or bad opens %d\n",
      tears, clean, movedAside, broken);
  EXPECT_EQ(broken, 0);
}

}  // namespace
}  // namespace lw
