// Steering must matter, on every ride scene and game mode: a rider who only holds the
// throttle crashes within a minute, one-button riders (a steer held, one line held) earn
// far less than the autopilot, which threads between lanes and scores close passes. And
// a respawn is fair: no traffic piles onto the stopped spawn points while the rider is
// down, none waits close behind or beside the respawn point. Real scenes, headless, in
// this process; every ride starts as a fresh program run would.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <tuple>

#include "app/autopilot.h"
#include "platform/core/game_object.h"
#include "platform/input/key_code.h"
#include "ride/bike_controller.h"
#include "ride/collision_controller.h"
#include "ride/game_play_manager.h"
#include "ride_scene_fixture.h"

namespace {

using lw::app::Autopilot;
using ridetest::RideScene;
using ridetest::RideSetup;

constexpr const char* kLevels[] = {"Level1", "Level2", "Level3", "Level4"};

struct Rider {
  const char* name;
  Autopilot::Style style = Autopilot::Style::Weaves;
  float value = 0;  // holdSteer or holdLine
};

struct Figures {
  double firstCrash = -1;  // seconds of game time from the scene's start; -1: none
  int crashes = 0;
  int closePasses = 0;
  int score = 0;  // the runs' coins, summed over retries
};

bool Down() {
  const CollisionController* crash = CollisionController::Static.get();
  return crash && crash->isDown();
}

Figures Ride(const std::string& scene, int mode, std::uint64_t seed, const Rider& rider,
             double seconds, bool untilFirstCrash) {
  RideSetup setup;
  setup.gameMode = mode;
  setup.seed = seed;
  RideScene ride(scene, setup);
  EXPECT_TRUE(ride.loaded());
  Autopilot& bot = ride.autopilot();
  bot.style = rider.style;
  bot.holdSteer = rider.value;
  bot.holdLine = rider.value;
  Figures f;
  int lastScore = 0;
  bool wasDown = false;
  const int frames = static_cast<int>(seconds * 60);
  for (int frame = 1; frame <= frames; ++frame) {
    ride.world().Step();
    const bool down = Down();
    if (down && !wasDown) {
      f.crashes++;
      if (f.firstCrash < 0) f.firstCrash = frame / 60.0;
      if (untilFirstCrash) break;
    }
    wasDown = down;
    const int score = GamePlayManager::CurrentScore;
    if (score < lastScore) lastScore = 0;  // a retry started a new run
    f.closePasses += (score - lastScore) / 100;
    f.score += score - lastScore;
    lastScore = score;
  }
  return f;
}

// The table of levels x game modes x seeds, one test per level and mode.
class EveryLevelAndMode : public ::testing::TestWithParam<std::tuple<const char*, int>> {};

TEST_P(EveryLevelAndMode, HoldingTheThrottleWithoutSteeringCrashesWithinAMinute) {
  // One lane runs on the start and respawn line x = 0.
  const auto [scene, mode] = GetParam();
  for (std::uint64_t seed = 1; seed <= 10; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const Figures f = Ride(scene, mode, seed, {"straight", Autopilot::Style::Straight}, 60, true);
    EXPECT_GT(f.firstCrash, 0) << "no crash in 60 s";
  }
}

INSTANTIATE_TEST_SUITE_P(RideStrategies, EveryLevelAndMode,
                         ::testing::Combine(::testing::ValuesIn(kLevels),
                                            ::testing::Values(0, 1, 2, 3)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)) + "Mode" +
                                  std::to_string(std::get<1>(info.param));
                         });

class EveryLevel : public ::testing::TestWithParam<const char*> {};

TEST_P(EveryLevel, ThreadingBetweenLanesPaysAndOneButtonRidingDoesNot) {
  const std::string scene = GetParam();
  const int mode = scene == "Level2" || scene == "Level4" ? 1 : 0;  // one-way and two-way
  constexpr double kSeconds = 40;
  const Figures bot = Ride(scene, mode, 3, {"autopilot"}, kSeconds, false);
  EXPECT_GE(bot.closePasses, 30) << "threading between lanes scores close passes";
  EXPECT_LE(bot.crashes, 1) << "the autopilot rides well";
  const Rider lazy[] = {{"straight", Autopilot::Style::Straight},
                        {"steer held right", Autopilot::Style::HoldsSteer, 1},
                        {"steer held left", Autopilot::Style::HoldsSteer, -1},
                        {"between two lanes", Autopilot::Style::HoldsLine, 2},
                        {"along the right shoulder", Autopilot::Style::HoldsLine, 10}};
  for (const Rider& r : lazy) {
    SCOPED_TRACE(r.name);
    const Figures f = Ride(scene, mode, 3, r, kSeconds, false);
    EXPECT_GE(f.crashes, 1) << "no line across the road stays clear";
    EXPECT_LT(f.score * 2, bot.score) << "earns " << f.score << ", the autopilot " << bot.score;
  }
}

INSTANTIATE_TEST_SUITE_P(RideStrategies, EveryLevel, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return std::string(info.param); });

void PressCrashKey(lw::testkit::TestWorld& world) {
  world.input().SetKey(lw::KeyCode::F, true);
  world.Step();
  world.input().SetKey(lw::KeyCode::F, false);
}

// Ride at speed through thick traffic, crash, wait out the crash, respawn: nothing may be
// spawned while the rider is down, and the respawned rider, holding the throttle from a
// standstill, is not run into from behind or beside.
void CheckRespawns(int mode) {
  for (std::uint64_t seed = 1; seed <= 2; ++seed) {
    SCOPED_TRACE("mode " + std::to_string(mode) + " seed " + std::to_string(seed));
    RideSetup setup;
    setup.gameMode = mode;
    setup.seed = seed;
    RideScene ride("Level1", setup);
    lw::testkit::TestWorld& world = ride.world();
    world.StepUntil(Down, 25 * 60);  // at full speed, in thick traffic
    if (!Down()) PressCrashKey(world);
    ASSERT_TRUE(Down());

    std::set<lw::GameObject*> before;
    for (lw::GameObject* car : lw::GameObject::FindGameObjectsWithTag("Traffic Car")) {
      before.insert(car);
    }
    ride.autopilot().style = Autopilot::Style::Straight;  // from the respawn on
    std::set<lw::GameObject*> spawnedWhileDown;
    while (Down()) {
      world.Step();
      for (lw::GameObject* car : lw::GameObject::FindGameObjectsWithTag("Traffic Car")) {
        if (!before.count(car)) spawnedWhileDown.insert(car);
      }
    }
    EXPECT_EQ(spawnedWhileDown.size(), 0u) << "vehicles dropped onto the stopped spawn points";

    // Respawned in the last frame, whose end removed the cleared vehicles.
    const glm::vec3 at = ride.bike()->transform()->position();
    EXPECT_FLOAT_EQ(at.x, 0);
    for (lw::GameObject* car : lw::GameObject::FindGameObjectsWithTag("Traffic Car")) {
      const glm::vec3 p = car->transform()->position();
      const bool close = p.z > at.z - 150 && p.z < at.z + 10 && std::abs(p.x) < 4;
      EXPECT_FALSE(close) << car->name << " at " << p.x << ", " << p.z - at.z << " from the bike";
    }
    int crashes = 0;
    for (int frame = 0; frame < 3 * 60; ++frame) {
      world.Step();
      if (Down()) {
        ++crashes;
        break;
      }
    }
    EXPECT_EQ(crashes, 0) << "run into within 3 s of the respawn";
  }
}

TEST(RideRespawn, OneWayTrafficLeavesTheRespawnPointClear) { CheckRespawns(0); }
TEST(RideRespawn, TwoWayTrafficLeavesTheRespawnPointClear) { CheckRespawns(1); }

}  // namespace
