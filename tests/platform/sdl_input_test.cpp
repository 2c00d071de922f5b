// The SDL input back-end, fed SDL events directly (no device needed): keys, the mouse as
// pointer and primary touch, touches, pad buttons, the back key and the tilt made up
// from the keys; SDL's virtual gamepads stand in for real ones (their events go through
// SDL's own queue), and the accelerometer gets its readings the way the sensor events
// hand them on.
#include "platform/input/sdl_input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/screen.h"
#include "testkit/test_world.h"

namespace lw {
namespace {

// Builds a keyboard event from a zeroed union; the type decides which member of it is read.
SDL_Event Key(SDL_Scancode code, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// Positions are in window pixels with y growing downwards. A which of 0 stands for a real mouse,
// while SDL_TOUCH_MOUSEID marks events SDL derives from a finger. The button is ignored for
// motion.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

// Positions are fractions of the window from 0 to 1, with y growing downwards, not pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Leaves cbutton.which at 0, so a removal event meant to match it has to name pad 0 as well.
SDL_Event PadButton(SDL_GameControllerButton button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}

// A gamepad SDL believes is plugged in; unplugged when it goes.
class VirtualPad {
 public:
  // A failure to attach or open leaves joystick_ null, so check ok() before moving an axis or a
  // button.
  explicit VirtualPad(const char* name) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // One bit per axis or button tells SDL which ones the pad has: six axes give 0x3F.
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.name = name;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index >= 0) joystick_ = SDL_JoystickOpen(index);
    // The instance id is kept because device indexes shift when another pad goes, while the id
    // stays the same.
    if (joystick_) id_ = SDL_JoystickInstanceID(joystick_);
  }
  ~VirtualPad() { Unplug(); }
  bool ok() const { return joystick_ != nullptr; }
  // Takes -1 to 1 and does not clamp, so a larger value would not fit the 16 bits. 0.6 becomes
  // 19660. The change shows up at the next controller update.
  void Axis(SDL_GameControllerAxis axis, float value) {
    SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(std::lround(value * 32767)));
  }
  // 0 at rest, 1 pulled all the way (a trigger's joystick axis rests at its minimum).
  void Trigger(SDL_GameControllerAxis axis, float pull) {
    // Spreads the pull over the full 16-bit range: 0 gives -32768, 1 gives 32767 and 0.5 lands
    // next to the middle at -1.
    SDL_JoystickSetVirtualAxis(joystick_, axis,
                               static_cast<Sint16>(std::lround(-32768 + pull * 65535)));
  }
  void Button(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
  }
  // Can be called twice: a null joystick_ ends it at once, so the destructor may follow an
  // explicit unplugging. Detaching needs a device index, which is looked up afresh from the
  // instance id.
  void Unplug() {
    if (!joystick_) return;
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id_) SDL_JoystickDetachVirtual(i);
    }
  }

 private:
  // Null when attaching failed and again after Unplug.
  SDL_Joystick* joystick_ = nullptr;
  SDL_JoystickID id_ = -1;
};

// SDL gives accelerometer readings in metres per second squared; this is one g in that unit.
constexpr float kG = SDL_STANDARD_GRAVITY;

// Puts an SdlInput in place of the test world's own input. Events go in through Feed or Pump and
// take effect at the next world.Step, after which the tests read the result from the static Input.
struct SdlInputTest : ::testing::Test {
  SdlInputTest() {
    // A small round size keeps the sums easy: a quarter of the width is 100 pixels and an eighth
    // is 50.
    Screen::SetSize(400, 100);
    world.engine().AddSystem(&input);
    Input::Install(&input);
  }
  // Input and Screen are shared by the whole process, so both are put back. Otherwise Input would
  // keep pointing at a back-end that is about to be destroyed.
  ~SdlInputTest() override {
    Input::Install(&world.input());
    Screen::SetSize(1280, 720);
  }
  // Goes round SDL's queue, so the event arrives ahead of anything still waiting there.
  void Feed(const SDL_Event& e) { input.HandleEvent(e); }
  // What the window does before each frame: SDL's queue into the back-end.
  void Pump() {
    // Turns the state set on the virtual pads into queued events for the loop below to drain.
    SDL_GameControllerUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Feed(e);
  }
  // Pumps before every single step, so changes to a virtual pad are seen by the first of the
  // frames.
  void PumpAndStep(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Pump();
      world.Step(1);
    }
  }
  float TiltX() const { return Input::acceleration().x; }
  testkit::TestWorld world;
  SdlInput input;
};

TEST_F(SdlInputTest, KeysFromScancodesWithRepeatsIgnoredAndQuickTapsKept) {
  Feed(Key(SDL_SCANCODE_W, true));
  // The same key again with the repeat flag, as SDL sends while a key is held; it must not count
  // as a second press.
  Feed(Key(SDL_SCANCODE_W, true, true));
  world.Step(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
  // A second frame without events: the key is still held, but its down edge has passed.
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

TEST_F(SdlInputTest, TypedTextComesFromSdlsTextEventsForOneFrameAndTextInputFollowsTheAsk) {
  input.SetTextInputActive(true);
  EXPECT_TRUE(SDL_IsTextInputActive());
  // Through SDL's own queue, as the window pumps it; the buffer filled to its last byte
  // (no terminator) must not be read past.
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, "\xC3\xA9!", sizeof e.text.text);
  // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
  // number on an error.
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  SDL_Event full{};
  full.type = SDL_TEXTINPUT;
  std::memset(full.text.text, 'x', sizeof full.text.text);
  Feed(full);
  PumpAndStep();
  // The full buffer was handed straight to the back-end while the other text still sat in the
  // queue, so its x's come first although it was made second.
  EXPECT_EQ(Input::inputString(), std::string(sizeof full.text.text, 'x') + "\xC3\xA9!");
  PumpAndStep();
  EXPECT_EQ(Input::inputString(), "");

  input.SetTextInputActive(false);
  EXPECT_FALSE(SDL_IsTextInputActive());
  EXPECT_FALSE(input.textInputActive());
}

TEST_F(SdlInputTest, TheMouseIsThePointerAndThePrimaryTouchButNotWhenSdlMadeItUpFromATouch) {
  Feed(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
  world.Step(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // The y axis is turned over: 20 from the top of a window 100 high is 80 from the bottom.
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
  // An ended touch is listed for one frame; this step clears it before the next part counts
  // touches.
  world.Step(1);

  // The copies SDL makes of a finger as mouse events carry this id. Taking them would report one
  // finger twice, as a touch and as the mouse, so neither pointer nor button may change.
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
  // 0.25 of 400 is 100 across; 0.25 down from the top leaves 0.75 of 100, so 75 up.
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(100, 75));
  EXPECT_NE(Input::GetTouch(0).fingerId, Input::GetTouch(1).fingerId);
  Feed(Finger(SDL_FINGERMOTION, 77, 0.5f, 0.25f));
  Feed(Finger(SDL_FINGERUP, 91, 0.75f, 0.5f));
  world.Step(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(200, 75));
  // The lifted finger keeps its place in the list for the frame that reports its end, and is gone
  // one step later.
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
  // The pad lets go while the keyboard still holds Escape, so the key stays down until the second
  // holder goes.
  Feed(PadButton(SDL_CONTROLLER_BUTTON_BACK, false));
  world.Step(1);
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  Feed(Key(SDL_SCANCODE_ESCAPE, false));
  world.Step(1);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));

  // A press with no release event to follow: it holds Escape for one frame and lets go by itself
  // in the next.
  input.PressBack();
  world.Step(1);
  EXPECT_TRUE(Input::backKeyDown());
  world.Step(1);
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));

  // A phone's back key.
  Feed(Key(SDL_SCANCODE_AC_BACK, true));
  world.Step(1);
  EXPECT_TRUE(Input::backKeyDown());
  Feed(Key(SDL_SCANCODE_AC_BACK, false));
}

TEST_F(SdlInputTest, WithoutAnAccelerometerTheTiltFollowsTheSteeringKeys) {
  world.Step(1);
  EXPECT_NEAR(Input::acceleration().y, -1, 1e-6) << "held upright";
  Feed(Key(SDL_SCANCODE_D, true));
  // The made-up tilt moves at a limited rate, so ten frames get it only part of the way to full.
  world.Step(10);
  const float partway = Input::acceleration().x;
  EXPECT_GT(partway, 0.3f);
  EXPECT_LT(partway, 0.7f);
  world.Step(30);
  EXPECT_NEAR(Input::acceleration().x, 1, 1e-5);
  Feed(Key(SDL_SCANCODE_D, false));
  Feed(Key(SDL_SCANCODE_A, true));
  // From full right to full left is twice the way, hence the longer wait.
  world.Step(60);
  EXPECT_NEAR(Input::acceleration().x, -1, 1e-5);

  // A script's tilt stands when the made-up one is off.
  input.emulateAcceleration = false;
  input.SetAcceleration(0.25f, -0.9f, 0);
  world.Step(5);
  EXPECT_EQ(Input::acceleration(), glm::vec3(0.25f, -0.9f, 0));
}

TEST_F(SdlInputTest, APadsNameButtonsSticksAndTriggersAndNothingStaysHeldAfterUnplugging) {
  VirtualPad pad("Test Pad");
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  PumpAndStep();
  EXPECT_EQ(Input::GetJoystickNames(), std::vector<std::string>{"Test Pad"});

  // A pad button and the two keys it drives: its numbered joystick key, and the keyboard key that
  // goes with it, or None where there is none.
  struct Case {
    SDL_GameControllerButton button;
    KeyCode key, also;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_A, KeyCode::JoystickButton0, KeyCode::Return},
      {SDL_CONTROLLER_BUTTON_B, KeyCode::JoystickButton1, KeyCode::Escape},
      {SDL_CONTROLLER_BUTTON_X, KeyCode::JoystickButton2, KeyCode::None},
      {SDL_CONTROLLER_BUTTON_BACK, KeyCode::JoystickButton4, KeyCode::Escape},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::JoystickButton11, KeyCode::UpArrow},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::JoystickButton12, KeyCode::DownArrow},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::JoystickButton13, KeyCode::LeftArrow},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::JoystickButton14, KeyCode::RightArrow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(KeyName(c.key));
    pad.Button(c.button, true);
    PumpAndStep();
    EXPECT_TRUE(Input::GetKeyDown(c.key));
    // For None the expected value is false, so one line checks both kinds of case.
    EXPECT_EQ(Input::GetKey(c.also), c.also != KeyCode::None);
    pad.Button(c.button, false);
    PumpAndStep();
    EXPECT_TRUE(Input::GetKeyUp(c.key));
    EXPECT_FALSE(Input::GetKey(c.also));
  }

  // SDL's up is negative; ours is positive. The stick steers from the dead zone's edge.
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0.6f);
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -1);
  pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, -0.5f);
  pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.5f);
  pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.2f);
  PumpAndStep();
  EXPECT_NEAR(Input::GetAxis("LeftStickX"), 0.6f, 1e-3);
  EXPECT_NEAR(Input::GetAxis("LeftStickY"), 1, 1e-3);
  EXPECT_NEAR(Input::GetAxis("RightStickX"), -0.5f, 1e-3);
  EXPECT_NEAR(Input::GetAxis("RightTrigger"), 0.5f, 1e-3);
  EXPECT_NEAR(Input::GetAxis("LeftTrigger"), 0.2f, 1e-3);
  // The raw stick axis reads 0.6, but steering is rescaled to start from 0 at the edge of the dead
  // zone. A dead zone of 0.2 fits the expected value: (0.6 - 0.2) / (1 - 0.2) = 0.5.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-3);
  EXPECT_NEAR(Input::GetAxis("Vertical"), 1, 1e-3);
  EXPECT_TRUE(Input::GetKey(KeyCode::W)) << "the right trigger past its press point";
  EXPECT_FALSE(Input::GetKey(KeyCode::S)) << "the left one not yet";

  // Back in the dead zone: the keys steer again.
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0.1f);
  Feed(Key(SDL_SCANCODE_LEFT, true));
  PumpAndStep();
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1);
  Feed(Key(SDL_SCANCODE_LEFT, false));

  // Unplugged with the trigger pulled and A held.
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  PumpAndStep();
  ASSERT_TRUE(Input::GetKey(KeyCode::Return));
  // The left stick is still fully up and the right trigger half pulled, so the axes below have to
  // drop to 0 through the removal alone.
  pad.Unplug();
  PumpAndStep();
  EXPECT_TRUE(Input::GetJoystickNames().empty());
  for (KeyCode key : {KeyCode::W, KeyCode::Return, KeyCode::JoystickButton0}) {
    EXPECT_FALSE(Input::GetKey(key)) << KeyName(key);
  }
  EXPECT_EQ(Input::GetAxis("RightTrigger"), 0);
  EXPECT_EQ(Input::GetAxis("LeftStickY"), 0);
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0);

  // A pad that goes while SDL still owes us its button's release lets go all the same.
  Feed(PadButton(SDL_CONTROLLER_BUTTON_DPAD_UP, true));
  world.Step(1);
  ASSERT_TRUE(Input::GetKey(KeyCode::UpArrow));
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  // The same 0 that the button event above left in its which field.
  removed.cdevice.which = 0;
  Feed(removed);
  world.Step(1);
  EXPECT_FALSE(Input::GetKey(KeyCode::UpArrow));
}

TEST_F(SdlInputTest, WithTwoPadsAKeyIsHeldUntilBothLetGoAndTheSticksComeFromThePadUsedLast) {
  VirtualPad one("Pad One");
  VirtualPad two("Pad Two");
  ASSERT_TRUE(one.ok() && two.ok()) << SDL_GetError();
  PumpAndStep();
  EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"Pad One", "Pad Two"}));

  // Three holders of Return: the A button of each pad and the key itself. Two of them let go below
  // and it must stay held.
  one.Button(SDL_CONTROLLER_BUTTON_A, true);
  two.Button(SDL_CONTROLLER_BUTTON_A, true);
  Feed(Key(SDL_SCANCODE_RETURN, true));
  PumpAndStep();
  one.Button(SDL_CONTROLLER_BUTTON_A, false);
  Feed(Key(SDL_SCANCODE_RETURN, false));
  PumpAndStep();
  EXPECT_TRUE(Input::GetKey(KeyCode::JoystickButton0)) << "pad two still holds it";
  EXPECT_TRUE(Input::GetKey(KeyCode::Return));
  two.Button(SDL_CONTROLLER_BUTTON_A, false);
  PumpAndStep();
  EXPECT_FALSE(Input::GetKey(KeyCode::Return));

  one.Axis(SDL_CONTROLLER_AXIS_LEFTX, -1);
  PumpAndStep();
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -1, 1e-3);
  // Pad one's stick is still fully left; pad two takes over because it moved last.
  two.Axis(SDL_CONTROLLER_AXIS_LEFTX, 1);
  PumpAndStep();
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 1, 1e-3);
  EXPECT_NEAR(TiltX(), 1, 1e-3);

  // Removing the pad that is not steering must leave the other one's stick in charge.
  one.Unplug();
  PumpAndStep();
  EXPECT_EQ(Input::GetJoystickNames(), std::vector<std::string>{"Pad Two"});
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 1, 1e-3);
}

// Which device the tilt follows when several could give it, one fresh back-end per case.
TEST(SdlInputTilt, ARealDeviceWinsOverMadeUpTiltAndAPadIsNeverOverriddenByKeysOrMouse) {
  // One mix of devices, all active at once, and the roll that should win.
  struct Case {
    const char* what;
    bool accelerometer;  // reads a roll of x = 0.3
    bool pad;
    float stick;     // the pad's left stick
    bool rightDrag;  // the right mouse button held and moved 1/8 of the window
    bool d;          // the D key held
    float expected;
  };
  // The order these cases fix is: a stick out of its dead zone, the accelerometer, a pad at rest,
  // the right mouse drag, the keys. A stick at 0.6 gives 0.5 after the dead zone, while 0.1 lies
  // inside it and counts as at rest.
  const Case cases[] = {
      {"keys", false, false, 0, false, true, 1},
      {"mouse over keys", false, false, 0, true, true, 0.5f},
      {"a pad at rest over keys and mouse", false, true, 0, true, true, 0},
      {"a pad's stick over keys", false, true, 0.6f, false, true, 0.5f},
      {"the accelerometer over keys and mouse", true, false, 0, true, true, 0.3f},
      {"a pad's stick over the accelerometer", true, true, 0.6f, false, false, 0.5f},
      {"the accelerometer over a pad at rest", true, true, 0.1f, false, false, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen::SetSize(400, 100);
    testkit::TestWorld world;
    SdlInput input;
    world.engine().AddSystem(&input);
    Input::Install(&input);
    std::optional<VirtualPad> pad;
    if (c.pad) {
      // Built in place, since a temporary VirtualPad would unplug the device when it was
      // destroyed.
      pad.emplace("Tilt Pad");
      ASSERT_TRUE(pad->ok()) << SDL_GetError();
      pad->Axis(SDL_CONTROLLER_AXIS_LEFTX, c.stick);
    }
    // The x and y parts together are exactly one g long: 0.09 + 0.91 = 1. SDL's signs are the
    // opposite of the game's, so -0.3 reads as a roll of 0.3.
    if (c.accelerometer) input.ReportAccelerometer(-0.3f * kG, std::sqrt(1 - 0.09f) * kG, 0);
    if (c.rightDrag) {
      // From 100 to 150 is 50 of 400 pixels, an eighth of the window and so half a tilt.
      input.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50, 0, SDL_BUTTON_RIGHT));
      input.HandleEvent(Mouse(SDL_MOUSEMOTION, 150, 50));
    }
    if (c.d) input.HandleEvent(Key(SDL_SCANCODE_D, true));
    // Sixty frames give the slow key tilt time to reach its full value.
    for (int i = 0; i < 60; ++i) {
      SDL_GameControllerUpdate();
      SDL_Event e;
      while (SDL_PollEvent(&e)) input.HandleEvent(e);
      world.Step(1);
    }
    EXPECT_NEAR(Input::acceleration().x, c.expected, 1e-3);
    const glm::vec3 g = Input::acceleration();
    EXPECT_NEAR(glm::length(g), 1, 1e-3) << "one g, whatever gives it";
    // The back-end belongs to this pass of the loop, so Input must let go of it before the pass
    // ends.
    Input::Install(&world.input());
  }
  Screen::SetSize(1280, 720);
}

TEST_F(SdlInputTest, TheRightMouseButtonTiltsByHowFarThePointerTravelsWhileTheLeftStaysATouch) {
  Feed(Mouse(SDL_MOUSEMOTION, 300, 50));
  // The tilt counts travel from the place of the press, here x = 300, not the distance from the
  // middle of the window at 200.
  Feed(Mouse(SDL_MOUSEBUTTONDOWN, 300, 50, 0, SDL_BUTTON_RIGHT));
  world.Step(1);
  EXPECT_EQ(TiltX(), 0) << "pressing away from the centre does not jerk the tilt";
  EXPECT_TRUE(Input::GetMouseButton(1));
  EXPECT_EQ(Input::touchCount(), 0) << "the right button is no touch";
  Feed(Mouse(SDL_MOUSEMOTION, 250, 50));
  world.Step(1);
  EXPECT_NEAR(TiltX(), -0.5f, 1e-5) << "an eighth of the window: half a tilt, at once";
  // 150 pixels from the press is three eighths of the width, which would be 1.5, so it is held at
  // 1.
  Feed(Mouse(SDL_MOUSEMOTION, 450, 50));
  world.Step(1);
  EXPECT_NEAR(TiltX(), 1, 1e-5) << "past a quarter of the window it stays full";

  // The left button presses touch controls meanwhile; where it goes does tilt.
  Feed(Mouse(SDL_MOUSEBUTTONDOWN, 350, 50));
  world.Step(1);
  EXPECT_EQ(Input::touchCount(), 1);
  // The left press at 350 also moves the pointer: 50 pixels from the start is half a tilt.
  EXPECT_NEAR(TiltX(), 0.5f, 1e-5);
  Feed(Mouse(SDL_MOUSEBUTTONUP, 350, 50));

  // Let go: it eases back upright as from the keys.
  Feed(Mouse(SDL_MOUSEBUTTONUP, 350, 50, 0, SDL_BUTTON_RIGHT));
  world.Step(5);
  // Each frame takes off kTiltRate / 60, so the rate is in tilt per second.
  EXPECT_NEAR(TiltX(), 0.5f - 5 * SdlInput::kTiltRate / 60, 1e-4);
  world.Step(30);
  EXPECT_EQ(TiltX(), 0);

  input.tiltWithRightMouse = false;
  Feed(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50, 0, SDL_BUTTON_RIGHT));
  Feed(Mouse(SDL_MOUSEMOTION, 200, 50));
  world.Step(1);
  EXPECT_EQ(TiltX(), 0);
}

TEST_F(SdlInputTest, RecentringMakesTheTiltInUseTheNeutralOneAndEachSourceKeepsItsOwn) {
  // Gives the reading of a phone rolled to the right by so many degrees: 30 gives about (-0.5,
  // 0.87, 0) g in SDL's signs, which the game sees as x = 0.5.
  auto rolled = [](float degrees) {  // SDL's sense: pushing away from the earth
    const float r = glm::radians(degrees);
    return glm::vec3(-std::sin(r), std::cos(r), 0) * kG;
  };
  glm::vec3 sdl = rolled(30);
  input.ReportAccelerometer(sdl.x, sdl.y, sdl.z);
  world.Step(1);
  EXPECT_NEAR(TiltX(), 0.5f, 1e-5);
  // Takes the roll of the current reading as the neutral one. No new reading is fed, so the same
  // 30 degrees now has to come out as upright.
  Feed(Key(SDL_SCANCODE_R, true));
  world.Step(1);
  EXPECT_NEAR(TiltX(), 0, 1e-5);
  EXPECT_NEAR(Input::acceleration().y, -1, 1e-5);
  EXPECT_TRUE(world.log().Contains("tilt recentred"));
  Feed(Key(SDL_SCANCODE_R, false));
  sdl = rolled(60);
  input.ReportAccelerometer(sdl.x, sdl.y, sdl.z);
  world.Step(1);
  EXPECT_NEAR(TiltX(), 0.5f, 1e-5) << "30 degrees past the neutral";
  sdl = rolled(0);
  input.ReportAccelerometer(sdl.x, sdl.y, sdl.z);
  world.Step(1);
  // Held upright, the phone is 30 degrees left of the neutral, and sin(-30) is -0.5.
  EXPECT_NEAR(TiltX(), -0.5f, 1e-5);

  // Leaning forward as well: only the roll goes, the lean stays.
  input.ReportAccelerometer(-0.5f * kG, 0.5f * kG, 0.70710678f * kG);
  input.RecentreTilt();
  world.Step(1);
  const glm::vec3 g = Input::acceleration();
  EXPECT_NEAR(g.x, 0, 1e-5);
  // The ratio of z to y stays at 1.414, so x is taken out along the direction of the lean. A plain
  // turn about the z axis would give y = z and a ratio of 1.
  EXPECT_NEAR(g.z / g.y, 0.70710678f / 0.5f, 1e-4);

  // A pad's Y recentres too; the stick has a neutral of its own, untouched so far.
  VirtualPad pad("Test Pad");
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  // Half a tilt after the dead zone, and not shifted by the neutral set for the accelerometer
  // above.
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0.6f);
  PumpAndStep();
  EXPECT_NEAR(TiltX(), 0.5f, 1e-3);
  pad.Button(SDL_CONTROLLER_BUTTON_Y, true);
  PumpAndStep();
  EXPECT_NEAR(TiltX(), 0, 1e-5) << "the stick's half tilt is now the neutral one";
  EXPECT_TRUE(Input::GetKey(KeyCode::JoystickButton3));
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  PumpAndStep();
  EXPECT_NEAR(TiltX(), 0, 1e-5) << "back on the accelerometer, still on its own neutral";
  // Pumping after the unplugging lets the back-end see the pad go while this test is still
  // running.
  pad.Unplug();
  PumpAndStep();
}

TEST_F(SdlInputTest, MadeUpTiltRecentresAndRecentringAtRestRestoresThePlainReading) {
  // Pressed in the middle of the window and dragged 50 pixels to the right, half a tilt.
  Feed(Mouse(SDL_MOUSEBUTTONDOWN, 200, 50, 0, SDL_BUTTON_RIGHT));
  Feed(Mouse(SDL_MOUSEMOTION, 250, 50));
  world.Step(1);
  ASSERT_NEAR(TiltX(), 0.5f, 1e-5);
  // Down and up before the same frame: a quick tap must still recentre.
  Feed(Key(SDL_SCANCODE_R, true));
  Feed(Key(SDL_SCANCODE_R, false));
  world.Step(1);
  EXPECT_NEAR(TiltX(), 0, 1e-5);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::R)) << "still a key to the game";
  Feed(Mouse(SDL_MOUSEBUTTONUP, 250, 50, 0, SDL_BUTTON_RIGHT));
  world.Step(60);
  EXPECT_NEAR(TiltX(), -0.5f, 1e-5) << "upright is now half a tilt left of the neutral";
  // Now upright itself becomes the neutral, which cancels the earlier offset. The full tilt from D
  // below shows that none of it is left.
  input.RecentreTilt();
  world.Step(1);
  EXPECT_NEAR(TiltX(), 0, 1e-6);
  Feed(Key(SDL_SCANCODE_D, true));
  world.Step(60);
  EXPECT_NEAR(TiltX(), 1, 1e-5);

  // Nothing to recentre on: a warning, and the script's tilt stays as it was.
  input.emulateAcceleration = false;
  input.SetAcceleration(0.25f, -0.9f, 0);
  input.RecentreTilt();
  world.Step(1);
  EXPECT_TRUE(world.log().Contains("no tilt reading to recentre on", LogLevel::Warning));
  EXPECT_EQ(Input::acceleration(), glm::vec3(0.25f, -0.9f, 0));
}

// The same hold of the phone steers the same way whichever way round the display is:
// each case is one physical pose (tilted to the right by 30 degrees, and upright) read
// along the device's axes in that orientation.
TEST_F(SdlInputTest, TheAccelerometerIsTurnedToTheDisplaysAxesByItsOrientation) {
  // Leaves the accelerometer as the one source, so the made-up tilt cannot hide a wrong turn.
  input.emulateAcceleration = false;
  // Sine and cosine of 30 degrees, the roll of the tilted pose.
  constexpr float s = 0.5f, c = 0.8660254f;
  struct Case {
    const char* name;
    DisplayOrientation orientation;
    glm::vec3 tilted, upright;  // along the device's axes, in g the game way round
  };
  // In landscape with the right side up the turn is x = -y, y = x: (-c, -s) becomes (s, -c), the
  // same as in portrait. The flipped landscape turns the other way, and upside down changes both
  // signs.
  const Case cases[] = {
      {"portrait", DisplayOrientation::Portrait, {s, -c, 0}, {0, -1, 0}},
      {"unknown as natural", DisplayOrientation::Unknown, {s, -c, 0}, {0, -1, 0}},
      {"landscape, right side up", DisplayOrientation::Landscape, {-c, -s, 0}, {-1, 0, 0}},
      {"landscape, left side up", DisplayOrientation::LandscapeFlipped, {c, s, 0}, {1, 0, 0}},
      {"portrait upside down", DisplayOrientation::PortraitFlipped, {-s, c, 0}, {0, 1, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SDL_Event turn{};
    turn.type = SDL_DISPLAYEVENT;
    turn.display.event = SDL_DISPLAYEVENT_ORIENTATION;
    // The enum is passed on as SDL's own number, so its values have to stay equal to SDL's
    // orientations.
    turn.display.data1 = static_cast<Sint32>(k.orientation);
    Feed(turn);
    EXPECT_EQ(input.displayOrientation(), k.orientation);
    // Both poses must come out as they would in portrait, whatever the orientation.
    for (const auto& [device, expected] :
         {std::pair{k.tilted, glm::vec3(s, -c, 0)}, std::pair{k.upright, glm::vec3(0, -1, 0)}}) {
      // The table holds the game's signs, so they are turned round here to what SDL would report.
      input.ReportAccelerometer(-device.x * kG, -device.y * kG, -device.z * kG);
      world.Step(1);
      const glm::vec3 g = Input::acceleration();
      EXPECT_NEAR(glm::distance(g, expected), 0, 1e-5) << g.x << " " << g.y << " " << g.z;
    }
    // Lying flat reads the same in every orientation.
    input.ReportAccelerometer(0, 0, kG);
    world.Step(1);
    EXPECT_NEAR(glm::distance(Input::acceleration(), glm::vec3(0, 0, -1)), 0, 1e-6);
  }
  // Another display's turn is not this one's.
  SDL_Event other{};
  other.type = SDL_DISPLAYEVENT;
  other.display.event = SDL_DISPLAYEVENT_ORIENTATION;
  // The events in the loop left this field at 0, the display that counts here.
  other.display.display = 1;
  other.display.data1 = SDL_ORIENTATION_LANDSCAPE;
  Feed(other);
  // Still the orientation of the last case in the loop.
  EXPECT_EQ(input.displayOrientation(), DisplayOrientation::PortraitFlipped);
}

TEST_F(SdlInputTest, AccelerometerReadingsAreInGTheGameWayRoundAndBadOnesAreDropped) {
  // Keeps SDL from listing the accelerometer as a joystick of its own.
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK), "0");
  input.emulateAcceleration = false;  // a real device reads regardless
  struct Case {
    glm::vec3 sdl, expected;
  };
  // Each reading is divided by one g and turned round, because SDL reports the push away from the
  // earth and the game wants the pull towards it.
  const Case cases[] = {
      {{0, kG, 0}, {0, -1, 0}},  // upright
      {{0, 0, kG}, {0, 0, -1}},  // lying flat, screen up
      {{-kG, 0, 0}, {1, 0, 0}},  // on its right edge
  };
  for (const Case& c : cases) {
    input.ReportAccelerometer(c.sdl.x, c.sdl.y, c.sdl.z);
    world.Step(1);
    const glm::vec3 g = Input::acceleration();
    EXPECT_NEAR(glm::distance(g, c.expected), 0, 1e-6) << g.x << " " << g.y << " " << g.z;
  }
  Feed(Key(SDL_SCANCODE_A, true));
  // Neither NaN nor infinity may replace the last case's reading, x = 1, which also has to last
  // through 30 frames without a new one. The two bad readings share a single warning.
  input.ReportAccelerometer(std::nanf(""), 0, 0);
  input.ReportAccelerometer(0, INFINITY, 0);
  world.Step(30);
  EXPECT_NEAR(TiltX(), 1, 1e-6) << "the last good reading, not the keys";
  EXPECT_EQ(world.log().warnings(), 1);
}

}  // namespace
}  // namespace lw
