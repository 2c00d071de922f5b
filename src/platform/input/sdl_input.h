// The SDL input back-end of the desktop (and later the phone) build. It is a ScriptedInput,
// so a script or the autopilot can drive a windowed run exactly as a headless one, and
// adds what the devices report:
//   - keyboard keys (SDL scancodes onto KeyCode);
//   - the mouse: pointer position and buttons, and the left button as the primary touch
//     (a finger that follows the pointer while it is held), so touch controls work with
//     a mouse; mouse events SDL makes up from touches are ignored (the touches come
//     themselves);
//   - touches, in screen pixels with the origin at the bottom left;
//   - gamepads: buttons as JoystickButton0.. (the back button, and B, also press Escape,
//     the back key; the D-pad presses the arrows; the right trigger W and the left S),
//     sticks and triggers as the axes "LeftStickX", "LeftStickY", "RightStickX",
//     "RightStickY", "LeftTrigger", "RightTrigger"; the left stick also steers
//     ("Horizontal") outside its dead zone; the connected pads' names are the joystick
//     names;
//   - the device acceleration from the accelerometer (sensor API; it is kept from
//     showing up as a joystick), or, without one and while emulateAcceleration is on,
//     made up from the left stick or the A/D and arrow keys: x eases to -1..1 (tilting
//     left/right) as the keys are held, with gravity along -y.
// The window back-end (platform/window) pumps SDL's events into HandleEvent. SDL types
// stay out of this header. Main thread only. Depends on scripted_input.h and SDL2.
#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "platform/input/scripted_input.h"

union SDL_Event;

namespace lw {

class SdlInput : public ScriptedInput {
 public:
  static constexpr float kStickDeadZone = 0.2f;
  static constexpr float kTriggerPressed = 0.3f;  // trigger travel that counts as a key press

  // Opens SDL's game controller and sensor subsystems; a missing one is a log line.
  SdlInput();
  ~SdlInput() override;

  // One SDL event (keys, mouse, touches, pads, sensors); others are ignored.
  void HandleEvent(const SDL_Event& event);
  // Presses the back key and lets go of it within the same frame.
  void PressBack();

  bool mouseActsAsTouch = true;
  bool emulateAcceleration = true;

 protected:
  void Poll() override;

 private:
  enum Source : std::uint8_t { kKeyboard = 1, kPad = 2 };
  void SetKeyFrom(KeyCode key, Source source, bool down);
  int FingerFor(std::int64_t sdlFinger, bool create);
  int LowestFreeFinger() const;
  glm::vec2 ToScreen(float x, float y, bool normalised) const;
  void OpenPad(int deviceIndex);
  void ClosePad(std::int32_t instanceId);
  void RefreshNames();

  std::array<std::uint8_t, kKeyCodeCount> sources_{};
  std::map<std::int64_t, int> fingers_;  // SDL finger id -> our finger id
  int mouseFinger_ = -1;
  std::map<std::int32_t, void*> pads_;  // instance id -> SDL_GameController*
  void* accelerometer_ = nullptr;       // SDL_Sensor*
  glm::vec3 sensorAcceleration_{0, -1, 0};
  bool haveSensorReading_ = false;
  float emulatedTilt_ = 0;
  double lastPoll_ = -1;
  bool stickSteers_ = false;
  bool triggerW_ = false, triggerS_ = false;
  bool subsystems_ = false;
};

}  // namespace lw
