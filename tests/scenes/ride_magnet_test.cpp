// The magnet in a real ride at speed: every coin it pulls reaches the bike and is
// collected, and none is left hanging between the camera and the rider.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/scene_visuals.h"
#include "ride/bike_controller.h"
#include "ride_scene_fixture.h"
#include "road/coins_movment.h"

namespace {

using ridetest::RideScene;

constexpr int kFrames = 60 * 12;
constexpr int kLongFlight = 60;  // frames: a pulled coin must be in by then

bool InFlight(const CoinsMovment* coin) {
  // Pulled coins leave their home place on the segment; collected ones go inactive.
  return coin->gameObject()->activeInHierarchy() &&
         glm::distance(coin->transform()->localPosition(), coin->tempPos) > 0.01f;
}

TEST(RideMagnet, PulledCoinsReachTheBikeAtSpeedAndNoneStayBeforeTheCamera) {
  RideScene ride("Level1", false);
  ASSERT_TRUE(ride.loaded());
  lw::testkit::TestWorld& world = ride.world();
  ASSERT_TRUE(
      world.StepUntil([&] { return ride.bike() && ride.bike()->currentSpeed > 150; }, 60 * 20))
      << "the autopilot never got up to speed";
  BikeController* bike = ride.bike();
  // On for the rest of the ride, as a magnet pickup turns it on.
  bike->magnetGo->SetActive(true);
  BikeController::magnetBool = true;

  struct Flight {
    lw::Ref<CoinsMovment> coin;
    int frames = 0;
  };
  std::map<const CoinsMovment*, Flight> flying;
  std::map<const CoinsMovment*, int> beforeCameraRun;  // frames in a row there
  int pulled = 0, collected = 0, longFlights = 0, mostBeforeCamera = 0, longestStay = 0;
  float fastest = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    world.Step();
    fastest = std::max(fastest, bike->currentSpeed);
    // Flights that ended: collected (inactive) or sent back home with their segment.
    for (auto it = flying.begin(); it != flying.end();) {
      const CoinsMovment* coin = it->second.coin.get();
      if (coin && InFlight(coin)) {
        if (++it->second.frames == kLongFlight) ++longFlights;
        ++it;
        continue;
      }
      if (coin && !coin->gameObject()->activeInHierarchy()) ++collected;
      it = flying.erase(it);
    }
    const glm::vec3 at = bike->transform()->position();
    const glm::vec3 lens = lw::Camera::main()->transform()->position();
    int beforeCamera = 0;
    for (CoinsMovment* coin : lw::FindObjectsOfType<CoinsMovment>()) {
      if (InFlight(coin) && flying.emplace(coin, Flight{coin}).second) ++pulled;
      const glm::vec3 p = coin->transform()->position();
      // Behind the rider's pickup box, in the lens's view: passing there is fine, staying
      // is what piled up.
      const bool there = p.z > lens.z && p.z < at.z - 1.5f && std::abs(p.x - at.x) < 6;
      int& run = beforeCameraRun[coin];
      run = there ? run + 1 : 0;
      longestStay = std::max(longestStay, run);
      beforeCamera += there ? 1 : 0;
    }
    mostBeforeCamera = std::max(mostBeforeCamera, beforeCamera);
  }
  std::printf(
      "top speed %.0f: %d coins pulled, %d collected, %d flew over 1 s, at most %d "
      "between the camera and the rider, the longest for %d frames\n",
      fastest, pulled, collected, longFlights, mostBeforeCamera, longestStay);
  EXPECT_GT(pulled, 20) << "the ride hardly met any coins";
  EXPECT_EQ(longFlights, 0) << "pulled coins that never arrive";
  EXPECT_GE(collected, pulled - static_cast<int>(flying.size()));
  // The autopilot threads between lanes, beside the coin rows (which lie in the lanes), so
  // some coins are pulled in from beside and just behind the rider: 3 at once, 6 frames.
  EXPECT_LE(mostBeforeCamera, 3) << "coins pile up before the camera";
  EXPECT_LE(longestStay, 8) << "a coin hangs between the camera and the rider";
}

}  // namespace
