// The camera rig: the follow keeps its distance behind the rider (and drifts on once
// finished), the lean rolls the holder by the steering and pulls it back, the shake
// follows speed only with vibration on, the mode manager splits the view in VR mode, the
// lens correction shares one material, and the weather follows the rig in Level1 and
// Level3 only.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "controls/camera_follow.h"
#include "controls/camera_lean.h"
#include "controls/camera_shake.h"
#include "controls/input_system.h"
#include "controls/mode_manager.h"
#include "controls/mouse_orbit.h"
#include "controls/new_lens_correction.h"
#include "controls/smooth_follow.h"
#include "controls/snow_follow.h"
#include "framework/pref_keys.h"
#include "platform/core/game_object.h"
#include "platform/render/null_renderer.h"
#include "platform/render/scene_visuals.h"
#include "ride/bike_controller.h"
#include "testkit/test_world.h"

namespace {

// A bike whose speed and steering a test sets (no body, no labels).
class HeldBike : public BikeController {
 protected:
  // Empty overrides replace the controller's own frame hooks, so the currentSpeed and steerInput a
  // test writes hold from one step to the next.
  void Start() override {}
  void Update() override {}
  void FixedUpdate() override {}
};

// Reads the roll off where the holder's up axis ends up. This holds only while the holder is
// neither pitched nor yawed, as in the tests that call it; the yawed rig further down compares
// quaternions instead.
float RollOf(const lw::Transform* t) {
  // Signed roll about the holder's forward axis, degrees.
  const glm::vec3 up = t->rotation() * glm::vec3(0, 1, 0);
  // A positive roll about +z carries up towards -x, hence the minus: turned by +90 degrees, up is
  // (-1, 0, 0) and atan2(1, 0) gives 90.
  return glm::degrees(std::atan2(-up.x, up.y));
}

// GoogleTest constructs the fixture anew for each test, so every test starts with its own world.
// Tests that loop over cases build a further local world per case for the same reason.
class RigTest : public ::testing::Test {
 protected:
  lw::Engine& engine() { return world.engine(); }
  lw::testkit::TestWorld world;
};

// Two phases on one rig: first z is tied to the rider, then isFinished cuts the tie and the rig
// moves at its own pace. The rider stands still in the second phase, so any advance comes from the
// drift.
TEST_F(RigTest, FollowKeepsItsDistanceBehindTheRiderThenDriftsOnWhenFinished) {
  engine().BeginBuild();
  lw::GameObject* player = engine().CreateGameObject("Bike");
  player->tag = "Player";
  player->transform()->SetPosition({3, 0.4f, 100});
  lw::GameObject* rig = engine().CreateGameObject("Rig");
  rig->transform()->SetPosition({0, 2, 0});
  auto* follow = rig->AddComponent<CameraFollow>();
  engine().EndBuild();

  world.Step();  // the rider is looked up at the end of the first frame
  EXPECT_TRUE(follow->started);
  EXPECT_EQ(follow->target.get(), player->transform());
  // The jump of 150 units is far more than one frame of easing would cover, so the exact match
  // after a single step shows that z is set directly, at 250 - 14 = 236.
  player->transform()->SetPosition({5, 0.4f, 250});
  world.Step();
  EXPECT_EQ(rig->transform()->position(), glm::vec3(0, 2, 236)) << "x and y stay, z follows";

  follow->isFinished = true;
  // Sixty frames of 1/60 s make one second. The tolerance takes up the rounding of sixty small
  // additions.
  world.Step(60);
  EXPECT_NEAR(rig->transform()->position().z, 236 + 14, 0.05) << "14 units a second on";
}

// With no rider in the scene the lookup still completes: started turns true while target stays
// null, and the frames after it must cope with that null and leave the position exactly as built.
TEST_F(RigTest, FollowWithoutARiderStaysPut) {
  engine().BeginBuild();
  lw::GameObject* rig = engine().CreateGameObject("Rig");
  rig->transform()->SetPosition({0, 2, 7});
  auto* follow = rig->AddComponent<CameraFollow>();
  engine().EndBuild();
  world.Step(3);
  EXPECT_TRUE(follow->started);
  EXPECT_FALSE(follow->target);
  EXPECT_EQ(rig->transform()->position(), glm::vec3(0, 2, 7));
}

// One row of the lean table: what the bike is given and what one frame must do to the holder.
// stepDegrees is the size of the roll before easing back, so the measured angle is slightly
// smaller.
struct LeanCase {
  float steer, speed;
  float rollSign;  // of the holder after one frame, 0: untouched
  float stepDegrees;
};

TEST_F(RigTest, LeanRollsByTheSteeringAndEasesBackTowardTheParent) {
  // Roll step: leanValue * |accel| - speed/74 while that leaves more than 0.1, else 0.1.
  const LeanCase cases[] = {
      {1, 0, -1, 0.3f}, {-1, 0, 1, 0.3f}, {1, 7.4f, -1, 0.2f}, {-1, 100, 1, 0.1f}, {0, 0, 0, 0},
  };
  // With a steering of 1 and leanValue 0.3 the rows work out as follows: at speed 7.4 the step is
  // 0.3 - 7.4/74 = 0.2; at speed 100 the subtraction falls below zero, so the floor of 0.1
  // applies. Steering 0 skips the step altogether, floor included.
  for (const LeanCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "steer " << c.steer << " speed " << c.speed);
    lw::testkit::TestWorld w;  // no rider input: not tilt steering
    auto& e = w.engine();
    e.BeginBuild();
    lw::GameObject* bikeGo = e.CreateGameObject("Bike");
    auto* bike = bikeGo->AddComponent<HeldBike>();
    lw::GameObject* rig = e.CreateGameObject("Rig", bikeGo->transform());
    lw::GameObject* holder = e.CreateGameObject("Holder", rig->transform());
    auto* lean = rig->AddComponent<CameraLean>();
    lean->target = holder->transform();
    e.EndBuild();
    // This step lets the lean find its bike. Steering is set only afterwards, so exactly one frame
    // of roll lies between here and the measurement.
    w.Step();
    EXPECT_EQ(lean->racer.get(), bike);
    EXPECT_FALSE(lean->isAccel);
    bike->steerInput = c.steer;
    bike->currentSpeed = c.speed;
    w.Step();
    const float roll = RollOf(holder->transform());
    // After the step, one frame of easing back (3/60 of the way) is applied.
    EXPECT_NEAR(roll, c.rollSign * c.stepDegrees * (1 - 3.0f / 60), 1e-3);
    bike->steerInput = 0;
    // Each frame keeps 57/60 = 0.95 of the roll, so after 240 frames about 0.000005 of it is left,
    // well inside the tolerance.
    w.Step(240);
    EXPECT_NEAR(RollOf(holder->transform()), 0, 1e-3) << "back to the parent's orientation";
  }
}

// The tilt gives the size of the step and the steering its direction: 0.3 * |-0.5| = 0.15 degrees,
// positive because steerInput is -1, and 0.1425 after one frame of easing. accelInput itself keeps
// the sign of the tilt.
TEST_F(RigTest, LeanWithTiltSteeringScalesTheStepByTheTilt) {
  auto& e = engine();
  e.BeginBuild();
  e.CreateGameObject("Input")->AddComponent<InputSystem>();  // tilt is the default mode
  lw::GameObject* bikeGo = e.CreateGameObject("Bike");
  auto* bike = bikeGo->AddComponent<HeldBike>();
  lw::GameObject* holder = e.CreateGameObject("Holder", bikeGo->transform());
  auto* lean = bikeGo->AddComponent<CameraLean>();
  lean->target = holder->transform();
  e.EndBuild();
  // Set before the first step, so the lean reads this tilt from its first frame on.
  world.input().SetAcceleration(-0.5f, 0, 0);
  world.Step();
  ASSERT_TRUE(lean->isAccel);
  bike->steerInput = -1;
  world.Step();
  EXPECT_FLOAT_EQ(lean->accelInput, -0.5f);
  EXPECT_NEAR(RollOf(holder->transform()), 0.15f * (1 - 3.0f / 60), 1e-3);
}

// The lean has to read the steering mode each frame. A mode cached at start-up would pass the
// first assertion and fail the ones after the switch.
TEST_F(RigTest, LeanFollowsASteeringModeChangedDuringTheRide) {
  auto& e = engine();
  e.BeginBuild();
  auto* input = e.CreateGameObject("Input")->AddComponent<InputSystem>();  // tilt at first
  lw::GameObject* bikeGo = e.CreateGameObject("Bike");
  auto* bike = bikeGo->AddComponent<HeldBike>();
  lw::GameObject* holder = e.CreateGameObject("Holder", bikeGo->transform());
  auto* lean = bikeGo->AddComponent<CameraLean>();
  lean->target = holder->transform();
  e.EndBuild();
  world.input().SetAcceleration(0, 0, 0);  // the phone held level
  world.Step();
  ASSERT_TRUE(lean->isAccel);
  // Switched to buttons (as the pause panel does): the level phone must not stop the roll.
  input->steerMode = SteerMode::Buttons;
  bike->steerInput = -1;
  world.Step();
  EXPECT_FALSE(lean->isAccel);
  EXPECT_FLOAT_EQ(lean->accelInput, 1);
  // With accelInput at 1 the step is 0.3 degrees, or 0.285 after easing. Had the level phone still
  // counted, the step would be no more than the 0.1 floor, so the 0.2 limit tells the two apart.
  EXPECT_GT(RollOf(holder->transform()), 0.2f);
  // And back to tilt: the tilt counts again.
  input->steerMode = SteerMode::Accelerometer;
  world.input().SetAcceleration(-0.5f, 0, 0);
  world.Step();
  EXPECT_TRUE(lean->isAccel);
  EXPECT_FLOAT_EQ(lean->accelInput, -0.5f);
}

// The rig is yawed by 30 degrees so that the parent's orientation and the world's differ. With an
// unrotated parent, easing back to the wrong one of the two would go unnoticed.
TEST_F(RigTest, LeanReturnsToTheParentsOrientationNotTheWorlds) {
  auto& e = engine();
  e.BeginBuild();
  lw::GameObject* bikeGo = e.CreateGameObject("Bike");
  auto* bike = bikeGo->AddComponent<HeldBike>();
  lw::GameObject* rig = e.CreateGameObject("Rig", bikeGo->transform());
  rig->transform()->SetEulerAngles({0, 30, 0});
  lw::GameObject* holder = e.CreateGameObject("Holder", rig->transform());
  auto* lean = rig->AddComponent<CameraLean>();
  lean->target = holder->transform();
  e.EndBuild();
  world.Step();
  bike->steerInput = 1;
  world.Step(20);
  // The dot product of two unit quaternions is the cosine of half the angle between them, and abs
  // is needed because q and -q are the same rotation. The limit of 1 - 1e-6 corresponds to about
  // 0.16 degrees; twenty frames of steering build up several degrees.
  EXPECT_LT(std::abs(glm::dot(holder->transform()->rotation(), rig->transform()->rotation())),
            1 - 1e-6f)
      << "rolled while steering";
  bike->steerInput = 0;
  world.Step(240);
  // A holder eased to the world's axes would still be 30 degrees off, which gives cos(15) = 0.966
  // and fails.
  EXPECT_GT(std::abs(glm::dot(holder->transform()->rotation(), rig->transform()->rotation())),
            1 - 1e-6f)
      << "back to the parent's yaw, not to the world's axes";
}

// One row of the shake table. vibrate is the raw stored preference, not a yes or no.
struct ShakeCase {
  int vibrate;
  float speed;
  bool moves;
};

// Both conditions are needed: vibration on and a moving bike. The row with Vibrate 1 matters most:
// of the values tried only 3 counts as on, so a plain test for non-zero would be wrong.
TEST_F(RigTest, ShakeFollowsSpeedOnlyWithVibrationOn) {
  for (const ShakeCase& c : {ShakeCase{3, 280, true}, ShakeCase{3, 0, false},
                             ShakeCase{0, 280, false}, ShakeCase{1, 280, false}}) {
    SCOPED_TRACE(testing::Message() << "Vibrate " << c.vibrate << " speed " << c.speed);
    lw::testkit::TestWorld w;
    // Stored before the scene is built, so the component finds the preference whichever of its
    // start-up hooks reads it.
    w.store().SetInt(PrefKeys::Vibrate, c.vibrate);
    auto& e = w.engine();
    e.BeginBuild();
    lw::GameObject* bikeGo = e.CreateGameObject("Bike");
    bikeGo->tag = "Player";
    auto* bike = bikeGo->AddComponent<HeldBike>();
    bike->currentSpeed = c.speed;
    lw::GameObject* cam = e.CreateGameObject("Camera");
    cam->transform()->SetLocalPosition({1, 2, 3});
    auto* shake = cam->AddComponent<CameraShake>();
    e.EndBuild();
    EXPECT_EQ(shake->shakeDuration, 100000);
    EXPECT_FLOAT_EQ(shake->decreaseFactor, 0.1f);
    w.Step(2);
    EXPECT_EQ(shake->racer.get(), bike);
    float farthest = 0;
    // The farthest of thirty frames is kept, since the offset in one frame may be tiny. For the
    // resting rows it works the other way round: a single displaced frame is enough to fail.
    for (int i = 0; i < 30; ++i) {
      w.Step();
      farthest =
          std::max(farthest, glm::length(cam->transform()->localPosition() - glm::vec3(1, 2, 3)));
    }
    // The radius grows with speed: 280 / 1400000 = 0.0002 units, and 0 at a standstill.
    const float radius = c.speed / 1400000.0f;
    if (c.moves) {
      EXPECT_GT(farthest, 0);
      EXPECT_LE(farthest, radius * 1.0001f);
      EXPECT_FLOAT_EQ(shake->shakeAmount, radius);
    } else {
      // Exact, not near: without a shake the local position must be the very one the scene gave
      // it.
      EXPECT_EQ(farthest, 0);
    }
  }
}

// The camera must return to the position it was built with, not stop at its last shaken offset,
// and further frames must not move it again.
TEST_F(RigTest, ShakeRestsAtItsOriginalPositionOnceItsTimeRunsOut) {
  world.store().SetInt(PrefKeys::Vibrate, PrefKeys::kOn);
  engine().BeginBuild();
  lw::GameObject* bikeGo = engine().CreateGameObject("Bike");
  bikeGo->tag = "Player";
  bikeGo->AddComponent<HeldBike>()->currentSpeed = 280;
  lw::GameObject* cam = engine().CreateGameObject("Camera");
  cam->transform()->SetLocalPosition({1, 2, 3});
  auto* shake = cam->AddComponent<CameraShake>();
  engine().EndBuild();
  world.Step(3);
  EXPECT_NE(cam->transform()->localPosition(), glm::vec3(1, 2, 3));
  shake->shakeDuration = 0.001f;  // less than one frame at the slowed-down rate
  world.Step();                   // the last shaken frame
  // A frame takes 0.1 / 60, about 0.0017, off the duration, more than the 0.001 that was left. The
  // time therefore ran out in the step before, and this one finds none left and puts the camera
  // back.
  world.Step();
  EXPECT_EQ(shake->shakeDuration, 0);
  EXPECT_EQ(cam->transform()->localPosition(), glm::vec3(1, 2, 3));
  world.Step(10);
  EXPECT_EQ(cam->transform()->localPosition(), glm::vec3(1, 2, 3)) << "and stays there";
}

// Records what each blit was given (the values too: a material may be gone by the time
// the test looks).
class RecordingRenderer : public lw::NullRenderer {
 public:
  // Calls the base first so that NullRenderer still does its own work. A null material means a
  // plain copy and is recorded with -1 for both values, which keeps the three lists the same
  // length: index i is the same blit in each.
  void Blit(const lw::RenderTexture& s, const lw::RenderTexture& d,
            const lw::Material* material) override {
    NullRenderer::Blit(s, d, material);
    materials.push_back(material);
    k.push_back(material ? material->GetFloat("_k") : -1);
    kcube.push_back(material ? material->GetFloat("_kcube") : -1);
  }
  // Forgets the recorded blits only; the statistics kept by the base class are left as they are.
  void Clear() {
    materials.clear();
    k.clear();
    kcube.clear();
  }
  // For comparing addresses only. An entry may outlive its material, so read the strengths from k
  // and kcube, not through these pointers.
  std::vector<const lw::Material*> materials;
  std::vector<float> k, kcube;
};

// Adds a renderer that records and a rig with two eyes, both under one pivot. Each test calls
// Build with the stored VR mode and then steps the world to see what ModeManager made of it.
class SplitViewTest : public RigTest {
 protected:
  void SetUp() override {
    // The shared material is a static and outlives a test. Left in place, one rebuilt with
    // strength 0.3 would carry over into a test that expects 0.55.
    NewLensCorrection::LensCorrectionMaterial.reset();
    lw::Renderer::Install(&renderer);
    engine().AddSystem(&renderer);
  }
  // The installed renderer is a member of this fixture, so the global pointer to it is cleared
  // here, before the member is destroyed.
  void TearDown() override { lw::Renderer::Install(nullptr); }

  // Sets the scene up as for a phone: one active eye and both lens corrections off. Whatever a VR
  // test finds switched on was therefore switched on by ModeManager. The preference is stored
  // first, so it is there when the components start.
  void Build(int vrMode) {
    world.store().SetInt(PrefKeys::VrMode, vrMode);
    engine().BeginBuild();
    lw::GameObject* rig = engine().CreateGameObject("Rig");
    pivot = engine().CreateGameObject("Pivot", rig->transform());
    auto eye = [&](const char* name) {
      lw::GameObject* go = engine().CreateGameObject(name, pivot->transform());
      auto* camera = go->AddComponent<lw::Camera>();
      go->AddComponent<NewLensCorrection>()->SetEnabled(false);
      return camera;
    };
    left = eye("Left");
    right = eye("Right");
    right->gameObject()->SetActive(false);
    mode = rig->AddComponent<ModeManager>();
    mode->cameraPivot = pivot;
    mode->camera1 = left;
    mode->camera2 = right;
    engine().EndBuild();
  }

  RecordingRenderer renderer;
  lw::GameObject* pivot = nullptr;
  lw::Camera* left = nullptr;
  lw::Camera* right = nullptr;
  ModeManager* mode = nullptr;
};

TEST_F(SplitViewTest, PhoneModeKeepsOneFullScreenCameraWithoutLensCorrection) {
  Build(0);
  world.Step();
  EXPECT_EQ(ModeManager::Instance(), mode);
  EXPECT_EQ(left->rect.width, 1);
  EXPECT_FALSE(right->gameObject()->activeSelf());
  EXPECT_FALSE(left->GetComponent<NewLensCorrection>()->enabled());
  EXPECT_EQ(pivot->transform()->localPosition(), glm::vec3(0));
  // Lens correction is the source of blits here, so an empty list shows that neither eye ran it.
  EXPECT_TRUE(renderer.materials.empty());
  EXPECT_EQ(renderer.stats().cameras, 1);
}

TEST_F(SplitViewTest, VrModeDrawsTwoHalvesEachThroughOneSharedLensMaterial) {
  Build(1);
  world.Step();
  EXPECT_EQ(left->rect.x, 0);
  EXPECT_EQ(left->rect.width, 0.5f);
  EXPECT_EQ(right->rect.x, 0.5f);
  EXPECT_EQ(right->rect.width, 0.5f);
  EXPECT_TRUE(right->gameObject()->activeInHierarchy());
  // glm::vec3 with one argument fills all three components, so the pivot moves by -0.04 on x, y
  // and z alike.
  EXPECT_EQ(pivot->transform()->localPosition(), glm::vec3(-0.04f));
  EXPECT_EQ(renderer.stats().cameras, 2);
  ASSERT_EQ(renderer.materials.size(), 2u);
  // Drops the first frame, so the addresses compared below come only from frames in which the
  // material already existed.
  renderer.Clear();
  world.Step(3);
  // Three frames with two eyes each give six blits.
  ASSERT_EQ(renderer.materials.size(), 6u);
  const lw::Material* shared = NewLensCorrection::LensCorrectionMaterial.get();
  ASSERT_NE(shared, nullptr);
  for (const lw::Material* m : renderer.materials) {
    EXPECT_EQ(m, shared) << "one material while both eyes carry the same strengths";
  }
  EXPECT_EQ(shared->shader().name(), "LensCorrection");
  EXPECT_FLOAT_EQ(shared->GetFloat("_k"), 0.55f);
  EXPECT_FLOAT_EQ(shared->GetFloat("_kcube"), 0.55f);
}

// Both eyes get the same new strength, so they go on agreeing about one material. strengthX feeds
// _k alone, so _kcube keeps its 0.55. The left eye blits first, which is why index 0 is the one
// that turns into a plain copy.
TEST_F(SplitViewTest, ChangingOneEyesStrengthRebuildsTheSharedMaterialAndNoDistortionCopies) {
  Build(1);
  world.Step();
  auto* lens = left->GetComponent<NewLensCorrection>();
  auto* other = right->GetComponent<NewLensCorrection>();
  lens->strengthX = 0.3f;
  other->strengthX = 0.3f;
  renderer.Clear();
  world.Step();
  ASSERT_EQ(renderer.k.size(), 2u);
  EXPECT_FLOAT_EQ(renderer.k[0], 0.3f);
  EXPECT_FLOAT_EQ(renderer.k[1], 0.3f);
  EXPECT_FLOAT_EQ(renderer.kcube[1], 0.55f);
  lens->useDistortion = false;
  renderer.Clear();
  world.Step();
  ASSERT_EQ(renderer.materials.size(), 2u);
  EXPECT_EQ(renderer.materials[0], nullptr) << "a plain copy";
  EXPECT_NE(renderer.materials[1], nullptr);
}

// Here the eyes disagree: the right one still has strengthX 0.55. It must draw with the material
// as it finds it; if it rebuilt it from its own field, the two eyes would undo each other's work
// and _k would not stay at 0.3.
TEST_F(SplitViewTest, OneEyesNewStrengthReachesBothEyesThroughOneRebuiltMaterial) {
  Build(1);
  world.Step();
  left->GetComponent<NewLensCorrection>()->strengthX = 0.3f;
  world.Step();  // the changed eye rebuilds the shared material on its next image
  renderer.Clear();
  world.Step(3);
  ASSERT_EQ(renderer.materials.size(), 6u);
  for (std::size_t i = 0; i < renderer.materials.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(renderer.materials[i], NewLensCorrection::LensCorrectionMaterial.get());
    EXPECT_FLOAT_EQ(renderer.k[i], 0.3f) << "the unchanged eye draws with it too";
    EXPECT_FLOAT_EQ(renderer.kcube[i], 0.55f);
  }
}

// The scene's name alone decides whether the weather follows and which of the rig's two reference
// points it takes. Both points exist in every case, so a wrong choice shows up by name and by z.
TEST_F(RigTest, WeatherFollowsTheRigInLevel1AndLevel3Only) {
  struct Case {
    const char* scene;
    bool follows;
    const char* ref;
  };
  for (const Case& c : {Case{"Level1", true, "RainRef"}, Case{"Level2", false, ""},
                        Case{"Level3", true, "SnowRef"}, Case{"Level4", false, ""}}) {
    SCOPED_TRACE(c.scene);
    const std::string scene = c.scene;
    // The scene has a single empty build step: loading it only sets the current scene's name, and
    // the objects are made below.
    lw::testkit::TestWorld w({{scene, [] { return std::vector<lw::SceneStep>{[] {}}; }}});
    ASSERT_TRUE(w.Load(scene));
    auto& e = w.engine();
    e.BeginBuild();
    lw::GameObject* rig = e.CreateGameObject("Rig");
    lw::GameObject* rain = e.CreateGameObject("RainRef", rig->transform());
    lw::GameObject* snow = e.CreateGameObject("SnowRef", rig->transform());
    rain->transform()->SetLocalPosition({0, 0, 40});
    snow->transform()->SetLocalPosition({0, 0, 30});
    auto* mode = rig->AddComponent<ModeManager>();
    mode->rainRefPos = rain;
    mode->snowRefPos = snow;
    e.EndBuild();
    // A second build, so that ModeManager and its two reference points are already set up when
    // SnowFollow starts and looks for them.
    e.BeginBuild();
    lw::GameObject* weather = e.CreateGameObject("Weather", rig->transform());
    weather->transform()->SetPosition({1, 12, 5});
    auto* follow = weather->AddComponent<SnowFollow>();
    e.EndBuild();
    EXPECT_EQ(weather->transform()->parent(), nullptr) << "leaves its parent";
    // Moves the rig after the weather has left it. Had it remained a child, it would now be at (5,
    // 12, 505), so the checks on x and y also prove the detachment. In Level1 the weather goes to
    // z 500 + 40 = 540, in Level3 to 530.
    rig->transform()->SetPosition({4, 0, 500});
    w.Step();
    const glm::vec3 p = weather->transform()->position();
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 12);
    if (c.follows) {
      EXPECT_EQ(follow->targetGo->gameObject()->name, c.ref);
      EXPECT_EQ(p.z, follow->targetGo->position().z);
    } else {
      EXPECT_FALSE(follow->targetGo);
      EXPECT_EQ(p.z, 5) << "stays where it is";
    }
  }
}

// A yaw of 90 degrees faces +x, so ten units behind x = 10 is x = 0, and the height is 1 + 5 = 6.
// Ten seconds of frames let both dampings settle, so this tests the resting place and not the way
// there.
TEST_F(RigTest, SmoothFollowStandsBehindAndAboveTheTargetAndLooksAtIt) {
  engine().BeginBuild();
  lw::GameObject* target = engine().CreateGameObject("Target");
  target->transform()->SetPosition({10, 1, 50});
  target->transform()->SetEulerAngles({0, 90, 0});
  lw::GameObject* cam = engine().CreateGameObject("Chase");
  auto* chase = cam->AddComponent<SmoothFollow>();
  chase->target = target->transform();
  chase->rotationDamping = 3;
  chase->heightDamping = 2;
  engine().EndBuild();
  world.Step(600);
  const glm::vec3 p = cam->transform()->position();
  EXPECT_NEAR(p.x, 0, 0.01) << "distance 10 behind along the target's yaw (+x)";
  EXPECT_NEAR(p.z, 50, 0.01);
  EXPECT_NEAR(p.y, 6, 0.01) << "height 5 above";
  const glm::vec3 toTarget = glm::normalize(target->transform()->position() - p);
  EXPECT_GT(glm::dot(cam->transform()->forward(), toTarget), 0.999f);
}

// Yaws 10 and 350 are 20 degrees apart through north but 340 apart as plain numbers. Interpolating
// the numbers would give 180 and put the camera in front of the target, at z 110 instead of 90.
TEST_F(RigTest, SmoothFollowTurnsTheShorterWayRound) {
  engine().BeginBuild();
  lw::GameObject* target = engine().CreateGameObject("Target");
  target->transform()->SetPosition({0, 0, 100});
  target->transform()->SetEulerAngles({0, 350, 0});
  lw::GameObject* cam = engine().CreateGameObject("Chase");
  cam->transform()->SetEulerAngles({0, 10, 0});
  auto* chase = cam->AddComponent<SmoothFollow>();
  chase->target = target->transform();
  chase->rotationDamping = 30;  // half of the way in a frame of 1/60 s
  engine().EndBuild();
  world.Step();
  // Yaw 10 -> 0 (through north), not 10 -> 180: the camera stands behind, not ahead.
  EXPECT_NEAR(cam->transform()->position().x, 0, 1e-3);
  EXPECT_NEAR(cam->transform()->position().z, 90, 1e-3);
  world.Step();  // 0 -> 355
  // The camera stands at the target minus ten units along its own yaw. At 355 degrees that is x =
  // 0.87 and z = 90.04.
  EXPECT_NEAR(cam->transform()->position().x, -10 * std::sin(glm::radians(355.0f)), 1e-3);
  EXPECT_NEAR(cam->transform()->position().z, 100 - 10 * std::cos(glm::radians(355.0f)), 1e-3);
}

// Follows x and y, the yaw and pitch in degrees, through a chain of steps in which each expected
// value builds on the last. The automatic turn adds 5 per frame; a drag adds axis * 250 * 0.02,
// which is also 5 for an axis of 1.
TEST_F(RigTest, OrbitTurnsByItselfAndOnlyDragsWhenAllowed) {
  engine().BeginBuild();
  lw::GameObject* target = engine().CreateGameObject("Target");
  target->transform()->SetPosition({0, 0, 0});
  lw::GameObject* cam = engine().CreateGameObject("Orbit");
  cam->transform()->SetEulerAngles({10, 30, 0});
  auto* orbit = cam->AddComponent<MouseOrbit>();
  orbit->target = target->transform();
  engine().EndBuild();
  // Both angles are taken from the camera's own rotation while the scene is built, before any
  // step, so the orbit begins where the camera was placed.
  EXPECT_NEAR(orbit->x, 30, 1e-3);
  EXPECT_NEAR(orbit->y, 10, 1e-3);
  world.input().SetAxis("Mouse X", 1);
  world.Step(4);
  EXPECT_NEAR(orbit->x, 30 + 4 * 5, 1e-3) << "canDrag false: the mouse is ignored";
  EXPECT_NEAR(glm::length(cam->transform()->position()), 10, 1e-3);
  orbit->SetCanDrag(true);
  world.Step();
  EXPECT_NEAR(orbit->x, 50 + 250 * 0.02f + 5, 1e-3) << "drag and the automatic turn";
  // The mouse axis is still 1 here, so an x that stays at 60 shows that switching AutoRotate off
  // stops the drag as well.
  orbit->AutoRotate = false;
  world.Step();
  EXPECT_NEAR(orbit->x, 60, 1e-3) << "AutoRotate off with canDrag on: neither";
  orbit->y = 400;
  orbit->AutoRotate = true;
  world.Step();
  EXPECT_EQ(orbit->y, 40) << "wrapped by 360, inside the limits";
  // Too small a turn for the wrap by 360 to apply, so the lower limit catches it and the result is
  // -20.
  orbit->y = -100;
  world.Step();
  EXPECT_EQ(orbit->y, -20);
}

TEST_F(RigTest, OrbitOnAPhoneDragsWithExactlyOneFingerAndOnlyWhenAllowed) {
  MouseOrbit::useTouch = true;  // a phone
  engine().BeginBuild();
  lw::GameObject* target = engine().CreateGameObject("Target");
  lw::GameObject* cam = engine().CreateGameObject("Orbit");
  cam->transform()->SetEulerAngles({10, 30, 0});
  auto* orbit = cam->AddComponent<MouseOrbit>();
  orbit->target = target->transform();
  engine().EndBuild();
  world.input().SetAxis("Mouse X", 1);  // a phone reads no mouse
  const int finger = world.input().TouchDown(100, 100);
  world.Step();
  // A drag is measured between frames, so the finger goes down in one step and moves in the next.
  world.input().TouchMove(finger, 110, 104);
  world.Step();
  EXPECT_NEAR(orbit->x, 30 + 2 * 5, 1e-3) << "canDrag false: the finger is ignored";
  EXPECT_NEAR(orbit->y, 10, 1e-3);

  orbit->SetCanDrag(true);
  world.input().TouchMove(finger, 120, 108);
  world.Step();
  // Only the ten pixels since the last frame count, giving 50 degrees plus the automatic 5, so x
  // becomes 95. The move made while dragging was forbidden is not added later. Moving up by four
  // pixels lowers y by 9.6, to 0.4.
  EXPECT_NEAR(orbit->x, 40 + 10 * 250 * 0.02f + 5, 1e-3);
  EXPECT_NEAR(orbit->y, 10 - 4 * 120 * 0.02f, 1e-3);

  // The second finger gets a frame of its own before either moves. Both of these steps add the
  // automatic 5, so x reaches 105, while y, which has no automatic turn, stays put.
  const int second = world.input().TouchDown(300, 300);
  world.Step();
  world.input().TouchMove(finger, 130, 112);
  world.input().TouchMove(second, 310, 310);
  world.Step();
  EXPECT_NEAR(orbit->x, 95 + 2 * 5, 1e-3) << "two fingers: no drag";
  EXPECT_NEAR(orbit->y, 0.4f, 1e-3);
}

// The angle advances regardless, 3 * 5 = 15, but with no target there is no centre to place the
// camera around, so its position must not be touched.
TEST_F(RigTest, OrbitWithoutATargetStillTurnsButStaysWhereItIs) {
  engine().BeginBuild();
  lw::GameObject* cam = engine().CreateGameObject("Orbit");
  cam->transform()->SetPosition({1, 2, 3});
  auto* orbit = cam->AddComponent<MouseOrbit>();
  engine().EndBuild();
  world.Step(3);
  EXPECT_NEAR(orbit->x, 15, 1e-3);
  EXPECT_EQ(cam->transform()->position(), glm::vec3(1, 2, 3));
}

}  // namespace
