// The ride's chase view, by the camera's own projection: the bike stands about a fifth of
// the screen high at every speed with the horizon in the upper third, the speed cue widens
// the view smoothly and within its cap, and VR keeps one field of view from its own seat.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "art/bike_visual.h"
#include "controls/mode_manager.h"
#include "platform/core/game_object.h"
#include "platform/render/scene_visuals.h"
#include "platform/window/screen.h"
#include "ride/bike_controller.h"
#include "ride_scene_fixture.h"
#include "scenes/ride_camera.h"

namespace {

using ridetest::RideScene;

struct Framing {
  float bikeHeight;  // share of the screen's height
  float bikeCentre;  // viewport y of the bike's middle (0 bottom, 1 top)
  float horizon;     // viewport y of the road's vanishing point
};

Framing FrameOf(const lw::Camera& camera, BikeController& bike, int style) {
  const glm::vec3 root = bike.transform()->position();
  const glm::vec3 ground = root - glm::vec3(0, bike.distanceFromRoad, 0);
  const glm::vec3 top = ground + glm::vec3(0, art::BikeSize(style).y, 0);
  const glm::vec3 low = camera.WorldToViewportPoint(ground);
  const glm::vec3 high = camera.WorldToViewportPoint(top);
  const glm::vec3 eye = camera.transform()->position();
  const glm::vec3 far = camera.WorldToViewportPoint(eye + glm::vec3(0, 0, 5000));
  return {high.y - low.y, (high.y + low.y) / 2, far.y};
}

TEST(RideCamera, TheBikeStandsAFifthOfTheScreenHighWithTheHorizonInTheUpperThirdAtAnySpeed) {
  RideScene ride("Level1", false);
  ASSERT_TRUE(ride.loaded());
  ride.world().Step(2);  // the spawn point places the bike
  BikeController* bike = ride.bike();
  ASSERT_NE(bike, nullptr);
  lw::Camera* camera = lw::Camera::main();
  ASSERT_NE(camera, nullptr);
  auto* binding = camera->GetComponentInParent<RideCameraBinding>();
  ASSERT_NE(binding, nullptr);
  lw::Screen::SetSize(1280, 720);

  float slowestFov = 1e9f, fastestFov = 0, lastFov = camera->fieldOfView, biggestStep = 0;
  float slowest = 1e9f, fastest = 0;
  for (int second = 1; second <= 12; ++second) {
    for (int f = 0; f < 60; ++f) {
      ride.world().Step();
      if (second > 2) biggestStep = std::max(biggestStep, std::abs(camera->fieldOfView - lastFov));
      lastFov = camera->fieldOfView;
    }
    SCOPED_TRACE("speed " + std::to_string(bike->currentSpeed));
    const Framing frame = FrameOf(*camera, *bike, 0);
    EXPECT_GT(frame.bikeHeight, 0.16f) << "not a speck down the road";
    EXPECT_LT(frame.bikeHeight, 0.26f) << "nor filling the screen";
    EXPECT_GT(frame.horizon, 0.6f) << "the horizon in the upper third";
    EXPECT_LT(frame.horizon, 0.8f) << "with sky above it";
    EXPECT_LT(frame.bikeCentre, 0.5f) << "the bike below the middle, the road ahead open";
    EXPECT_GT(frame.bikeCentre, 0.2f);
    EXPECT_LE(binding->widen(), binding->speedWiden + 1e-4f) << "capped";
    if (second >= 3 && bike->currentSpeed < slowest) {
      slowest = bike->currentSpeed;
      slowestFov = camera->fieldOfView;
    }
    if (bike->currentSpeed > fastest) {
      fastest = bike->currentSpeed;
      fastestFov = camera->fieldOfView;
    }
  }
  EXPECT_GT(fastest, 200) << "the ride reached speed";
  EXPECT_GT(fastestFov, slowestFov + 2) << "the view widens with speed";
  EXPECT_LT(biggestStep, 0.25f) << "smoothly";
}

TEST(RideCamera, TheSpeedCueIsNoneWhenSlowCappedWhenFastAndSafeOnABadRange) {
  RideCameraBinding cue;
  struct Case {
    float speed, widen;
  };
  for (const Case c : {Case{0, 0}, Case{80, 0}, Case{180, 3.5f}, Case{280, 7}, Case{900, 7}}) {
    EXPECT_NEAR(cue.WidenFor(c.speed), c.widen, 1e-4) << c.speed;
  }
  cue.speedWidenTop = cue.speedWidenFrom;  // a range of no width
  EXPECT_EQ(cue.WidenFor(300), 0);
  cue.speedWidenTop = 280;
  cue.speedWiden = 500;  // an absurd cue is held to a sane one
  EXPECT_LE(cue.WidenFor(300), 20);
}

TEST(RideCamera, VrEyesKeepOneFieldOfViewAtAnySpeed) {
  RideScene ride("Level1", true);
  ASSERT_TRUE(ride.loaded());
  ModeManager* mode = ModeManager::Instance();
  ASSERT_NE(mode, nullptr);
  lw::Camera* left = mode->camera1.get();
  lw::Camera* right = mode->camera2.get();
  ASSERT_TRUE(left && right);
  for (int second = 1; second <= 8; ++second) {
    ride.world().Step(60);
    EXPECT_EQ(left->fieldOfView, CameraRigTuning{}.vrFieldOfView);
    EXPECT_EQ(right->fieldOfView, left->fieldOfView);
  }
  EXPECT_GT(ride.bike()->currentSpeed, 150);
  // Its farther seat keeps the bike above the display low in each lens.
  const float behind = left->transform()->position().z - ride.bike()->transform()->position().z;
  EXPECT_NEAR(behind, CameraRigTuning{}.vrZOffset, 0.5);
  const glm::vec3 ground = ride.bike()->transform()->position() -
                           glm::vec3(0, ride.bike()->distanceFromRoad, 0);
  EXPECT_GT(left->WorldToViewportPoint(ground).y, 0.3f);
}

}  // namespace
