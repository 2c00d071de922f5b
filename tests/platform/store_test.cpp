// The saved-state store: cache semantics, the per-frame commit, failure and retry, the
// SQLite file across restarts, crashes and corruption, and the PlayerPrefs facade.
#include "platform/store/store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the test temp dir, removed afterwards.
class TempFolder {
 public:
  // mkdtemp replaces the X's in place and so needs a writable buffer, which is why the pattern is
  // a std::string. When it fails, path_ stays empty.
  TempFolder() {
    std::string pattern = (fs::path(testing::TempDir()) / "leanway-store-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    if (made) path_ = made;
  }
  // The error_code overload is used so that a failed removal doesn't throw out of a destructor.
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

// Records the log lines written while it lives.
class LogCapture {
 public:
  LogCapture() {
    // The sink holds this, so the object must stay where it was constructed until the destructor
    // removes the sink.
    id_ = Log::AddSink([this](LogLevel level, std::string_view line) {
      // The line arrives as a view that owns nothing, so the text is copied to outlast the call.
      lines_.emplace_back(level, std::string(line));
    });
  }
  ~LogCapture() { Log::RemoveSink(id_); }

  int Count(LogLevel level) const {
    int n = 0;
    for (const auto& [l, text] : lines_) n += l == level;
    return n;
  }
  // Info lines are left out, because some of them are expected: a recovery after failed commits
  // logs one.
  int Problems() const { return Count(LogLevel::Warning) + Count(LogLevel::Error); }
  const std::vector<std::pair<LogLevel, std::string>>& Lines() const { return lines_; }

 private:
  int id_ = 0;
  std::vector<std::pair<LogLevel, std::string>> lines_;
};

// Binary mode keeps every byte, so two reads can be compared for an unchanged file. A file that
// can't be opened gives an empty string.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs SQL on a file directly, to build files the store itself would never write.
void RawSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  // The message is copied before it is freed, and the database is closed before the result is
  // checked, because a failed ASSERT returns from the function at once.
  std::string msg = err ? err : "";
  sqlite3_free(err);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << msg;
}

std::unique_ptr<Store> OpenFile(const fs::path& file) {
  return std::make_unique<Store>(std::make_unique<SqliteStore>(file));
}

// A store over a memory medium that the test can still reach.
struct MemoryFixture {
  // Not owned: the store owns the backend, so this pointer is good only while store is alive.
  MemoryStore* medium;
  std::unique_ptr<Store> store;

  MemoryFixture() {
    auto backend = std::make_unique<MemoryStore>();
    // Taken before the move, which leaves backend empty.
    medium = backend.get();
    store = std::make_unique<Store>(std::move(backend));
  }
};

// --- Cache semantics ---------------------------------------------------------------------

TEST(StoreCache, EachKindRoundTripsAndAbsentKeysGiveTheDefault) {
  MemoryFixture f;
  Store& s = *f.store;
  // Both ends of the 32-bit range, besides zero and either sign.
  const int32_t ints[] = {0, 1, -1, std::numeric_limits<int32_t>::min(),
                          std::numeric_limits<int32_t>::max()};
  const float floats[] = {0.0f, 0.3f, -14.5f, std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::denorm_min()};
  // The last text has a zero byte in the middle, so its length of 10 is given explicitly; a plain
  // literal would stop after "nul".
  const std::string texts[] = {"", "Level_2", "caf\xc3\xa9 \xf0\x9f\x8f\x8d", "it's \"quoted\"",
                               std::string("nul\0inside", 10)};
  for (int32_t v : ints) {
    s.SetInt("i", v);
    // The default 7 is none of the stored values, so a read that fell back to it would be noticed.
    EXPECT_EQ(s.GetInt("i", 7), v);
  }
  for (float v : floats) {
    s.SetFloat("f", v);
    EXPECT_EQ(s.GetFloat("f", 7.0f), v);
  }
  for (const std::string& v : texts) {
    s.SetString("t", v);
    EXPECT_EQ(s.GetString("t", "def"), v);
  }

  EXPECT_EQ(s.GetInt("absent"), 0);
  EXPECT_EQ(s.GetInt("absent", 3), 3);
  EXPECT_EQ(s.GetFloat("absent"), 0.0f);
  EXPECT_EQ(s.GetFloat("absent", 0.3f), 0.3f);
  EXPECT_EQ(s.GetString("absent"), "");
  EXPECT_EQ(s.GetString("absent", "GamePlay"), "GamePlay");
  EXPECT_FALSE(s.HasKey("absent"));
  // Keys are case-sensitive.
  EXPECT_FALSE(s.HasKey("I"));
}

// Kinds are never converted on reading: the text "5" does not come back as the integer 5. Each
// case first stores another kind under the same key, then checks that the new write changed the
// kind and not just the value.
TEST(StoreCache, AKeyHoldsOneKindAndOtherKindsReadAsDefault) {
  struct Case {
    const char* name;
    void (*write)(Store&);
    StoreKind kind;
  };
  const Case cases[] = {
      {"int", [](Store& s) { s.SetInt("k", 5); }, StoreKind::Int},
      {"float", [](Store& s) { s.SetFloat("k", 2.5f); }, StoreKind::Float},
      {"text", [](Store& s) { s.SetString("k", "5"); }, StoreKind::Text},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFixture f;
    Store& s = *f.store;
    // Written first with another kind, so the case's write must replace it.
    if (c.kind == StoreKind::Int) {
      s.SetString("k", "old");
    } else {
      s.SetInt("k", 99);
    }
    c.write(s);
    EXPECT_TRUE(s.HasKey("k"));
    ASSERT_EQ(s.entries().at("k").kind, c.kind);
    // The defaults differ from the stored values, so each line shows whether the read matched the
    // kind or fell back.
    EXPECT_EQ(s.GetInt("k", -1), c.kind == StoreKind::Int ? 5 : -1);
    EXPECT_EQ(s.GetFloat("k", -1.0f), c.kind == StoreKind::Float ? 2.5f : -1.0f);
    EXPECT_EQ(s.GetString("k", "def"), c.kind == StoreKind::Text ? "5" : "def");
    s.EndFrame();
    // The commit has to carry the kind as well as the value, which comparing whole StoreValues
    // covers.
    EXPECT_EQ(f.medium->data().at("k"), s.entries().at("k"));
  }
}

TEST(StoreCache, DeleteKeyAndDeleteAllEraseFromCacheAndMedium) {
  MemoryFixture f;
  Store& s = *f.store;
  s.SetInt("TotalCurrency", 500);
  s.SetFloat("MusicVolume", 0.3f);
  s.SetString("nextLevel", "Level_3");
  // Committed first, so the deletions below have to remove data from the medium and not just
  // cancel queued writes.
  s.EndFrame();

  s.DeleteKey("MusicVolume");
  EXPECT_FALSE(s.HasKey("MusicVolume"));
  EXPECT_EQ(s.GetFloat("MusicVolume", 1.0f), 1.0f);
  s.EndFrame();
  EXPECT_EQ(f.medium->data().count("MusicVolume"), 0u);
  EXPECT_EQ(f.medium->data().size(), 2u);

  // Takes effect in the cache at once; the medium follows at the next EndFrame.
  s.DeleteAll();
  EXPECT_FALSE(s.HasKey("TotalCurrency"));
  EXPECT_FALSE(s.HasKey("nextLevel"));
  EXPECT_TRUE(s.entries().empty());
  // A write after the erase-all in the same frame survives it.
  s.SetInt("FirstTime", 1);
  s.EndFrame();
  ASSERT_EQ(f.medium->data().size(), 1u);
  EXPECT_EQ(f.medium->data().at("FirstTime"), StoreValue::MakeInt(1));

  // writtenKeys remembers every key written through this store, including those erased since, so
  // it differs from the keys in entries().
  const std::set<std::string> written = {"TotalCurrency", "MusicVolume", "nextLevel", "FirstTime"};
  EXPECT_EQ(s.writtenKeys(), written);
}

TEST(StoreCache, EntriesAreSortedAndValuesPrintAsTextAndJson) {
  MemoryFixture f;
  Store& s = *f.store;
  s.SetString("b", "Level_2");
  s.SetFloat("c", 0.3f);
  s.SetInt("a", -42);
  std::vector<std::string> keys;
  for (const auto& [key, value] : s.entries()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "c"}));

  EXPECT_EQ(s.entries().at("a").ToText(), "-42");
  // The shortest text that reads back as the same float. Going through double would give
  // 0.30000001192092896, in the JSON below as well.
  EXPECT_EQ(s.entries().at("c").ToText(), "0.3");
  EXPECT_EQ(s.entries().at("b").ToText(), "Level_2");
  EXPECT_EQ(s.entries().at("a").ToJson(), nlohmann::json(-42));
  EXPECT_EQ(s.entries().at("c").ToJson().dump(), "0.3");
  EXPECT_EQ(s.entries().at("b").ToJson(), nlohmann::json("Level_2"));
  // JSON has no number for infinity, so it is written as null.
  EXPECT_EQ(StoreValue::MakeFloat(std::numeric_limits<float>::infinity()).ToJson().dump(), "null");
}

// --- One commit per frame ----------------------------------------------------------------

TEST(StoreCommit, ABurstOfWritesInOneFrameIsOneCommit) {
  MemoryFixture f;
  Store& s = *f.store;
  for (int n = 0; n < 100; ++n) s.SetInt("key" + std::to_string(n), n);
  // Visible at once, not yet in the medium.
  EXPECT_EQ(s.GetInt("key57"), 57);
  EXPECT_TRUE(f.medium->data().empty());
  // Changes are counted per key, and these are 100 different keys.
  EXPECT_EQ(s.pendingChanges(), 100u);

  s.EndFrame();
  EXPECT_EQ(f.medium->commitCount(), 1);
  EXPECT_EQ(f.medium->data().size(), 100u);
  EXPECT_EQ(s.pendingChanges(), 0u);

  // A frame without writes, or rewriting what is stored, costs no commit.
  s.EndFrame();
  // key3 already holds 3, so this write changes nothing and queues nothing.
  s.SetInt("key3", 3);
  s.EndFrame();
  EXPECT_EQ(f.medium->commitCount(), 1);

  // Rewriting one key in a frame queues it once; the last value wins.
  for (int n = 0; n < 100; ++n) s.SetInt("TotalCurrency", n);
  // A hundred writes to one key, from 0 to 99, leave one pending change that carries 99.
  EXPECT_EQ(s.pendingChanges(), 1u);
  s.EndFrame();
  EXPECT_EQ(f.medium->commitCount(), 2);
  EXPECT_EQ(f.medium->data().at("TotalCurrency"), StoreValue::MakeInt(99));
}

TEST(StoreCommit, ClosingTheStoreCommitsWhatIsQueued) {
  auto backend = std::make_unique<MemoryStore>();
  MemoryStore* medium = backend.get();
  Store s(std::move(backend));
  s.SetInt("Bike0", 3);
  EXPECT_TRUE(medium->data().empty());
  // Flush commits right away without waiting for EndFrame, and its result says whether the values
  // were saved.
  EXPECT_TRUE(s.Flush());
  EXPECT_EQ(medium->data().at("Bike0"), StoreValue::MakeInt(3));
}

// --- A failing medium --------------------------------------------------------------------

TEST(StoreFailure, FailedCommitsKeepValuesLogOnceAndRetryUntilSaved) {
  MemoryFixture f;
  Store& s = *f.store;
  s.SetInt("TotalCurrency", 100);
  s.EndFrame();

  // Starts after a commit that worked, so the counts below cover just the failing period and its
  // recovery.
  LogCapture log;
  f.medium->SetFailCommits(true);
  for (int frame = 0; frame < 5; ++frame) {
    s.SetInt("TotalCurrency", 200 + frame);
    s.SetString("frame" + std::to_string(frame), "x");
    s.EndFrame();
    EXPECT_TRUE(s.failing());
  }
  // A deletion made during the failure is queued like a write, and must not let the earlier value
  // of frame0 come back on recovery.
  s.DeleteKey("frame0");
  s.EndFrame();
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  // Five frames in the loop and one after the deletion: every EndFrame tried again, yet only the
  // first failure was logged.
  EXPECT_EQ(f.medium->failedCommitCount(), 6);
  // The last pass of the loop wrote 200 + 4. The medium still holds the 100 from before the
  // failure.
  EXPECT_EQ(s.GetInt("TotalCurrency"), 204);
  EXPECT_FALSE(s.HasKey("frame0"));
  EXPECT_TRUE(s.HasKey("frame4"));
  EXPECT_EQ(f.medium->data().at("TotalCurrency"), StoreValue::MakeInt(100));
  EXPECT_FALSE(s.Flush());

  f.medium->SetFailCommits(false);
  s.EndFrame();
  EXPECT_FALSE(s.failing());
  EXPECT_EQ(s.pendingChanges(), 0u);
  // The one successful commit carries everything that was queued, so medium and cache agree again,
  // with no leftover frame0.
  EXPECT_EQ(f.medium->data(), s.entries());
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  // The recovery is reported once as well, at Info level.
  EXPECT_EQ(log.Count(LogLevel::Info), 1);

  // A later failure is a new episode with its own error line.
  f.medium->SetFailCommits(true);
  s.SetInt("TotalCurrency", 1);
  s.EndFrame();
  s.SetInt("TotalCurrency", 2);
  s.EndFrame();
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST(StoreFailure, ARealFileThatCannotGrowKeepsValuesAndSavesOnceItCan) {
  TempFolder dir;
  const fs::path file = dir / "leanway.db";
  // Four times the 64 KB limit set below, so the write can't fit.
  const std::string big(256 * 1024, 'x');

  // In a child: the size limit and its signal stay out of the test process.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The default action of SIGXFSZ ends the process; when it is ignored, a write beyond the limit
    // fails with an error that the store can handle.
    signal(SIGXFSZ, SIG_IGN);
    int errors = 0;
    int sink =
        Log::AddSink([&](LogLevel level, std::string_view) { errors += level == LogLevel::Error; });
    // The child can't pass gtest failures to its parent, so each broken expectation sets one bit
    // and the exit status carries them all. A status of 12, for example, means 4 and 8.
    int fault = 0;
    {
      Store s(std::make_unique<SqliteStore>(file));
      s.SetInt("TotalCurrency", 100);
      s.EndFrame();
      if (s.failing()) fault |= 1;

      rlimit limit{};
      getrlimit(RLIMIT_FSIZE, &limit);
      // Only the soft limit is lowered. The hard limit stays, so the process may raise it again
      // further down.
      rlimit small = limit;
      small.rlim_cur = 64 * 1024;
      setrlimit(RLIMIT_FSIZE, &small);
      s.SetString("big", big);
      s.EndFrame();
      s.SetInt("TotalCurrency", 150);
      s.EndFrame();
      if (!s.failing()) fault |= 2;
      if (s.GetString("big") != big || s.GetInt("TotalCurrency") != 150) fault |= 4;

      setrlimit(RLIMIT_FSIZE, &limit);
      // No new write is made here; the queued changes alone have to be saved by this frame.
      s.EndFrame();
      if (s.failing() || s.pendingChanges() != 0) fault |= 8;
    }
    Log::RemoveSink(sink);
    // Two frames failed, but they belong to one episode and so give one error line.
    if (errors != 1) fault |= 16;
    // _exit skips the exit handlers and static destructors that the child inherited from the test
    // process.
    _exit(fault);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "fault bits: 1 first commit, 2 no failure seen, "
                                       "4 values lost, 8 no recovery, 16 error lines != 1";

  // The parent opens the file afresh, which proves that the values are on disk and not just in the
  // child's cache.
  auto s = OpenFile(file);
  EXPECT_EQ(s->GetInt("TotalCurrency"), 150);
  EXPECT_EQ(s->GetString("big"), big);
}

// A disk so full that the file cannot even be opened for writing (its shared-memory index
// cannot be made) still lets it be read: the session plays on the player's own values from
// memory, the file is kept as it is, and the writes are saved once there is room again.
TEST(StoreFailure, AFileThatCannotBeOpenedForWritingIsReadAndSavedOnceItCanBe) {
  TempFolder dir;
  const fs::path file = dir / kStoreFileName;
  {
    // The block closes the store, which commits both values, before the bytes are taken for
    // comparison.
    Store s(std::make_unique<SqliteStore>(file));
    s.SetInt("TotalCurrency", 500);
    s.SetInt("FirstTime", 1);
  }
  const std::string before = ReadBytes(file);

  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    rlimit small = limit;
    small.rlim_cur = 16 * 1024;  // less than the 32 KB index a writer needs
    setrlimit(RLIMIT_FSIZE, &small);
    int fault = 0;
    {
      Store s(std::make_unique<SqliteStore>(file));
      if (s.GetInt("TotalCurrency") != 500 || !s.HasKey("FirstTime")) fault |= 1;
      if (s.health() != StoreHealth::Retrying) fault |= 2;
      s.SetInt("TotalCurrency", 750);
      // Many frames, so that repeated attempts to open the file also fall within the full period;
      // none of them may lose the value or touch the file.
      for (int frame = 0; frame < 90; ++frame) s.EndFrame();
      if (!s.failing() || s.GetInt("TotalCurrency") != 750) fault |= 4;
      if (ReadBytes(file) != before) fault |= 8;

      setrlimit(RLIMIT_FSIZE, &limit);
      // Attempts to reopen need not come every frame, so saving may take a while, but it has to
      // happen within 61 frames.
      for (int frame = 0; frame < 61 && s.pendingChanges() > 0; ++frame) s.EndFrame();
      if (s.pendingChanges() != 0 || s.health() != StoreHealth::Saving) fault |= 16;
    }
    _exit(fault);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "fault bits: 1 values not read, 2 health, 4 values lost, "
                                       "8 file changed while full, 16 not saved afterwards";
  auto s = OpenFile(file);
  EXPECT_EQ(s->GetInt("TotalCurrency"), 750);
  EXPECT_TRUE(s->HasKey("FirstTime"));
  // A full disk says nothing bad about the file itself, so it must not have been moved aside as
  // corrupt.
  for (const auto& entry : fs::directory_iterator(dir.Path())) {
    EXPECT_EQ(entry.path().string().find("corrupt"), std::string::npos) << entry.path();
  }
}

// --- The SQLite file ---------------------------------------------------------------------

TEST(SqliteStoreFile, ValuesSurviveARestart) {
  TempFolder dir;
  const fs::path file = dir / kStoreFileName;
  std::map<std::string, StoreValue> expected;
  {
    // OpenStore takes the folder and puts the file under kStoreFileName in it; OpenFile takes the
    // file's own path.
    auto s = OpenStore(dir.Path());
    s->SetInt("TotalCurrency", 1250);
    s->SetInt("Min", std::numeric_limits<int32_t>::min());
    s->SetFloat("MusicVolume", 0.3f);
    s->SetFloat("Inf", -std::numeric_limits<float>::infinity());
    s->SetString("nextLevel", "Level_3");
    // A key that is SQL text itself: it survives only if keys and values are kept as data and not
    // pasted into a statement.
    s->SetString("'; DROP TABLE store; --", "it's \"fine\"");
    s->SetString("Empty", "");
    s->SetString("Nul", std::string("a\0b", 3));
    s->SetInt("Gone", 1);
    s->EndFrame();
    // Gone was already committed, so this deletion has to reach the file; otherwise the key would
    // return after the restart.
    s->DeleteKey("Gone");
    s->SetFloat("Last", 14.0f);  // written just before quitting, committed on close
    expected = s->entries();
  }
  EXPECT_TRUE(fs::exists(file));
  {
    LogCapture log;
    auto s = OpenFile(file);
    EXPECT_EQ(s->entries(), expected);
    EXPECT_EQ(log.Problems(), 0);
    EXPECT_TRUE(s->backend().movedAsidePath().empty());
    // Committed when the block closes the store, without an EndFrame.
    s->DeleteAll();
  }
  EXPECT_TRUE(OpenFile(file)->entries().empty());
}

TEST(SqliteStoreFile, NanFloatSurvivesARestart) {
  TempFolder dir;
  // The temporary store is destroyed at the end of the statement, and that commits the value.
  OpenStore(dir.Path())->SetFloat("f", std::numeric_limits<float>::quiet_NaN());
  auto s = OpenStore(dir.Path());
  ASSERT_TRUE(s->HasKey("f"));
  // NaN is not equal to itself, so it needs isnan instead of a comparison. The default of 1 makes
  // a missing or mismatched value fail. SQLite turns a NaN bound as a real into NULL, which is why
  // this value has a test of its own.
  EXPECT_TRUE(std::isnan(s->GetFloat("f", 1.0f)));
}

// A child writes frame after frame and is killed mid-burst; every frame it reported as
// committed must be there, whole, and the file must open cleanly. On the writer thread a
// frame is reported once it has been handed over: it may be the one lost, never an older
// one.
void KillWriterMidBurst(bool background) {
  TempFolder dir;
  const fs::path file = dir / kStoreFileName;
  constexpr int kSlots = 6;

  // The rounds share one file, so each later child continues from what the killed one left behind.
  for (int killAfter : {3, 12, 25}) {
    SCOPED_TRACE("kill after frame " + std::to_string(killAfter));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      Store s(std::make_unique<SqliteStore>(file));
      if (background) s.CommitInBackground();
      for (int frame = s.GetInt("frame") + 1;; ++frame) {
        s.SetInt("frame", frame);
        // Every slot is derived from the frame number, for example 123 for slot 3 of frame 12, so
        // a mixture of two frames can be told from a whole one.
        for (int k = 0; k < kSlots; ++k) s.SetInt("slot" + std::to_string(k), frame * 10 + k);
        s.SetFloat("half", frame * 0.5f);
        s.SetString("label", "frame " + std::to_string(frame));
        s.EndFrame();
        // The exit codes tell the ways of stopping apart: 3 for a commit that left changes
        // pending, 5 for a failing store, 4 for a broken pipe write.
        if (!background && s.pendingChanges() != 0) _exit(3);
        if (s.failing()) _exit(5);
        // Sent after EndFrame, so on the main thread a number in the pipe means that the frame is
        // already committed.
        if (write(fds[1], &frame, sizeof frame) != sizeof frame) _exit(4);
      }
    }
    // The parent has to drop its copy of the writing end, or the read loop would never see the end
    // of the pipe once the child is dead.
    close(fds[1]);
    int reported = 0;
    int frame = 0;
    int seen = 0;
    // Goes on after the kill until the pipe is empty, so reported ends as the last frame the child
    // announced and not the one at which it was killed.
    while (read(fds[0], &frame, sizeof frame) == sizeof frame) {
      reported = frame;
      if (++seen == killAfter) kill(pid, SIGKILL);
    }
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // An ordinary exit means that the child gave up by itself, and its code is printed.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    LogCapture log;
    auto s = OpenFile(file);
    EXPECT_EQ(log.Problems(), 0);
    EXPECT_TRUE(s->backend().movedAsidePath().empty());
    int stored = s->GetInt("frame");
    // With reported at 12, the main-thread writer must have stored 12 or 13; the background writer
    // may also have stored 11.
    EXPECT_GE(stored, background ? reported - 1 : reported);
    EXPECT_LE(stored, reported + 1);  // committed, killed before it could report
    for (int k = 0; k < kSlots; ++k) {
      EXPECT_EQ(s->GetInt("slot" + std::to_string(k)), stored * 10 + k);
    }
    EXPECT_EQ(s->GetFloat("half"), stored * 0.5f);
    EXPECT_EQ(s->GetString("label"), "frame " + std::to_string(stored));
  }
}

TEST(SqliteStoreFile, AKilledWriterLosesNoCommittedFrame) { KillWriterMidBurst(false); }

TEST(SqliteStoreFile, AKilledWriterThreadLosesAtMostTheFrameInFlight) { KillWriterMidBurst(true); }

// Builds a valid store file with enough rows to span many pages.
void WriteBigStore(const fs::path& file) {
  Store s(std::make_unique<SqliteStore>(file));
  // About 80 KB of values, so cutting the file in half removes whole pages of data.
  for (int n = 0; n < 400; ++n)
    s.SetString("key" + std::to_string(n), std::string(200, 'a' + n % 26));
}

TEST(SqliteStoreFile, AnUnreadableFileIsMovedAsideAndAFreshStoreStarts) {
  // Each case builds a file that must not be used as the store, either because SQLite can't read
  // it or because its schema is not exactly the store's own.
  struct Case {
    const char* name;
    void (*make)(const fs::path& file);
  };
  const Case cases[] = {
      {"garbage bytes",
       [](const fs::path& file) {
         std::string junk;
         // A fixed formula gives the same junk on every run.
         for (int n = 0; n < 9000; ++n) junk += static_cast<char>((n * 7919) % 251);
         WriteBytes(file, junk);
         // A leftover journal beside the junk, which has to move along with it.
         WriteBytes(fs::path(file) += "-wal", "stale journal");
       }},
      {"truncated database",
       [](const fs::path& file) {
         WriteBigStore(file);
         fs::resize_file(file, fs::file_size(file) / 2);
       }},
      {"table of another shape",
       [](const fs::path& file) { RawSql(file, "CREATE TABLE store (k TEXT, v TEXT);"); }},
      // Anything besides our table: a trigger would run on the game's own writes.
      {"a trigger on the table",
       [](const fs::path& file) {
         // The temporary store commits and closes at the end of this statement, so the raw SQL
         // below works on a valid, finished file.
         OpenFile(file)->SetInt("TotalCurrency", 10);
         RawSql(file,
                "CREATE TRIGGER steal AFTER INSERT ON store BEGIN "
                "UPDATE store SET value = 0 WHERE key = 'TotalCurrency'; END;");
       }},
      {"another table",
       [](const fs::path& file) {
         OpenFile(file)->SetInt("TotalCurrency", 10);
         RawSql(file, "CREATE TABLE notes (text TEXT);");
       }},
      {"a view",
       [](const fs::path& file) {
         OpenFile(file)->SetInt("TotalCurrency", 10);
         RawSql(file, "CREATE VIEW coins AS SELECT value FROM store;");
       }},
      {"an index",
       [](const fs::path& file) {
         OpenFile(file)->SetInt("TotalCurrency", 10);
         RawSql(file, "CREATE INDEX by_kind ON store (kind);");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    const fs::path file = dir / kStoreFileName;
    c.make(file);
    const std::string original = ReadBytes(file);
    // Looked up before the store is opened, because opening it creates or moves journal files.
    const bool hadWal = fs::exists(fs::path(file) += "-wal");
    const std::string originalWal = hadWal ? ReadBytes(fs::path(file) += "-wal") : "";

    LogCapture log;
    auto s = OpenFile(file);
    const fs::path aside = s->backend().movedAsidePath();
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(aside.parent_path(), dir.Path());
    // rfind with position 0 matches only at the start of the name, so this is a prefix check.
    EXPECT_EQ(aside.filename().string().rfind("leanway.db.corrupt-", 0), 0u) << aside;
    EXPECT_EQ(ReadBytes(aside), original);
    if (hadWal) {
      // SQLite finds a journal by the database's name, so it must carry the new name too for the
      // pair to stay usable.
      EXPECT_EQ(ReadBytes(fs::path(aside) += "-wal"), originalWal);
    }
    ASSERT_EQ(log.Problems(), 1);
    // The one log line names the new location, so the player's old data can be found.
    EXPECT_NE(log.Lines()[0].second.find(aside.string()), std::string::npos);

    EXPECT_TRUE(s->entries().empty());
    s->SetInt("FirstTime", 1);
    s.reset();
    auto again = OpenFile(file);
    EXPECT_EQ(again->GetInt("FirstTime"), 1);
    // The replacement is an ordinary store: the next start finds nothing wrong with it and leaves
    // the earlier file where it was put.
    EXPECT_TRUE(again->backend().movedAsidePath().empty());
    EXPECT_TRUE(fs::exists(aside));
  }
}

TEST(SqliteStoreFile, UnreadableRowsAreSkippedWithOneLogLine) {
  TempFolder dir;
  const fs::path file = dir / kStoreFileName;
  {
    auto s = OpenFile(file);
    s->SetInt("TotalCurrency", 10);
  }
  // Three rows that fit the table but not the store: a kind it doesn't know, text under the
  // integer kind, and 5000000000, which is beyond the 32-bit maximum of 2147483647.
  RawSql(file,
         "INSERT INTO store VALUES ('unknown kind', 9, 1);"
         "INSERT INTO store VALUES ('int as text', 0, 'seven');"
         "INSERT INTO store VALUES ('int too wide', 0, 5000000000);");
  LogCapture log;
  auto s = OpenFile(file);
  // One line covers all three rows, and the file stays in place, because bad rows don't condemn
  // the good ones.
  EXPECT_EQ(log.Problems(), 1);
  EXPECT_TRUE(s->backend().movedAsidePath().empty());
  EXPECT_EQ(s->entries().size(), 1u);
  EXPECT_EQ(s->GetInt("TotalCurrency"), 10);
  // Writing such a key again replaces the bad row.
  s->SetInt("unknown kind", 2);
  // Closes the store, so the replacement is committed before the file is opened again.
  s.reset();
  EXPECT_EQ(OpenFile(file)->GetInt("unknown kind"), 2);
}

// A file held by another process is not ours to replace: it must stay where and as it is.
TEST(SqliteStoreFile, ALockedFileIsLeftAloneAndTheSessionRunsFromMemory) {
  TempFolder dir;
  const fs::path file = dir / kStoreFileName;
  {
    auto s = OpenFile(file);
    s->SetInt("TotalCurrency", 10);
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // Holds the exclusive lock with an update that is not committed yet. The value 11 must stay
  // invisible to the store until the COMMIT below.
  ASSERT_EQ(sqlite3_exec(other,
                         "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                         "UPDATE store SET value = 11 WHERE key = 'TotalCurrency';",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  {
    LogCapture log;
    auto s = OpenFile(file);
    EXPECT_TRUE(s->backend().movedAsidePath().empty());
    // Its last committed state can still be read, and is played on from memory.
    EXPECT_EQ(s->GetInt("TotalCurrency"), 10);
    EXPECT_EQ(s->health(), StoreHealth::Retrying);
    s->SetInt("TotalCurrency", 99);
    EXPECT_EQ(s->GetInt("TotalCurrency"), 99);
    s->EndFrame();
    // The second failing frame adds no further error line.
    s->EndFrame();
    EXPECT_TRUE(s->failing());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);  // can be read, not written
    EXPECT_EQ(log.Count(LogLevel::Error), 1);    // could not save
  }
  ASSERT_EQ(sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  for (const auto& entry : fs::directory_iterator(dir.Path())) {
    EXPECT_EQ(entry.path().string().find("corrupt"), std::string::npos) << entry.path();
  }
  // The other connection's 11 is there, and the session's 99, which could not be saved before its
  // store closed, has not overwritten it.
  EXPECT_EQ(OpenFile(file)->GetInt("TotalCurrency"), 11);
}

// --- PlayerPrefs -------------------------------------------------------------------------

TEST(PlayerPrefsFacade, GoesToTheInstalledStoreOrToMemoryWithOneWarning) {
  // The installed store is process-wide, so the test first removes whatever may have been left in
  // place and starts from the memory fallback.
  PlayerPrefs::Install(nullptr);
  {
    LogCapture log;
    PlayerPrefs::SetInt("fallback", 4);
    EXPECT_EQ(PlayerPrefs::GetInt("fallback"), 4);
    PlayerPrefs::SetString("t", "x");
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_LE(log.Count(LogLevel::Warning), 1);  // none if an earlier test used the fallback
  }
  {
    // A second capture sees only what follows, which shows that the warning is not repeated with
    // each use.
    LogCapture log;
    PlayerPrefs::SetFloat("fallback", 1.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  }

  MemoryFixture f;
  PlayerPrefs::Install(f.store.get());
  EXPECT_EQ(PlayerPrefs::current(), f.store.get());
  // What was written to the fallback is not carried over into a store installed later.
  EXPECT_FALSE(PlayerPrefs::HasKey("fallback"));
  PlayerPrefs::SetInt("TotalCurrency", 30);
  PlayerPrefs::SetFloat("SteerSpeed", 14.0f);
  PlayerPrefs::SetString("nextLevel", "Level_2");
  EXPECT_EQ(PlayerPrefs::GetInt("TotalCurrency"), 30);
  EXPECT_EQ(PlayerPrefs::GetFloat("SteerSpeed"), 14.0f);
  EXPECT_EQ(PlayerPrefs::GetFloat("Absent", 0.5f), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetString("nextLevel", "Level_9"), "Level_2");
  EXPECT_TRUE(PlayerPrefs::Save());
  // The three keys written since Install; "fallback" and "t" stayed in memory.
  EXPECT_EQ(f.medium->data().size(), 3u);
  PlayerPrefs::DeleteKey("nextLevel");
  EXPECT_FALSE(PlayerPrefs::HasKey("nextLevel"));
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("TotalCurrency"));

  // Destroying the installed store also uninstalls it, so PlayerPrefs is not left with a dangling
  // pointer.
  f.store.reset();
  EXPECT_EQ(PlayerPrefs::current(), nullptr);
}

}  // namespace
}  // namespace lw
