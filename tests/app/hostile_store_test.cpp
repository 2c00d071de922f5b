// Saved state holding values the game never writes (NaN, infinities, the ends of the
// range, negative numbers, another kind, long texts) under every key the game reads: the
// program still starts, the menus still lead to a ride, the bike still steers, and the
// log stays a handful of lines. Each run is its own process, as a player's session is.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "framework/pref_keys.h"
#include "menus/first_run.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store.h"
#include "testkit/process.h"
#include "testkit/test_world.h"

namespace {

namespace K = PrefKeys;
using lw::testkit::TempFolder;
using nlohmann::json;

// Every integer, float and text key the game reads, and the per-item families.
const char* const kIntKeys[] = {
    K::TotalCurrency,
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
};
// Kept apart from the integer keys because Spoil picks the writer by the list a key stands in: a
// key moved to another list would be spoiled as the wrong kind.
const char* const kFloatKeys[] = {K::SteerSpeed, K::MusicVolume, K::FXVolume, K::EngineVolume};
const char* const kTextKeys[] = {K::Time, K::nextLevel, K::GamePlay};

// Builds 29 keys: 8 cars, 6 locations, 10 levels and 5 level videos. The ranges start differently:
// cars and locations at 0, levels at 1, level videos at 2.
std::vector<std::string> FamilyKeys() {
  std::vector<std::string> keys;
  for (int i = 0; i < 8; ++i) keys.push_back(K::Car(i));
  for (int i = 0; i < 6; ++i) keys.push_back(K::Location(i));
  for (int i = 1; i <= 10; ++i) keys.push_back(K::Level(i));
  for (int i = 2; i <= 6; ++i) keys.push_back(K::LevelVideo(i));
  return keys;
}

// A data folder whose store holds what a first start writes (on the phone screen), then
// whatever `spoil` writes over it.
void Prefill(const TempFolder& data, const std::function<void(lw::Store&)>& spoil) {
  // Local to this function, so the store is destroyed before a test starts the game on the same
  // folder.
  lw::Store store(std::make_unique<lw::SqliteStore>(data / lw::kStoreFileName));
  // WriteFirstRunDefaults takes no store, so the one to write to has to be installed before it is
  // called.
  lw::PlayerPrefs::Install(&store);
  WriteFirstRunDefaults();
  // Comes before `spoil`, so a case that spoils VrMode too has the last word.
  store.SetInt(K::VrMode, 0);
  spoil(store);
  // Takes the pointer back before `store` goes out of scope; otherwise PlayerPrefs would keep the
  // address of a destroyed object.
  lw::PlayerPrefs::Install(nullptr);
}

struct Outcome {
  int code = -1;
  json summary;
  std::vector<std::string> logLines;
};

// Runs the game as a child process on `data` and gathers its exit code, the JSON it prints and its
// log. The seed is fixed, so two runs with the same arguments and script can be compared value for
// value.
Outcome Leanway(const TempFolder& data, const std::string& args, const std::string& script = "") {
  std::string line = args + " --headless --seed 5 --data-dir '" + data.path().string() + "'";
  if (!script.empty()) {
    // The temporary stream closes at the end of this statement, so the whole script is on disk
    // before the child process reads it.
    std::ofstream(data / "run.txt") << script;
    line += " --script '" + (data / "run.txt").string() + "'";
  }
  const lw::testkit::ProcessOutcome o = lw::testkit::RunLeanway(line);
  Outcome run;
  run.code = o.code;
  // With exceptions off, output that is not JSON gives a discarded value instead of a throw.
  // Indexing such a value by key would throw, so the tests assert the exit code first.
  run.summary = json::parse(o.out, nullptr, false);
  // If the log cannot be opened the loop reads nothing and logLines stays empty.
  std::ifstream log(data / "leanway.log");
  for (std::string l; std::getline(log, l);) run.logLines.push_back(l);
  return run;
}

// Each line is cut to 300 characters, which keeps a failure message readable when the log quotes a
// very long value. A search in the result sees only those first 300.
std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l.substr(0, 300) + "\n";
  return all;
}

// Lane changes each way at speed: a bike that cannot steer rides another ride.
constexpr const char* kSteeringRide =
    "key down W\nwait 3\naxis Horizontal 1\nwait 0.5\naxis Horizontal 0\nwait 4\n"
    "axis Horizontal -1\nwait 0.5\naxis Horizontal 0\nwait 4\n";

// Rides once with untouched first-run values, then once per bad SteerSpeed with the same seed and
// script, and expects the same ride result. The script's waits add up to 12 (3 + 0.5 + 4 + 0.5 +
// 4), inside the 13 seconds given.
TEST(HostileStore, ABadSteeringSpeedRidesAsTheFirstRunValueDoes) {
  TempFolder fresh;
  Prefill(fresh, [](lw::Store&) {});
  const Outcome good = Leanway(fresh, "--scene Level1 --seconds 13", kSteeringRide);
  ASSERT_EQ(good.code, 0);
  // Without this, two runs that never rode would compare null with null and pass.
  ASSERT_TRUE(good.summary["ride"].is_object());

  struct Case {
    const char* name;
    std::function<void(lw::Store&)> spoil;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // 3.4e38 is still finite, just under the largest float, so a check for infinity alone lets it
  // through. "absent" deletes the value Prefill has just written.
  const std::vector<Case> cases = {
      {"NaN", [](lw::Store& s) { s.SetFloat(K::SteerSpeed, std::nanf("")); }},
      {"+inf", [inf](lw::Store& s) { s.SetFloat(K::SteerSpeed, inf); }},
      {"-inf", [inf](lw::Store& s) { s.SetFloat(K::SteerSpeed, -inf); }},
      {"3.4e38", [](lw::Store& s) { s.SetFloat(K::SteerSpeed, 3.4e38f); }},
      {"0", [](lw::Store& s) { s.SetFloat(K::SteerSpeed, 0); }},
      {"-14", [](lw::Store& s) { s.SetFloat(K::SteerSpeed, -14); }},
      {"a text", [](lw::Store& s) { s.SetString(K::SteerSpeed, "14"); }},
      {"absent", [](lw::Store& s) { s.DeleteKey(K::SteerSpeed); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so neither stored values nor log lines carry over from the case
    // before.
    TempFolder data;
    Prefill(data, c.spoil);
    const Outcome bad = Leanway(data, "--scene Level1 --seconds 13", kSteeringRide);
    ASSERT_EQ(bad.code, 0);
    EXPECT_EQ(bad.summary["ride"], good.summary["ride"]);
    // At most two lines more than the good run: if that logged 10, 12 pass and 13 fail.
    EXPECT_LT(bad.logLines.size(), good.logLines.size() + 3) << Joined(bad.logLines);
    EXPECT_NE(Joined(bad.logLines).find("SteerSpeed"), std::string::npos);
  }
}

// One way of spoiling every key at once: the value each kind of key gets.
struct Spoiled {
  const char* name;
  // Named after the kind the game expects of the key, not the kind written: AnotherKind stores a
  // text through asInt and an integer through asText.
  std::function<void(lw::Store&, const std::string&)> asInt, asFloat, asText;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// raw bytes.
void PrintTo(const Spoiled& s, std::ostream* os) { *os << s.name; }

// The name becomes part of the test's name, so it must be unique and hold only letters and digits,
// which is why the cases are spelled like PlusInfAndLargestInt.
std::string PrintName(const testing::TestParamInfo<Spoiled>& info) { return info.param.name; }

class EveryKeySpoiled : public testing::TestWithParam<Spoiled> {
 protected:
  // Makes 72 writes over the first-run values: 36 integer keys, 29 family keys, 4 floats and 3
  // texts.
  void Spoil(const TempFolder& data) {
    const Spoiled& p = GetParam();
    Prefill(data, [&](lw::Store& s) {
      for (const char* k : kIntKeys) p.asInt(s, k);
      for (const std::string& k : FamilyKeys()) p.asInt(s, k);
      for (const char* k : kFloatKeys) p.asFloat(s, k);
      for (const char* k : kTextKeys) p.asText(s, k);
    });
  }

  // What a run may leave in the log besides a clean run's lines: a line per bad read.
  static constexpr std::size_t kLogLines = 80;
};

TEST_P(EveryKeySpoiled, ARideStillRidesAndEnds) {
  TempFolder data;
  Spoil(data);
  const Outcome run = Leanway(data, "--scene Level1 --seconds 20 --autopilot");
  ASSERT_EQ(run.code, 0) << Joined(run.logLines);
  EXPECT_EQ(run.summary["scene"], "Level1");
  ASSERT_TRUE(run.summary["ride"].is_object());
  EXPECT_GT(run.summary["ride"]["distance"].get<double>(), 1000.0);
  // One line for each of the 72 spoiled keys still leaves room for 7 others, as 79 is the most
  // that passes.
  EXPECT_LT(run.logLines.size(), kLogLines) << Joined(run.logLines);
}

// Names no starting scene, unlike the ride test, so the script has to get from the menu to Level1
// through the buttons, with the stored choices spoiled.
TEST_P(EveryKeySpoiled, TheMenusStillLeadToARide) {
  TempFolder data;
  Spoil(data);
  const Outcome run = Leanway(data, "--seconds 60",
                              "await scene Menu 10\nawait active MainMenu_Panel\nwait 0.3\n"
                              "press? FirtTime_VRMode\npress Btn_Next\nwait 0.3\npress Bike_0\n"
                              "wait 1.5\npress Mode_0\nwait 0.3\npress ModeNext\nwait 0.3\n"
                              "press Location_0\nwait 0.5\npress ChoosePhone\npress VRPanelNext\n"
                              "await scene Level1 20\nkey down W\nwait 8\nquit\n");
  ASSERT_EQ(run.code, 0) << run.summary.dump() << Joined(run.logLines);
  EXPECT_EQ(run.summary["scene"], "Level1");
  ASSERT_TRUE(run.summary["ride"].is_object());
  EXPECT_GT(run.summary["ride"]["distance"].get<double>(), 300.0);
  EXPECT_LT(run.logLines.size(), kLogLines) << Joined(run.logLines);
}

void Int(lw::Store& s, const std::string& k, std::int32_t v) { s.SetInt(k, v); }
void Float(lw::Store& s, const std::string& k, float v) { s.SetFloat(k, v); }
void Text(lw::Store& s, const std::string& k, const std::string& v) { s.SetString(k, v); }
// The two ends of the range catch arithmetic on a stored value: adding 1 to the largest overflows,
// and so does negating the smallest.
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Six ways of spoiling times two tests makes 12 runs. The long text is 1 << 20 = 1048576
// characters, and the 20-digit level number does not fit even in 64 bits.
INSTANTIATE_TEST_SUITE_P(
    , EveryKeySpoiled,
    testing::Values(
        Spoiled{"NaN", [](lw::Store& s, const std::string& k) { Int(s, k, -1); },
                [](lw::Store& s, const std::string& k) { Float(s, k, std::nanf("")); },
                [](lw::Store& s, const std::string& k) { Text(s, k, "line one\nline two"); }},
        Spoiled{"PlusInfAndLargestInt",
                [](lw::Store& s, const std::string& k) { Int(s, k, kIntMax); },
                [](lw::Store& s, const std::string& k) { Float(s, k, kInf); },
                [](lw::Store& s, const std::string& k) { Text(s, k, std::string(1 << 20, 'x')); }},
        Spoiled{"MinusInfAndSmallestInt",
                [](lw::Store& s, const std::string& k) { Int(s, k, kIntMin); },
                [](lw::Store& s, const std::string& k) { Float(s, k, -kInf); },
                [](lw::Store& s, const std::string& k) { Text(s, k, "Level_-2147483648"); }},
        Spoiled{
            "Huge", [](lw::Store& s, const std::string& k) { Int(s, k, 1000000000); },
            [](lw::Store& s, const std::string& k) { Float(s, k, 3.4e38f); },
            [](lw::Store& s, const std::string& k) { Text(s, k, "Level_99999999999999999999"); }},
        Spoiled{"Negative", [](lw::Store& s, const std::string& k) { Int(s, k, -7); },
                [](lw::Store& s, const std::string& k) { Float(s, k, -14); },
                [](lw::Store& s, const std::string& k) { Text(s, k, "-1"); }},
        Spoiled{"AnotherKind", [](lw::Store& s, const std::string& k) { Text(s, k, "1"); },
                [](lw::Store& s, const std::string& k) { Text(s, k, "14"); },
                [](lw::Store& s, const std::string& k) { Int(s, k, 3); }}),
    PrintName);

}  // namespace
