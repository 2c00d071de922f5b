// For scripts/reliability.sh, disabled in the normal suite: the game started on stores of
// random content (the keys it reads and others, every kind, values the game never writes,
// rows no store writes), for LEANWAY_RELIABILITY_SECONDS (default 20), a random scene each
// time. Prints one "reliability:" line of counts; a crash or a sanitizer report fails it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "framework/pref_keys.h"
#include "platform/store/sqlite_store.h"
#include "testkit/process.h"
#include "testkit/test_world.h"

namespace {

namespace K = PrefKeys;
using lw::testkit::TempFolder;

// Builds a random store file, starts the game on it as a child process and sorts the outcome, over
// and over until the time budget is spent. RandomRow makes the kind and value for each key in
// kKeys that a pass does not skip, and the rows go in through plain SQLite, so the store class
// cannot refuse or tidy them. Each outcome is judged by exit code, by the text on stderr and by
// the length of the log. The store file has to be created, filled and closed, in that order,
// before the game starts. Keys are pasted into the SQL unescaped, so none may contain a single
// quote.
const char* const kKeys[] = {K::TotalCurrency,
                             K::ONETIMECASH,
                             K::UnlockAll,
                             K::UnlockAllCars,
                             K::UnlockLoationAll,
                             K::UnlockAllLocation,
                             K::BestScore,
                             K::CurrentCar,
                             K::CurrentLocation,
                             K::GameMode,
                             K::VrMode,
                             K::SelectedDriveType,
                             K::ControllerType,
                             K::SteerMode,
                             K::ThrottleMode,
                             K::Controller,
                             K::RealisticControl,
                             K::Difficulty,
                             K::LevelID,
                             K::BG,
                             K::Sounds,
                             K::Vibrate,
                             K::ShowDistance,
                             K::CoinAudio,
                             K::Resolution,
                             K::Quality,
                             K::LanguageNumber,
                             K::FirstTime,
                             K::Music,
                             K::Level0,
                             K::DriveType0,
                             K::Bike0,
                             K::FirstHelp,
                             K::AlreadyShownCount,
                             K::RateUsDone,
                             K::number,
                             K::SteerSpeed,
                             K::MusicVolume,
                             K::FXVolume,
                             K::EngineVolume,
                             K::Time,
                             K::nextLevel,
                             K::GamePlay,
                             K::VRBonusPending,
                             "Car0",
                             "Car3",
                             "Car5",
                             "Location1",
                             "Location3",
                             "Level_2",
                             "Level_7",
                             "Level1",
                             "ConsentChoice",
                             "junk",
                             ""};

// atof gives 0 for text that is not a number, and the loop then makes no run at all.
double Budget() {
  const char* s = std::getenv("LEANWAY_RELIABILITY_SECONDS");
  return s ? std::atof(s) : 20.0;
}

// One row as SQL literals: (kind, value), most of them as the store writes them.
std::string RandomRow(std::mt19937& r) {
  // NaN takes a detour through NULL below; 1e300 is far beyond what a float can hold.
  const double floats[] = {
      std::numeric_limits<double>::quiet_NaN(), 1e300, -1e300, 3.4e38, -14, 0, 0.3, 14, 1e-40};
  // Both ends of the 32-bit range are here, and 5000000000 lies beyond it, so a reader that
  // narrows to int meets a value that does not fit.
  const long long ints[] = {0, 1, 3, -1, 2147483647LL, -2147483648LL, 7, 100, 5000000000LL};
  // The kind is drawn apart from the value, so a row may claim one kind and hold another, such as
  // an integer kind over a long text.
  const int kind = static_cast<int>(r() % 4);  // 3: a kind no store writes
  std::string value;
  switch (r() % 5) {
    case 0:
      value = std::to_string(ints[r() % std::size(ints)]);
      break;
    case 1: {
      const double f = floats[r() % std::size(floats)];
      // NaN is the one value that differs from itself. SQL has no literal for it and would take
      // the printed word as a name, failing the whole batch, so NULL goes in instead.
      value = f != f ? "NULL" : std::to_string(f);
      break;
    }
    case 2:
      // About one text in three is 200000 letters long, the others 0 to 39. Letters a to z need no
      // escaping inside the quotes.
      value = "'" +
              std::string(r() % 3 == 0 ? 200000 : r() % 40, static_cast<char>('a' + r() % 26)) +
              "'";
      break;
    case 3:
      // A blob literal, so the column holds neither text nor a number.
      value = "X'00FF0A0D'";
      break;
    default:
      value = "'12/31/9999 23:59:59'";
      break;
  }
  return std::to_string(kind == 3 ? 9 : kind) + ", " + value;
}

// GoogleTest skips names that start with DISABLED_ unless it is told to run disabled tests too.
TEST(FuzzedStores, DISABLED_TheGameStartsOnRandomStoresWithoutACrash) {
  // The fixed seed repeats the same sequence of stores and scenes, while the time budget decides
  // how far along it a run gets.
  std::mt19937 r(777);
  const char* scenes[] = {"Splash", "Menu", "Level1", "Level2", "Level3", "Level4"};
  int runs = 0, crashes = 0, sanitizer = 0, failedRuns = 0, maxLogLines = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(Budget());
  // The clock is read between runs, so the last one may finish after the deadline.
  while (std::chrono::steady_clock::now() < end) {
    TempFolder data;
    { lw::SqliteStore create(data / lw::kStoreFileName); }
    // The store object above lived in its own block and is already gone. It was needed first
    // because sqlite3_open alone would leave a file without the table that the INSERTs rely on.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data / lw::kStoreFileName).c_str(), &db), SQLITE_OK);
    std::string sql = "BEGIN;";
    for (const char* key : kKeys) {
      // Leaves out about a third of the keys, so missing values are mixed with odd ones.
      if (r() % 3 == 0) continue;
      sql +=
          std::string("INSERT OR REPLACE INTO store VALUES ('") + key + "', " + RandomRow(r) + ");";
    }
    sql += "COMMIT;";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    // Closed before the child opens the same file, so this connection cannot get in its way.
    sqlite3_close(db);

    const std::string scene = scenes[r() % std::size(scenes)];
    const lw::testkit::ProcessOutcome o = lw::testkit::RunLeanway(
        "--headless --autopilot --seconds 8 --seed " + std::to_string(r() % 1000) + " --scene " +
        scene + " --data-dir '" + data.path().string() + "'");
    ++runs;
    // Exit code 1 is a run that failed in an orderly way and is merely counted; every code other
    // than 0 and 1 is taken for a crash.
    if (o.code != 0 && o.code != 1) {
      ++crashes;
      std::printf("crash (exit %d) on %s:\n%s\n", o.code, scene.c_str(),
                  o.err.substr(0, 2000).c_str());
    }
    if (o.code == 1) ++failedRuns;
    // Searched whatever the exit code was, since the undefined behaviour sanitizer can print its
    // report and let the program go on to exit with 0. One run may thus count both as a crash and
    // as a report.
    if (o.err.find("runtime error") != std::string::npos ||
        o.err.find("Sanitizer") != std::string::npos) {
      ++sanitizer;
    }
    // A log that cannot be opened counts as 0 lines. The largest count is printed to reveal a run
    // that floods its log, but no limit is enforced.
    std::ifstream log(data / "leanway.log");
    int lines = 0;
    for (std::string l; std::getline(log, l);) ++lines;
    maxLogLines = std::max(maxLogLines, lines);
  }
  std::printf(
      "reliability: fuzzed stores %d, crashes %d, sanitizer reports %d, failed runs %d, "
      "most log lines in a run %d\n",
      runs, crashes, sanitizer, failedRuns, maxLogLines);
  EXPECT_EQ(crashes, 0);
  EXPECT_EQ(sanitizer, 0);
}

}  // namespace
