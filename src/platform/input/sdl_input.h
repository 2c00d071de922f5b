// The SDL input back-end of the desktop (and later the phone) build. It is a ScriptedInput,
// so a script or the autopilot can drive a windowed run exactly as a headless one, and
// adds what the devices report:
//   - keyboard keys (SDL scancodes onto KeyCode), and the text they type (SDL's text
//     input events; SetTextInputActive starts and stops SDL's text input, which on a
//     phone raises and drops the on-screen keyboard);
//   - the mouse: pointer position and buttons, and the left button as the primary touch
//     (a finger that follows the pointer while it is held), so touch controls work with
//     a mouse; mouse events SDL makes up from touches are ignored (the touches come
//     themselves);
//   - touches, in screen pixels with the origin at the bottom left;
//   - gamepads: buttons as JoystickButton0.. in SDL's order (A, B, X, Y, back, guide,
//     start, stick presses, shoulders, D-pad); the back button, and B, also press Escape,
//     the back key; A presses Return; the D-pad presses the arrows; the right trigger W
//     and the left S. A key held by several pads or by a pad and the keyboard is held
//     until all let go; unplugging a pad lets go of everything it held. The sticks and
//     triggers are the axes "LeftStickX", "LeftStickY", "RightStickX", "RightStickY"
//     (up positive), "LeftTrigger", "RightTrigger" (0 without a pad); the left stick
//     also drives "Horizontal" and "Vertical" while it is out of its dead zone (rescaled,
//     so it starts from 0 at the dead zone's edge), the keys otherwise. With several
//     pads the sticks are read from the one used last. The joystick names are the
//     connected pads' names, in connection order (a device SDL cannot map as a gamepad
//     is left out: nothing could steer with it);
//   - the device acceleration, in g, held upright reading (0, -1, 0). Where it comes
//     from, first match wins:
//       1. a connected pad's left stick out of its dead zone (so a pad steers a tilt
//          ride even on a device with an accelerometer), when emulateAcceleration is on;
//       2. the accelerometer (sensor API; it is kept from showing up as a joystick),
//          once it has sent a reading;
//       3. while emulateAcceleration is on, made up: with a pad connected from its left
//          stick only (at rest it reads upright: the keys and the mouse never override
//          a connected pad); else, while the right mouse button is held and
//          tiltWithRightMouse is on, from the pointer's horizontal travel since the
//          button went down (a quarter of the window width is a full tilt; the left
//          button stays free for touch controls); else from the A/D and arrow keys,
//          easing to -1..1 at kTiltRate as they are held and back to 0 after. Stick and
//          mouse are followed at once; x = the tilt, y = -sqrt(1 - x^2), z = 0;
//       4. otherwise nothing is reported, so a script's SetAcceleration stands.
//     The accelerometer reads along the device's own axes (its natural, upright portrait
//     orientation); its readings are turned to the display's axes by the display's
//     orientation (SDL_GetDisplayOrientation, kept up to date from SDL's display
//     events), so a phone held in either landscape steers the same way round.
//   - "recentre tilt": the R key, the pad's Y button or RecentreTilt(). At the next poll
//     the reading then in use (the accelerometer's, or the made-up one) becomes the
//     neutral one: from then on that source's readings are turned by the rotation that
//     takes the neutral reading to x = 0, keeping its forward/back lean. The two
//     sources keep their own neutral; recentring at rest restores the plain reading.
// The window back-end (platform/window) pumps SDL's events into HandleEvent. SDL types
// stay out of this header. Main thread only. Depends on scripted_input.h, window/window.h
// (the event sink) and SDL2.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <map>

#include "platform/input/scripted_input.h"
#include "platform/window/window.h"

namespace lw {

// How the display is turned from the device's natural (portrait) orientation, as SDL's
// SDL_DisplayOrientation: Landscape has the device's right side up, LandscapeFlipped its
// left side up.
enum class DisplayOrientation : std::uint8_t {
  Unknown = 0,
  Landscape = 1,
  LandscapeFlipped = 2,
  Portrait = 3,
  PortraitFlipped = 4,
};

// A reading along the device's axes, along the display's (right, up, out of the screen).
// Unknown is taken as the natural orientation.
glm::vec3 ToDisplayAxes(glm::vec3 device, DisplayOrientation orientation);

class SdlInput : public ScriptedInput, public WindowEventSink {
 public:
  static constexpr float kStickDeadZone = 0.2f;
  static constexpr float kTriggerPressed = 0.3f;  // trigger travel that counts as a key press
  static constexpr float kTiltRate = 3.0f;        // key tilt, units per second (as the key axes)
  static constexpr float kMouseTiltSpan = 0.25f;  // of the window width, for a full mouse tilt
  static constexpr KeyCode kRecentreKey = KeyCode::R;
  static constexpr int kRecentreButton = 3;  // the pad's Y (JoystickButton3)

  // Opens SDL's game controller and sensor subsystems; a missing one is a log line.
  SdlInput();
  ~SdlInput() override;

  // One SDL event (keys, mouse, touches, pads, sensors); others are ignored.
  void HandleEvent(const SDL_Event& event) override;
  // Presses the back key and lets go of it within the same frame.
  void PressBack();
  // The tilt read at the next poll becomes the neutral one (see above).
  void RecentreTilt() override { recentrePending_ = true; }
  // An accelerometer reading in SDL's terms (m/s^2, pushing away from the earth, along
  // the device's axes); the sensor events arrive here. Non-finite readings are dropped.
  void ReportAccelerometer(float x, float y, float z);
  // The display's orientation (SDL's display events set it; read from SDL at start when
  // a display is open).
  void SetDisplayOrientation(DisplayOrientation orientation) { orientation_ = orientation; }
  DisplayOrientation displayOrientation() const { return orientation_; }

  bool mouseActsAsTouch = true;
  bool emulateAcceleration = true;
  bool tiltWithRightMouse = true;

 protected:
  void Poll() override;
  void ApplyTextInputActive(bool active) override;

 private:
  enum Source : std::uint8_t { kKeyboard = 1, kPad = 2 };
  enum class TiltSource { None, Sensor, MadeUp };
  struct Pad {
    void* controller = nullptr;  // SDL_GameController*
    bool triggerW = false, triggerS = false;
  };

  void SetKeyFrom(KeyCode key, Source source, bool down);
  void SetPadKey(std::int32_t pad, KeyCode key, bool down);
  int FingerFor(std::int64_t sdlFinger, bool create);
  int lowestFreeFinger() const;
  glm::vec2 ToScreen(float x, float y, bool normalised) const;
  void OpenPad(int deviceIndex);
  void ClosePad(std::int32_t instanceId);
  void RefreshNames();
  float PollPads();  // returns the active pad's left stick x, dead zone applied
  float MadeUpTilt(float stickX, float dt);

  std::array<std::uint8_t, kKeyCodeCount> sources_{};
  std::map<std::int64_t, int> fingers_;  // SDL finger id -> our finger id
  int mouseFinger_ = -1;
  std::map<std::int32_t, Pad> pads_;  // by instance id, so in connection order
  // Keys held by each pad, by instance id (also for button events of pads not open here).
  std::map<std::int32_t, std::bitset<kKeyCodeCount>> padKeys_;
  std::int32_t activePad_ = -1;
  void* accelerometer_ = nullptr;           // SDL_Sensor*
  glm::vec3 sensorAcceleration_{0, -1, 0};  // along the device's axes
  DisplayOrientation orientation_ = DisplayOrientation::Unknown;
  bool haveSensorReading_ = false;
  bool reportedBadSensor_ = false;
  float emulatedTilt_ = 0;
  bool mouseTilting_ = false;
  float mouseTiltAnchor_ = 0, pointerX_ = 0;
  bool recentrePending_ = false;
  glm::mat3 sensorNeutral_{1.0f}, madeUpNeutral_{1.0f};
  double lastPoll_ = -1;
  bool stickSteers_ = false, stickDrives_ = false;
  bool subsystems_ = false;
};

}  // namespace lw
