// The ride's chase view, by the camera's own projection: the bike stands about a fifth of
// the screen high at every speed with the horizon in the upper third, the speed cue widens
// the view smoothly and within its cap, VR keeps one field of view from its own seat, and a
// crash is seen: the bike falls, the view swings out to keep it and the doll in sight (not in
// VR) and the red flash fades.
#include "scenes/ride_camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "art/bike_visual.h"
#include "controls/mode_manager.h"
#include "platform/core/game_object.h"
#include "platform/render/scene_visuals.h"
#include "platform/window/screen.h"
#include "ride/bike_controller.h"
#include "ride/collision_controller.h"
#include "ride/game_play_manager.h"
#include "ride_scene_fixture.h"
#include "scenes/ride_crash.h"
#include "scenes/ride_labels.h"

namespace {

using ridetest::RideScene;

// Viewport values as the camera projects them, so the limits in the test hold for what is seen,
// not for distances in the world.
struct Framing {
  float bikeHeight;  // share of the screen's height
  float bikeCentre;  // viewport y of the bike's middle (0 bottom, 1 top)
  float horizon;     // viewport y of the road's vanishing point
};

// The bike's root floats distanceFromRoad above the road, so the ground point is found first and
// the model's height is added from there.
Framing FrameOf(const lw::Camera& camera, BikeController& bike, int style) {
  const glm::vec3 root = bike.transform()->position();
  const glm::vec3 ground = root - glm::vec3(0, bike.distanceFromRoad, 0);
  const glm::vec3 top = ground + glm::vec3(0, art::BikeSize(style).y, 0);
  const glm::vec3 low = camera.WorldToViewportPoint(ground);
  const glm::vec3 high = camera.WorldToViewportPoint(top);
  const glm::vec3 eye = camera.transform()->position();
  // Any point straight ahead of the eye along z projects to the vanishing point of lines along z,
  // so 5000 only has to lie in front of the camera.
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

  // The minimums start huge and the maximums at 0, so the first sample taken replaces them.
  float slowestFov = 1e9f, fastestFov = 0, lastFov = camera->fieldOfView, biggestStep = 0;
  float slowest = 1e9f, fastest = 0;
  for (int second = 1; second <= 12; ++second) {
    for (int f = 0; f < 60; ++f) {
      ride.world().Step();
      // The first two seconds are left out while the view settles. lastFov is still updated in
      // them, so the first step measured is between neighbouring frames.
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
    // Framing is sampled once a second. The slowest sample skips the same two seconds, so its
    // field of view is a settled one.
    if (second >= 3 && bike->currentSpeed < slowest) {
      slowest = bike->currentSpeed;
      slowestFov = camera->fieldOfView;
    }
    if (bike->currentSpeed > fastest) {
      fastest = bike->currentSpeed;
      fastestFov = camera->fieldOfView;
    }
  }
  // Without real speed the widening check below would have little to measure.
  EXPECT_GT(fastest, 200) << "the ride reached speed";
  EXPECT_GT(fastestFov, slowestFov + 2) << "the view widens with speed";
  // Per frame: a cue of 7 applied at once would fail, and at this rate the full widening takes
  // more than 28 frames.
  EXPECT_LT(biggestStep, 0.25f) << "smoothly";
}

TEST(RideCamera, TheSpeedCueIsNoneWhenSlowCappedWhenFastAndSafeOnABadRange) {
  // WidenFor needs only the cue's own fields, so no scene or camera is built.
  RideCameraBinding cue;
  struct Case {
    float speed, widen;
  };
  // Nothing up to 80, the full 7 from 280 on, and half of it at 180, midway between.
  for (const Case c : {Case{0, 0}, Case{80, 0}, Case{180, 3.5f}, Case{280, 7}, Case{900, 7}}) {
    EXPECT_NEAR(cue.WidenFor(c.speed), c.widen, 1e-4) << c.speed;
  }
  // Dividing by this range would divide by zero; the answer has to be no widening, even for a
  // speed above it.
  cue.speedWidenTop = cue.speedWidenFrom;  // a range of no width
  EXPECT_EQ(cue.WidenFor(300), 0);
  // The range is restored so that the next check fails only on the size of the cue.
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
    // Exact equality, since in VR not even a small part of the speed cue may reach the eyes.
    EXPECT_EQ(left->fieldOfView, CameraRigTuning{}.vrFieldOfView);
    EXPECT_EQ(right->fieldOfView, left->fieldOfView);
  }
  // Far past 80, where the cue begins, so the steady field of view above was tested at speeds that
  // would have widened it.
  EXPECT_GT(ride.bike()->currentSpeed, 150);
  // Its farther seat keeps the bike above the display low in each lens.
  const float behind = left->transform()->position().z - ride.bike()->transform()->position().z;
  EXPECT_NEAR(behind, CameraRigTuning{}.vrZOffset, 0.5);
  const glm::vec3 ground =
      ride.bike()->transform()->position() - glm::vec3(0, ride.bike()->distanceFromRoad, 0);
  EXPECT_GT(left->WorldToViewportPoint(ground).y, 0.3f);
}

}  // namespace

namespace {

// The depth test is needed because a point behind the camera can still project to x and y inside
// the screen. A margin of 0.05 accepts 0.05 to 0.95 on each axis.
bool InView(const lw::Camera& camera, const glm::vec3& world, float margin) {
  const glm::vec3 v = camera.WorldToViewportPoint(world);
  return v.z > camera.nearClipPlane && v.x > margin && v.x < 1 - margin && v.y > margin &&
         v.y < 1 - margin;
}

TEST(RideCamera, TheCrashViewKeepsTheFallenBikeAndTheDollInSightUntilTheRespawn) {
  RideScene ride("Level2", false);
  ASSERT_TRUE(ride.loaded());
  ride.world().StepSeconds(5);
  BikeController* bike = ride.bike();
  ASSERT_NE(bike, nullptr);
  auto* crash = bike->GetComponent<CollisionController>();
  auto* visual = bike->GetComponent<RiderCrashVisual>();
  lw::Camera* camera = lw::Camera::main();
  auto* view = camera->GetComponentInParent<CrashCamera>();
  ASSERT_TRUE(crash && visual && view && visual->bikeVisual);
  lw::Screen::SetSize(1280, 720);
  // Taken before the crash, to measure later how far the camera has swung away.
  const glm::vec3 rideEye = camera->transform()->position();
  GamePlayManager* run = GamePlayManager::Instance();
  ASSERT_TRUE(run && run->healthImage);
  crash->Dead();
  float tipped = 0, flash = 0, faint = 1;
  // 169 frames are about 2.8 seconds at 60 a second, all of them before the respawn; the 1.5
  // seconds stepped after the loop carry the run past it.
  for (int frame = 1; frame < 170; ++frame) {
    ride.world().Step();
    ASSERT_TRUE(visual->down());
    SCOPED_TRACE("frame " + std::to_string(frame));
    const glm::vec3 at = visual->bikeVisual->position();
    EXPECT_TRUE(InView(*camera, at, 0.05f)) << "the bike";
    // An assert, as the next line dereferences the doll.
    ASSERT_NE(visual->doll(), nullptr);
    EXPECT_TRUE(InView(*camera, visual->doll()->transform()->position(), 0.05f)) << "the doll";
    // The bike's own up direction in the world. Its y is the cosine of the tilt: 1 upright, 0.5 at
    // 60 degrees, 0 flat on its side.
    const glm::vec3 up = visual->bikeVisual->rotation() * glm::vec3(0, 1, 0);
    // Rounding can push y just past 1, where acos gives NaN, hence the clamp. The largest tilt is
    // kept, so the bike may settle at any time during the fall.
    tipped = std::max(tipped, glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f))));
    const float alpha = run->healthImage->GetComponent<CrashFlash>()->alpha();
    // The flash must peak within the first nine frames, and its faintest value is taken only after
    // two seconds, so a flash that comes late or stays on fails.
    if (frame < 10) flash = std::max(flash, alpha);
    if (frame > 120) faint = std::min(faint, alpha);
  }
  EXPECT_GT(tipped, 60) << "the bike lies on its side";
  EXPECT_GT(flash, 0.4f) << "a red flash";
  EXPECT_LT(faint, 0.15f) << "that fades, so the fall shows through";
  EXPECT_GT(view->weight(), 0.99f) << "swung out";
  EXPECT_GT(glm::distance(camera->transform()->position(), rideEye), 3) << "a view of its own";
  ride.world().StepSeconds(1.5);
  EXPECT_FALSE(visual->down()) << "respawned";
  EXPECT_EQ(view->weight(), 0) << "back at rest";
  // The identity rotation, w first. Compared exactly, so the fall must be undone in full, not
  // nearly.
  EXPECT_EQ(visual->bikeVisual->localRotation(), glm::quat(1, 0, 0, 0)) << "the bike stands again";
}

}  // namespace

namespace {

TEST(RideCamera, InVrTheCrashViewStaysWhereTheHeadIs) {
  RideScene ride("Level1", true);
  ASSERT_TRUE(ride.loaded());
  ride.world().StepSeconds(3);
  auto* crash = ride.bike()->GetComponent<CollisionController>();
  lw::Camera* camera = lw::Camera::main();
  auto* view = camera->GetComponentInParent<CrashCamera>();
  ASSERT_TRUE(crash && view);
  const glm::vec3 eye = camera->transform()->position();
  crash->Dead();
  // Two seconds in, the flat view of the other crash test is still showing the fall, so this
  // samples the middle of a crash.
  ride.world().StepSeconds(2);
  EXPECT_EQ(view->weight(), 0);
  // Weight 0 alone would not catch a camera carried on by the bike, so the eye's position is
  // checked too.
  EXPECT_LT(glm::distance(camera->transform()->position(), eye), 0.1f);
}

}  // namespace

namespace {

// A VR label sits where the lens shows its point: mapping back through the lens formula
// gives the eye image's point again.
TEST(RideCamera, VrLabelsSitWhereTheLensShowsTheirPoint) {
  struct Case {
    glm::vec2 uv;
    float k, kcube, aspect;
  };
  // The centre point, which must stay put, points off centre on screens narrower and wider than
  // high, and a lens with no distortion, which must leave the point unchanged.
  for (const Case c :
       {Case{{0.5f, 0.5f}, 0.55f, 0.55f, 0.89f}, Case{{0.7f, 0.35f}, 0.55f, 0.55f, 0.89f},
        Case{{0.2f, 0.8f}, 0.3f, 0.1f, 1.5f}, Case{{0.9f, 0.5f}, 0, 0, 1}}) {
    const glm::vec2 centre{0.5f, 0.5f};
    const glm::vec2 s = FloatingLabel::ThroughLens(c.uv, centre, c.k, c.kcube, c.aspect);
    // Scales the shorter side to 1 so that the radius counts the same in both directions: aspect
    // 1.5 gives (1.5, 1), and 0.89 gives about (1, 1.12).
    const glm::vec2 unit = c.aspect >= 1 ? glm::vec2(c.aspect, 1) : glm::vec2(1, 1 / c.aspect);
    const glm::vec2 d = (s - centre) * unit;
    const float r = glm::length(d);
    // The forward lens formula, which ThroughLens has to invert. At r = 0.2 with both factors 0.55
    // it stretches by 1 + 0.04 * 0.66 = 1.0264.
    const glm::vec2 back = centre + d * (1 + r * r * (c.k + c.kcube * r)) / unit;
    EXPECT_NEAR(back.x, c.uv.x, 1e-3) << c.uv.x << "," << c.uv.y;
    EXPECT_NEAR(back.y, c.uv.y, 1e-3);
    // The stretch is never below 1 for these factors, so the label lies no farther out than its
    // point. The two are equal at the centre or without distortion, and the slack covers rounding
    // there.
    EXPECT_LE(glm::length(s - centre), glm::length(c.uv - centre) + 1e-6f) << "drawn inward";
  }
}

}  // namespace
