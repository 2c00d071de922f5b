// The ambient behaviours: spinning and moving props (also through a pause when told to),
// sine-driven movement, rotation and scale, blinking texts, alternating lights, random
// materials and tints, the timed switches and the rain sound's conditions.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "framework/blinking_text.h"
#include "framework/light_flasher.h"
#include "framework/material_changers.h"
#include "framework/object_rotate.h"
#include "framework/pref_keys.h"
#include "framework/rain_sound_play.h"
#include "framework/timed_switches.h"
#include "framework/trignometric_motion.h"
#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/scene_visuals.h"
#include "platform/ui/ui_elements.h"
#include "testkit/test_world.h"

namespace {

// Builds small worlds of props, steps them at 60 frames a second and compares the transforms,
// texts, lights, materials and sounds with values worked out by hand. Objects are created between
// BeginBuild and EndBuild; the behaviours then act while Step or StepSeconds runs frames, so each
// check follows the steps it depends on. Cases that need a scene name or the time since a level
// loaded first load an Empty scene, whose single step adds nothing. Others use the bare world of
// the AmbientTest fixture.
lw::SceneDef Empty(const std::string& name) {
  return {name, [] { return std::vector<lw::SceneStep>{[] {}}; }};
}

// googletest constructs the fixture anew for each TEST_F, so props left in the world by one test
// do not reach the next.
class AmbientTest : public ::testing::Test {
 protected:
  // Closes the build before it returns, so fields the caller sets arrive after EndBuild but before
  // the first Step. A test that needs a field in place when the build closes has to write out the
  // build itself, as the later ones do.
  template <class T>
  T* Make(const std::string& name = "Prop", lw::GameObject** out = nullptr) {
    auto& e = world.engine();
    e.BeginBuild();
    lw::GameObject* go = e.CreateGameObject(name);
    T* t = go->AddComponent<T>();
    e.EndBuild();
    if (out) *out = go;
    return t;
  }
  lw::testkit::TestWorld world;
};

TEST_F(AmbientTest, RotatingPropsTurnByFrameTimeAndRealTimeOnesKeepGoingWhilePaused) {
  lw::GameObject* spinner = nullptr;
  Make<ObjectRotate>("Spinner", &spinner)->speedVector = {0, 90, 0};
  lw::GameObject* realGo = nullptr;
  auto* real = Make<AutoMoveAndRotate>("Real", &realGo);
  real->moveUnitsPerSecond.value = {0, 0, 6};
  real->ignoreTimescale = true;
  lw::GameObject* gameGo = nullptr;
  auto* game = Make<AutoMoveAndRotate>("Game", &gameGo);
  game->moveUnitsPerSecond.value = {0, 0, 6};
  game->rotateDegreesPerSecond.value = {0, 0, 30};
  // Sixty frames make one second. The spinner turns 1.5 degrees a frame, so its 0.5 tolerance
  // allows no missed frame; the movers go 0.1 units a frame, so 0.15 forgives one.
  world.Step(60);
  EXPECT_NEAR(spinner->transform()->eulerAngles().y, 90, 0.5);
  EXPECT_NEAR(realGo->transform()->position().z, 6, 0.15);
  EXPECT_NEAR(gameGo->transform()->position().z, 6, 0.15);
  EXPECT_NEAR(gameGo->transform()->eulerAngles().z, 30, 0.6);

  // The scale is set through a static call, not on the world, so it goes back to 1 before the
  // checks. The real-time prop gains another 6 units, from 6 to 12, while the other two keep their
  // values.
  lw::Time::SetTimeScale(0);
  world.Step(60);
  lw::Time::SetTimeScale(1);
  EXPECT_NEAR(realGo->transform()->position().z, 12, 0.2) << "real time runs on";
  EXPECT_NEAR(gameGo->transform()->position().z, 6, 0.15) << "game time stood still";
  EXPECT_NEAR(spinner->transform()->eulerAngles().y, 90, 0.5);
}

TEST(AmbientSine, MovementRotationAndScaleFollowTheSceneTimesSine) {
  lw::testkit::TestWorld world({Empty("Park")});
  ASSERT_TRUE(world.Load("Park"));
  auto& e = world.engine();
  e.BeginBuild();
  lw::GameObject* bob = e.CreateGameObject("Bob");
  bob->transform()->SetPosition({1, 2, 3});
  auto* move = bob->AddComponent<TrignometricMovement>();
  move->movementMode = MovementMode::Vertical;
  move->Distance = {5, 2, 7};
  // Each axis follows start + Distance * sin(time * Frequency), so y here is 2 + 2 * sin(3t). X
  // and z get distances too, so that a movement leaking into them would show.
  move->Frequency = {1, 3, 1};
  lw::GameObject* pulse = e.CreateGameObject("Pulse");
  pulse->transform()->SetLocalScale({2, 2, 2});
  auto* scale = pulse->AddComponent<TrignometricScale>();
  scale->Speed = {0.5f, 0, 0};
  scale->Frequency = {2, 0, 0};
  lw::GameObject* turn = e.CreateGameObject("Turn");
  auto* rot = turn->AddComponent<TrignometricRotation>();
  rot->Speed = {0, 0, 4};
  rot->Frequency = {0, 0, 1};
  e.EndBuild();
  world.Step(30);
  // Another behaviour moving the object sideways does not stick in Vertical mode.
  bob->transform()->SetPosition({9, 9, 9});
  world.Step();
  // Read after the step, so it is the time the last frame used. One frame's difference could shift
  // y by about 0.1 (2 * 3 / 60), far beyond the 1e-4 tolerance.
  const float t = static_cast<float>(lw::Time::timeSinceLevelLoad());
  // Exact equality holds because Vertical mode writes back the starting x and z, 1 and 3, over the
  // 9s set before the step.
  EXPECT_EQ(bob->transform()->position().x, 1);
  EXPECT_EQ(bob->transform()->position().z, 3);
  EXPECT_NEAR(bob->transform()->position().y, 2 + 2 * std::sin(t * 3), 1e-4);
  EXPECT_NEAR(pulse->transform()->localScale().x, 2 + 0.5f * std::sin(t * 2), 1e-4);
  EXPECT_EQ(pulse->transform()->localScale().y, 2);
  EXPECT_NEAR(rot->Rotation.z, 4 * std::sin(t), 1e-4) << "turned by this much this frame";

  struct Case {
    MovementMode mode;
    bool x, y;
  };
  // The mode is switched on the running component, so it must be read every frame. The start stays
  // {1, 2, 3}: Horizontal gives x = 1 + 5 * sin(t) and puts y back to 2.
  for (const Case& c :
       {Case{MovementMode::Horizontal, true, false}, Case{MovementMode::Diagonal, true, true}}) {
    move->movementMode = c.mode;
    world.Step();
    const float now = static_cast<float>(lw::Time::timeSinceLevelLoad());
    const glm::vec3 p = bob->transform()->position();
    EXPECT_NEAR(p.x, c.x ? 1 + 5 * std::sin(now) : 1, 1e-4);
    EXPECT_NEAR(p.y, c.y ? 2 + 2 * std::sin(now * 3) : 2, 1e-4);
    EXPECT_EQ(p.z, 3) << "z is never moved";
  }
}

// The sine props start from their world placement (here under a moved, turned parent),
// and the rotation one turns by its starting angles again every frame.
TEST(AmbientSine, PropsStartFromTheirWorldPlacementAndTheRotationKeepsTurning) {
  lw::testkit::TestWorld world({Empty("Park")});
  ASSERT_TRUE(world.Load("Park"));
  auto& e = world.engine();
  e.BeginBuild();
  lw::GameObject* stand = e.CreateGameObject("Stand");
  stand->transform()->SetPosition({10, 0, 0});
  stand->transform()->SetEulerAngles({0, 30, 0});
  lw::GameObject* bob = e.CreateGameObject("Bob", stand->transform());
  // The offset lies along the axis the parent is turned about, so the 30 degrees do not shift it:
  // the world position is {10, 2, 0}. A start taken from the local position would give x = 0.
  bob->transform()->SetLocalPosition({0, 2, 0});
  auto* move = bob->AddComponent<TrignometricMovement>();
  move->movementMode = MovementMode::Vertical;
  move->Distance = {0, 1, 0};
  move->Frequency = {0, 2, 0};
  auto* turn = bob->AddComponent<TrignometricRotation>();  // Speed 0: only the start angles
  e.EndBuild();
  world.Step();
  EXPECT_NEAR(move->StartPosition.x, 10, 1e-4);
  EXPECT_NEAR(move->StartPosition.y, 2, 1e-4);
  EXPECT_NEAR(turn->startingRotation.y, 30, 1e-3) << "the world angles, not the local ones";

  // With Speed 0 the sine adds nothing, so each frame turns by the starting 30 degrees alone.
  // Adding 360 before fmod handles the wrap: from 350 to 20 gives -330 + 360 = 30.
  for (int frame = 0; frame < 3; ++frame) {
    const float before = bob->transform()->eulerAngles().y;
    world.Step();
    EXPECT_NEAR(std::fmod(bob->transform()->eulerAngles().y - before + 360.0f, 360.0f), 30, 1e-2)
        << "frame " << frame;
    EXPECT_NEAR(bob->transform()->position().x, 10, 1e-4) << "frame " << frame;
  }
}

TEST_F(AmbientTest, BlinkingTextStartsHiddenAndShowsAtTheNextTurnOfTheSine) {
  auto& e = world.engine();
  e.BeginBuild();
  lw::GameObject* go = e.CreateGameObject("Label");
  auto* text = go->AddComponent<lw::Text>();
  auto* blink = go->AddComponent<blinkingText>();
  blink->targettext = {text};
  e.EndBuild();
  world.Step();
  // The counter grows by three times the frame time, so taking off one frame's growth gives back
  // its random start, a multiple of 25.
  const float start = blink->timeCounter - lw::Time::deltaTime() * 3;
  EXPECT_TRUE(std::fmod(start, 25.0f) == 0 && start >= 75 && start <= 175) << start;
  // 75 radians is about 0.4 short of 12 full turns and 175 about 0.9 short of 28, so every
  // possible start lies just before a zero crossing. At 3 radians a second the sine turns positive
  // within some 19 frames, well below the limit of 300.
  EXPECT_FALSE(text->enabled()) << "sin of 75..175 radians is negative";
  // Step until the sine turns positive, then it shows.
  ASSERT_TRUE(world.StepUntil([&] { return std::sin(blink->timeCounter) > 0; }, 300));
  EXPECT_TRUE(text->enabled());
}

TEST_F(AmbientTest, LightsTakeTurnsAndAGarageSceneRemovesTheFlasher) {
  auto& e = world.engine();
  e.BeginBuild();
  lw::GameObject* go = e.CreateGameObject("Flasher");
  auto* l1 = e.CreateGameObject("L1", go->transform())->AddComponent<lw::Light>();
  auto* l2 = e.CreateGameObject("L2", go->transform())->AddComponent<lw::Light>();
  // Half intensity is neither of the values the flasher sets, so a light it has not touched yet
  // can be told from one it switched.
  l1->intensity = l2->intensity = 0.5f;
  auto* flash = go->AddComponent<LightFlasher>();
  flash->t1 = 0.5f;
  flash->t2 = 1.0f;
  flash->l1 = l1;
  flash->l2 = l2;
  e.EndBuild();
  // The waits of t1 and t2 alternate, so the changes fall at 0.5, 1.5 and 2.0 seconds. The checks
  // are at 0.4, 0.6, 1.6 and 2.1, each about 0.1 away from a change.
  world.StepSeconds(0.4);
  EXPECT_EQ(l1->intensity, 0.5f) << "the first wait";
  world.StepSeconds(0.2);
  EXPECT_EQ(l1->intensity, 1);
  EXPECT_EQ(l2->intensity, 0);
  world.StepSeconds(1.0);
  EXPECT_EQ(l1->intensity, 0);
  EXPECT_EQ(l2->intensity, 1);
  world.StepSeconds(0.5);
  EXPECT_EQ(l1->intensity, 1);

  lw::testkit::TestWorld garage({Empty("Garage")});
  ASSERT_TRUE(garage.Load("Garage"));
  garage.engine().BeginBuild();
  lw::GameObject* there = garage.engine().CreateGameObject("Flasher");
  auto* light =
      garage.engine().CreateGameObject("L", there->transform())->AddComponent<lw::Light>();
  light->intensity = 0.5f;
  auto* f = there->AddComponent<LightFlasher>();
  f->l1 = light;
  garage.engine().EndBuild();
  // The Ref reads as empty once the object is destroyed; the raw pointer could not be tested after
  // that.
  lw::Ref<lw::GameObject> kept = there;
  garage.Step(120);
  EXPECT_FALSE(kept) << "removed before any light changed";
}

TEST_F(AmbientTest, MaterialsAreChosenAtRandomAndTheLastColourIsNeverPicked) {
  auto red = std::make_shared<lw::Material>(lw::Shader::Find("Copy"));
  red->SetColor("_Color", {1, 0, 0, 1});
  auto blue = std::make_shared<lw::Material>(lw::Shader::Find("Copy"));
  blue->SetColor("_Color", {0, 0, 1, 1});
  int reds = 0;
  for (int i = 0; i < 40; ++i) {
    auto& e = world.engine();
    e.BeginBuild();
    lw::GameObject* go = e.CreateGameObject("Prop");
    auto* mesh = go->AddComponent<lw::MeshRenderer>();
    auto* pick = go->AddComponent<MaterialRandomChanger>();
    pick->materials = {red, blue};
    e.EndBuild();
    world.Step();
    ASSERT_TRUE(pick->chosen());
    EXPECT_EQ(mesh->color, pick->chosen()->GetColor("_Color"));
    reds += pick->chosen() == red;
  }
  // An even pick gives 20 reds on average with a standard deviation of about 3.2, so these bounds
  // lie over four deviations out and a chance failure is very rare.
  EXPECT_GT(reds, 5);
  EXPECT_LT(reds, 35);

  struct Case {
    std::vector<glm::vec4> colours;
    glm::vec4 want;
  };
  const glm::vec4 a{1, 0, 0, 1}, b{0, 1, 0, 1};
  // With two colours only the first can come up, as the last is left out of the draw; a list of
  // one still yields its single colour.
  for (const Case& c : {Case{{a, b}, a}, Case{{b}, b}}) {
    auto shared = std::make_shared<lw::Material>(lw::Shader::Find("Copy"));
    // A new component each time makes a new pick. If b could be drawn evenly, ten runs would miss
    // it only once in 1024.
    for (int i = 0; i < 10; ++i) {
      auto& e = world.engine();
      e.BeginBuild();
      auto* tint = e.CreateGameObject("Tint")->AddComponent<MeterialcolorChange>();
      tint->materials = {shared};
      tint->Colors = c.colours;
      e.EndBuild();
      world.Step();
      // The tint is written into the shared material itself, so it can be read back here without
      // going through the component.
      EXPECT_EQ(shared->GetColor("_TintColor"), c.want);
    }
  }
}

TEST_F(AmbientTest, TimedSwitchesActOnceEachActivationAndADeactivationDropsAPendingHide) {
  auto& e = world.engine();
  e.BeginBuild();
  lw::GameObject* target = e.CreateGameObject("Target");
  lw::GameObject* holder = e.CreateGameObject("Switch");
  auto* off = holder->AddComponent<SetMeFalse>();
  off->timeToFalse = 1;
  off->targetGO = target;
  // The state the target is given when the time is up; despite the class name it may also be true,
  // as the end of this test shows.
  off->statusSet = false;
  lw::GameObject* hide = e.CreateGameObject("Hide");
  lw::GameObject* selfGo = e.CreateGameObject("Self");
  auto* self = selfGo->AddComponent<TalvekSelfDisable>();
  self->DisableTime = 1;
  self->Hideme = hide;
  e.EndBuild();
  world.StepSeconds(0.9);
  EXPECT_TRUE(target->activeSelf());
  EXPECT_TRUE(hide->activeSelf());
  world.StepSeconds(0.2);
  EXPECT_FALSE(target->activeSelf());
  EXPECT_FALSE(hide->activeSelf());

  // Interrupted: the hide that was pending is dropped; a new activation waits anew.
  hide->SetActive(true);
  // The first activation has already done its hide, so switching off and on is what starts a new
  // wait.
  selfGo->SetActive(false);
  selfGo->SetActive(true);
  world.StepSeconds(0.6);
  selfGo->SetActive(false);
  // In all 1.2 seconds pass since that activation, more than DisableTime, yet the hide must not
  // come because the object went inactive after 0.6.
  world.StepSeconds(0.6);
  EXPECT_TRUE(hide->activeSelf());
  selfGo->SetActive(true);
  // Still visible at 0.9 shows that the wait began again from zero: carrying over the earlier 0.6
  // would have hidden it by now.
  world.StepSeconds(0.9);
  EXPECT_TRUE(hide->activeSelf());
  world.StepSeconds(0.2);
  EXPECT_FALSE(hide->activeSelf());

  // The target is still off from the first run, so finding it active proves that reactivating the
  // holder ran the switch again, this time with true.
  off->statusSet = true;
  holder->SetActive(false);
  holder->SetActive(true);
  world.StepSeconds(1.1);
  EXPECT_TRUE(target->activeSelf());
}

TEST(AmbientRain, TheRainSoundStartsOnlyInLevel1OnAWeatherRunWithSoundsOn) {
  struct Case {
    const char* scene;
    bool weatherRun;
    int sounds;
    bool plays;
  };
  // The first case meets all the conditions and each of the others breaks exactly one. A Sounds
  // value of 0 means sounds are on.
  for (const Case& c : {Case{"Level1", true, 0, true}, Case{"Level2", true, 0, false},
                        Case{"Level1", false, 0, false}, Case{"Level1", true, 1, false}}) {
    SCOPED_TRACE(testing::Message()
                 << c.scene << " weather " << c.weatherRun << " Sounds " << c.sounds);
    lw::testkit::TestWorld world({Empty(c.scene)});
    ASSERT_TRUE(world.Load(c.scene));
    world.store().SetInt(PrefKeys::Sounds, c.sounds);
    auto& e = world.engine();
    e.BeginBuild();
    lw::GameObject* go = e.CreateGameObject("Rain");
    auto* source = go->AddComponent<lw::AudioSource>();
    source->clip = lw::MakeClip("Rain", 1);
    source->loop = true;
    // Without this the source could start by itself, and isPlaying would say nothing about
    // RainSoundPlay.
    source->playOnAwake = false;
    auto* rain = go->AddComponent<RainSoundPlay>();
    rain->canPlayRainSound = c.weatherRun;  // as the run that makes the weather hands it over
    e.EndBuild();
    // The start comes about two seconds in, so even the playing case must be silent at 1.9 and is
    // decided by 2.1.
    world.StepSeconds(1.9);
    EXPECT_FALSE(source->isPlaying());
    world.StepSeconds(0.2);
    EXPECT_EQ(source->isPlaying(), c.plays);
    if (c.plays) {
      EXPECT_EQ(rain->rainAudioSource.get(), source);
    }
  }
}

}  // namespace
