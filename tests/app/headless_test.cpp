// Headless runs in-process: the summary's fields, scripted runs of the demo scenes, the
// data folder, seeds, failures and what counts as written.
#include "app/headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/quality.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store.h"
#include "testkit/test_world.h"

namespace {

using lw::app::RunHeadless;
using lw::app::RunOptions;
using lw::app::RunResult;
using lw::testkit::ScopedEnv;
using lw::testkit::TempFolder;
using nlohmann::ordered_json;

// Runs the game inside the test process through RunHeadless and checks the exit code, the summary
// and the files left in the data folder. Most tests go through RunDemo, which starts the Demo
// scene with a script, a length and a seed; the others fill in RunOptions themselves to reach the
// environment, a scene list of their own or a real ride. Time advances at 60 frames per simulated
// second, so frame counts can be checked exactly. State carries over between runs through the data
// folder alone where a test reuses it, and a store prepared by a test is closed before the run
// opens it.
RunResult RunDemo(const TempFolder& data, const std::string& script, double seconds,
                  std::uint64_t seed = lw::app::kDefaultSeed) {
  RunOptions options;
  options.scene = "Demo";
  options.dataDir = data.path().string();
  options.scriptText = script;
  options.seconds = seconds;
  options.seed = seed;
  return RunHeadless(options);
}

// A missing file reads as an empty string, so a search in it fails the expectation rather than
// throwing.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(HeadlessRun, AScriptedDemoRideSumsUpScenesEventsAndStoredValues) {
  TempFolder data;
  // The script has no quit, so after its last wait the run carries on to the full 10 seconds,
  // which is where the 600 frames below come from (10 × 60).
  const RunResult r = RunDemo(data,
                              "wait 0.5\n"
                              "key down Space\n"
                              "wait 0.1\n"
                              "key up Space\n"
                              "await active Banner\n"
                              "await scene Demo2 3\n"
                              "wait 0.5\n",
                              10);
  ASSERT_EQ(r.exitCode, 0) << r.error;
  const ordered_json& s = r.summary;
  std::vector<std::string> fields;
  for (const auto& [key, value] : s.items()) fields.push_back(key);
  // ordered_json keeps the order of insertion, so this pins the order of the fields as well as
  // their names. A demo run has no "ride" field. The extra parentheses stop the macro from
  // splitting its arguments at the commas in the braces.
  EXPECT_EQ(fields, (std::vector<std::string>{"scene", "frames", "seconds", "scenes", "events",
                                              "links", "store", "log_errors"}));
  EXPECT_EQ(s["scene"], "Demo2");
  EXPECT_EQ(s["frames"], 600);
  EXPECT_DOUBLE_EQ(s["seconds"].get<double>(), 10.0);
  EXPECT_EQ(s["scenes"], (ordered_json{"Demo", "Demo2"}));
  EXPECT_EQ(s["events"], (ordered_json{"DemoStart", "DemoJump", "Demo2Start"}));
  EXPECT_EQ(s["store"]["DemoJumps"], 1) << "the key press reached the demo rider";
  EXPECT_EQ(s["store"]["DemoTicks"], 2) << "ticks at 1 s and 2 s, then Demo2 loaded";
  EXPECT_TRUE(s["store"]["DemoRoll"].is_number_integer());
  EXPECT_NEAR(s["store"]["DemoDistance"].get<double>(), 20.0, 0.5);
  EXPECT_EQ(s["log_errors"], 0);

  // The run used the data folder for the store, the log and the analytics.
  EXPECT_NE(ReadText(data / "leanway.log").find("scene Demo2 loaded"), std::string::npos);
  EXPECT_NE(ReadText(data / "analytics.jsonl").find("\"DemoJump\""), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(data / "leanway.db"));
}

TEST(HeadlessRun, QuitCommandsAndTheGamesOwnQuitEndTheRun) {
  TempFolder data;
  // Quits after 0.25 × 60 = 15 frames; the wait after quit must not add to them.
  RunResult r = RunDemo(data, "wait 0.25\nquit\nwait 5\n", 10);
  ASSERT_EQ(r.exitCode, 0) << r.error;
  EXPECT_EQ(r.summary["frames"], 15);
  EXPECT_DOUBLE_EQ(r.summary["seconds"].get<double>(), 0.25);

  // Demo2 quits on the back key.
  r = RunDemo(data, "await scene Demo2\nkey down Escape\n", 10);
  ASSERT_EQ(r.exitCode, 0) << r.error;
  EXPECT_EQ(r.summary["scene"], "Demo2");
  // Demo2 loads after about 2 seconds, or 120 frames. Staying under 130 shows that the key ended
  // the run soon after, well before the 600 frames of the full length.
  EXPECT_LT(r.summary["frames"].get<int>(), 130);
  EXPECT_EQ(r.summary["events"].back(), "DemoQuit");
}

TEST(HeadlessRun, AFailedAwaitStillSumsUpAndSaysWhy) {
  TempFolder data;
  RunResult r = RunDemo(data, "await active Nobody 0.5\n", 10);
  EXPECT_EQ(r.exitCode, lw::app::kExitRunFailed);
  // The await gives up after 0.5 × 60 = 30 frames, and that ends the run instead of letting it use
  // its 10 seconds.
  EXPECT_EQ(r.summary["frames"], 30);
  EXPECT_EQ(r.summary["error"], r.error);
  EXPECT_NE(r.error.find("line 1 \"await active Nobody 0.5\": timed out after 0.5 s"),
            std::string::npos)
      << r.error;
  EXPECT_EQ(r.summary["log_errors"], 1) << "the failure is logged too";

  // Cut short: the run ends before the scene can load.
  r = RunDemo(data, "await scene Demo2\n", 1);
  EXPECT_EQ(r.exitCode, lw::app::kExitRunFailed);
  EXPECT_NE(
      r.summary["error"].get<std::string>().find("the run ended after 1 s while still waiting"),
      std::string::npos);
}

TEST(HeadlessRun, BadScriptsAndScenesAreRefusedBeforeAnythingRuns) {
  TempFolder data;
  RunResult r = RunDemo(data, "wait 1\nkey down Hyperspace\n", 10);
  EXPECT_EQ(r.exitCode, lw::app::kExitUsage);
  // A null summary tells a refused run from a failed one, which still has its fields.
  EXPECT_TRUE(r.summary.is_null());
  EXPECT_EQ(
      r.error,
      "script line 2 \"key down Hyperspace\": unknown key 'Hyperspace' (usage: key down|up KEY)");
  EXPECT_FALSE(std::filesystem::exists(data / "leanway.db")) << "nothing ran";

  RunOptions options;
  options.dataDir = data.path().string();
  options.scene = "Level9";
  r = RunHeadless(options);
  EXPECT_EQ(r.exitCode, lw::app::kExitUsage);
  // rfind with position 0 tests for a prefix, so the list of scene names that follows can change
  // without breaking this.
  EXPECT_EQ(r.error.rfind("there is no scene named 'Level9' (scenes: ", 0), 0u) << r.error;

  options.scene = "Demo";
  options.scriptText.reset();
  options.scriptPath = (data / "missing.txt").string();
  r = RunHeadless(options);
  EXPECT_EQ(r.exitCode, lw::app::kExitUsage);
  EXPECT_NE(r.error.find("cannot read the script"), std::string::npos);
}

TEST(HeadlessRun, TheSameSeedGivesTheSameSummary) {
  auto summaryWithSeed = [](std::uint64_t seed) {
    // A shared folder would carry the first run's stored values into the next and make equal seeds
    // look different.
    TempFolder data;  // a fresh store each time
    return lw::app::DumpSummary(RunDemo(data, "key down D\nwait 1.5\n", 3, seed).summary);
  };
  const std::string first = summaryWithSeed(7);
  EXPECT_EQ(first, summaryWithSeed(7));
  // Without this, a summary that ignored the seed would pass as well.
  EXPECT_NE(first, summaryWithSeed(8));
}

TEST(HeadlessRun, TheDataFolderComesFromTheOptionOrTheEnvironment) {
  TempFolder fromEnv, fromOption;
  ScopedEnv env("LEANWAY_DATA_DIR", fromEnv.path().string());
  RunOptions options;
  options.scene = "Demo";
  // Long enough for the tick at 1 second and too short for the one at 2, so each run adds exactly
  // one to DemoTicks.
  options.seconds = 1.5;
  ASSERT_EQ(RunHeadless(options).exitCode, 0);
  EXPECT_TRUE(std::filesystem::exists(fromEnv / "leanway.db"));
  EXPECT_TRUE(std::filesystem::exists(fromEnv / "leanway.log"));

  // The environment variable is still set here, so both sources name a folder and the run has to
  // choose.
  options.dataDir = fromOption.path().string();
  ASSERT_EQ(RunHeadless(options).exitCode, 0);
  EXPECT_TRUE(std::filesystem::exists(fromOption / "leanway.db")) << "the option wins";

  // A second run in the same folder continues from the saved state.
  const RunResult again = RunHeadless(options);
  // One tick from each of the two runs in this folder; the run in the environment's folder does
  // not count towards it.
  EXPECT_EQ(again.summary["store"]["DemoTicks"], 2);
}

// Writes, rewrites and erases keys, and logs an error, to check what the summary counts.
class KeyWriter : public lw::Behaviour {
 protected:
  // Kept must be reported with its last value, 5, and Gone as null although it held a text for a
  // moment.
  void Start() override {
    lw::PlayerPrefs::SetInt("Kept", 1);
    lw::PlayerPrefs::SetInt("Kept", 5);
    lw::PlayerPrefs::SetString("Gone", "soon");
    lw::PlayerPrefs::DeleteKey("Gone");
    lw::PlayerPrefs::DeleteKey("Untouched");  // erasing counts as writing
    lw::Log::Error("something the run should count");
  }
  // Written while the scene is torn down. It appears in the expected summary, so the stored values
  // have to be collected after the objects are destroyed.
  void OnDestroy() override { lw::PlayerPrefs::SetString("Farewell", "bye"); }
};

TEST(HeadlessRun, TheStoreListsKeysWrittenInThisRunWithFinalValuesAndNullForErased) {
  TempFolder data;
  // A first run leaves keys in the store that the second does not write.
  ASSERT_EQ(RunDemo(data, "", 1.5).exitCode, 0);

  RunOptions options;
  options.dataDir = data.path().string();
  options.seconds = 0.5;
  // Replaces the game's scenes with a single one. No scene is named in the options, so the run has
  // to start in this one for the keys to be written.
  options.buildOrder = {{"Writer", [] {
                           return std::vector<lw::SceneStep>{
                               [] { lw::NewGameObject("w")->AddComponent<KeyWriter>(); }};
                         }}};
  const RunResult r = RunHeadless(options);
  ASSERT_EQ(r.exitCode, 0) << r.error;
  // The order counts in this comparison too: keys are listed by name, so Farewell comes first
  // although it was written last.
  EXPECT_EQ(
      r.summary["store"],
      (ordered_json{{"Farewell", "bye"}, {"Gone", nullptr}, {"Kept", 5}, {"Untouched", nullptr}}));
  EXPECT_EQ(r.summary["log_errors"], 1);
  EXPECT_EQ(r.summary["frames"], 30);
}

// The settings menu applies a quality choice when it is made; a later start applies the
// saved one (it used to stay at the default while the menu's label showed the choice).
TEST(HeadlessRun, TheSavedQualityLevelTakesEffectAtStart) {
  struct Case {
    std::optional<int> saved;
    int level;
    bool warned;
  };
  // A saved 0 must stay 0 and not be mistaken for no choice, and a saved 9 has to end at level 5
  // with a warning.
  for (const Case& c : {Case{std::nullopt, lw::QualitySettings::kDefaultLevel, false},
                        Case{5, 5, false}, Case{0, 0, false}, Case{9, 5, true}}) {
    SCOPED_TRACE(c.saved ? std::to_string(*c.saved) : "none");
    TempFolder data;
    if (c.saved) {
      lw::Store store(std::make_unique<lw::SqliteStore>(data / lw::kStoreFileName));
      store.SetInt("Quality", *c.saved);
    }
    // Set up before the run, because the warning is logged while the game starts.
    lw::testkit::LogCapture log;
    ASSERT_EQ(RunDemo(data, "", 0.1).exitCode, 0);
    // The level is read without an object, so it can still be asked for once the run is over.
    EXPECT_EQ(lw::QualitySettings::GetQualityLevel(), c.level);
    EXPECT_EQ(log.Contains("quality: there is no level 9", lw::LogLevel::Warning), c.warned);
  }
}

TEST(HeadlessRun, ZeroSecondsRunsNoFrameAndBadLengthsAreRefused) {
  TempFolder data;
  RunResult r = RunDemo(data, "", 0);
  ASSERT_EQ(r.exitCode, 0);
  // The first scene is loaded even when no frame follows, so it is listed at 0 frames.
  EXPECT_EQ(r.summary["frames"], 0);
  EXPECT_EQ(r.summary["scenes"], (ordered_json{"Demo"}));
  // NaN makes every ordered comparison false, so a plain check for values below zero would let it
  // through. 1e12 seconds would be 6e13 frames, more than a 32-bit counter holds.
  for (double bad : {-1.0, std::nan(""), 1e12}) {
    EXPECT_EQ(RunDemo(data, "", bad).exitCode, lw::app::kExitUsage) << bad;
  }
}

}  // namespace

namespace {

// A ride started straight away: the summary's wallet is read from the store the run uses,
// and the ride has the ad service a start through the menu would have given it, so a
// revive video plays.
TEST(HeadlessRide, ARideStartedDirectlyReadsItsWalletAndHasTheAdService) {
  TempFolder data;
  {
    lw::Store store(std::make_unique<lw::SqliteStore>(data / lw::kStoreFileName));
    store.SetInt("TotalCurrency", 321);
  }
  std::ostringstream script;
  script << "key down W\nwait 3\n";
  // Forty rounds of one second each, steering one way and then the other with W held down, until
  // the ride comes to the revive offer that the script awaits next.
  for (int i = 0; i < 40; ++i)
    script << "key down A\nwait 0.5\nkey up A\nkey down D\nwait 0.5\nkey up D\n";
  lw::testkit::LogCapture log;
  RunOptions options;
  options.scene = "Level1";
  options.dataDir = data.path().string();
  options.scriptText = script.str() +
                       "key up W\nawait active ReviveWatch 60\nwait 0.2\n"
                       "press ReviveWatch\nwait 8\nquit\n";
  // The waits add up to about 3 + 40 + 60 + 0.2 + 8 = 111 seconds at the most, so the script
  // reaches its quit, or its await fails, before the run is cut off. The 8 seconds after the press
  // leave time for the video to play and the life to be given.
  options.seconds = 150;
  const RunResult r = RunHeadless(options);
  ASSERT_EQ(r.exitCode, 0) << r.error;
  EXPECT_EQ(r.summary["ride"]["wallet_before"], 321);
  EXPECT_FALSE(log.Contains("no store installed"));
  const auto& events = r.summary["events"];
  // Looks for each event by itself, so others may come in between and the order is not checked.
  for (const char* e : {"ReviveOptionOffer", "WatchVideoCallliferevive", "ReviveLifeGiven"}) {
    EXPECT_TRUE(std::find(events.begin(), events.end(), e) != events.end()) << e;
  }
  EXPECT_EQ(r.summary["log_errors"], 0);
}

}  // namespace
