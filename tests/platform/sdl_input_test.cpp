// The SDL input back-end, fed SDL events directly (no device needed): keys, the mouse as
// pointer and primary touch, touches, pad buttons, the back key and the tilt made up
// from the keys.
#include "platform/input/sdl_input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/render/scene_visuals.h"
#include "testkit/test_world.h"

namespace lw {
namespace {

SDL_Event Key(SDL_Scancode code, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event PadButton(SDL_GameControllerButton button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}

struct SdlInputTest : ::testing::Test {
  SdlInputTest() {
    Screen::SetSize(400, 100);
    world.engine().AddSystem(&input);
    Input::Install(&input);
  }
  ~SdlInputTest() override {
    Input::Install(&world.input());
    Screen::SetSize(1280, 720);
  }
  void Feed(const SDL_Event& e) { input.HandleEvent(e); }
  testkit::TestWorld world;
  SdlInput input;
};

TEST_F(SdlInputTest, KeysFromScancodesWithRepeatsIgnoredAndQuickTapsKept) {
  Feed(Key(SDL_SCANCODE_W, true));
  Feed(Key(SDL_SCANCODE_W, true, true));
  world.Step(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
  world.Step(1);
  EXPECT_TRUE(Input::GetKey(KeyCode::W));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
  Feed(Key(SDL_SCANCODE_W, false));
  // Down and up between two frames: one frame held, then up.
  Feed(Key(SDL_SCANCODE_SPACE, true));
  Feed(Key(SDL_SCANCODE_SPACE, false));
  world.Step(1);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  world.Step(1);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  // The arrows and A/D drive the horizontal axis.
  Feed(Key(SDL_SCANCODE_LEFT, true));
  world.Step(1);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1);
}

TEST_F(SdlInputTest, TheMouseIsThePointerAndThePrimaryTouchButNotWhenSdlMadeItUpFromATouch) {
  Feed(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
  world.Step(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), glm::vec3(10, 80, 0)) << "origin at the bottom left";
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Feed(Mouse(SDL_MOUSEMOTION, 30, 20));
  world.Step(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(30, 80));
  Feed(Mouse(SDL_MOUSEBUTTONUP, 30, 20));
  world.Step(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  world.Step(1);

  Feed(Mouse(SDL_MOUSEMOTION, 300, 50, SDL_TOUCH_MOUSEID));
  Feed(Mouse(SDL_MOUSEBUTTONDOWN, 300, 50, SDL_TOUCH_MOUSEID));
  world.Step(1);
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), glm::vec3(30, 80, 0));
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInputTest, FingersBecomeTouchesInScreenPixels) {
  Feed(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f));
  Feed(Finger(SDL_FINGERDOWN, 91, 0.75f, 0.5f));
  world.Step(1);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(100, 75));
  EXPECT_NE(Input::GetTouch(0).fingerId, Input::GetTouch(1).fingerId);
  Feed(Finger(SDL_FINGERMOTION, 77, 0.5f, 0.25f));
  Feed(Finger(SDL_FINGERUP, 91, 0.75f, 0.5f));
  world.Step(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(200, 75));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
  world.Step(1);
  EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(SdlInputTest, TheBackKeyIsEscapeThePadsBackButtonAndAPressMadeForALostFocus) {
  Feed(PadButton(SDL_CONTROLLER_BUTTON_BACK, true));
  world.Step(1);
  EXPECT_TRUE(Input::backKeyDown());
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::JoystickButton4));
  // The keyboard's Escape and the pad's back button: held while either is.
  Feed(Key(SDL_SCANCODE_ESCAPE, true));
  Feed(PadButton(SDL_CONTROLLER_BUTTON_BACK, false));
  world.Step(1);
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  Feed(Key(SDL_SCANCODE_ESCAPE, false));
  world.Step(1);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));

  input.PressBack();
  world.Step(1);
  EXPECT_TRUE(Input::backKeyDown());
  world.Step(1);
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
}

TEST_F(SdlInputTest, WithoutAnAccelerometerTheTiltFollowsTheSteeringKeys) {
  world.Step(1);
  EXPECT_NEAR(Input::acceleration().y, -1, 1e-6) << "held upright";
  Feed(Key(SDL_SCANCODE_D, true));
  world.Step(10);
  const float partway = Input::acceleration().x;
  EXPECT_GT(partway, 0.3f);
  EXPECT_LT(partway, 0.7f);
  world.Step(30);
  EXPECT_NEAR(Input::acceleration().x, 1, 1e-5);
  Feed(Key(SDL_SCANCODE_D, false));
  Feed(Key(SDL_SCANCODE_A, true));
  world.Step(60);
  EXPECT_NEAR(Input::acceleration().x, -1, 1e-5);

  // A script's tilt stands when the made-up one is off.
  input.emulateAcceleration = false;
  input.SetAcceleration(0.25f, -0.9f, 0);
  world.Step(5);
  EXPECT_EQ(Input::acceleration(), glm::vec3(0.25f, -0.9f, 0));
}

}  // namespace
}  // namespace lw
