// Input as the game reads it: keys held and pressed or released this frame, the text
// typed this frame, the named axes with the usual keyboard smoothing, touches, the
// primary pointer button, the device acceleration, joystick names and the back key.
//
// `Input` is the static facade the game calls. It reads the installed `InputBackend`, an
// engine system whose BeginFrame (the first thing in every frame) polls the device and
// turns what it holds into this frame's state: a key is "down" in the frame in which it
// is first seen held and "up" in the frame in which it is first seen released. A key
// pressed and released between two polls still counts: held (and down) for one frame,
// released the next, so quick taps are never lost. The same holds for pointer buttons
// and touches. Typed text (what the keyboard or the phone's on-screen keyboard made of the
// key presses, UTF-8) is read for exactly the frame after it was typed.
//
// A back-end reports into the device state with the protected Report* calls, from its
// Poll or between frames; `ScriptedInput` (scripted_input.h) does it from calls, the SDL
// back-end (sdl_input.h) does it from events. Positions are screen pixels, origin at the bottom
// left. Main thread only. Depends on core/engine_system.h, core/time.h, core/log.h, GLM.
#pragma once

#include <array>
#include <bitset>
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/input/key_code.h"

namespace lw {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = -1;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};  // moved since the last frame
  TouchPhase phase = TouchPhase::Canceled;
};

// The built-in axes. "Horizontal" follows A/D and the left/right arrows, "Vertical" W/S and
// the up/down arrows, both smoothed; "Mouse X"/"Mouse Y" follow the mouse motion of the
// frame. Any axis set explicitly (ReportAxis) reads that value directly instead.
inline constexpr std::string_view kAxisHorizontal = "Horizontal";
inline constexpr std::string_view kAxisVertical = "Vertical";
inline constexpr std::string_view kAxisMouseX = "Mouse X";
inline constexpr std::string_view kAxisMouseY = "Mouse Y";

inline constexpr float kAxisSensitivity = 3.0f;  // units per second towards a held direction
inline constexpr float kAxisGravity = 3.0f;      // units per second back to rest
inline constexpr float kMouseAxisScale = 0.1f;   // axis units per pixel of mouse motion
inline constexpr int kMouseButtonCount = 3;      // 0 primary, 1 secondary, 2 middle

class InputBackend : public EngineSystem {
 public:
  InputBackend() = default;
  ~InputBackend() override;  // uninstalls itself from Input
  InputBackend(const InputBackend&) = delete;
  InputBackend& operator=(const InputBackend&) = delete;

  // Polls the device, then builds this frame's state from what it holds.
  void BeginFrame() final;

  // This frame's state (what Input forwards to).
  bool GetKey(KeyCode key) const;
  bool GetKeyDown(KeyCode key) const;
  bool GetKeyUp(KeyCode key) const;
  bool anyKey() const;
  bool anyKeyDown() const;
  // Smoothed value; unknown names read 0 with one error line per name.
  float GetAxis(std::string_view name);
  // Unsmoothed: -1, 0 or 1 for the keyboard axes; the set value for explicit ones.
  float GetAxisRaw(std::string_view name);
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // Index out of range: an error line and a touch with fingerId -1, phase Canceled.
  Touch GetTouch(int index) const;
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  glm::vec3 mousePosition() const { return {mousePosition_, 0.0f}; }
  glm::vec3 acceleration() const { return acceleration_; }  // in g
  const std::vector<std::string>& joystickNames() const { return joysticks_; }
  const std::string& inputString() const { return typed_; }  // UTF-8 typed this frame

  // Asks the device for typed text (on a phone this raises the on-screen keyboard).
  void SetTextInputActive(bool active);
  // The tilt read now becomes the neutral one (a phone has no recentre key: the pause
  // panels offer a button); nothing on a back-end without tilt.
  virtual void RecentreTilt() {}
  bool textInputActive() const { return textInputActive_; }

  // The first touch also acts as the primary pointer (position and button 0), as on
  // phones; set false to keep the two apart.
  bool simulateMouseWithTouches = true;

 protected:
  // Brings the device state up to date (a device layer pumps its events here).
  virtual void Poll() {}
  // Turns the device's text input on or off (SetTextInputActive forwards here).
  virtual void ApplyTextInputActive(bool /*active*/) {}

  void ReportKey(KeyCode key, bool down);
  void ReportMouseButton(int button, bool down);
  void ReportMousePosition(glm::vec2 position);  // the motion feeds the mouse axes
  // A new finger; an id still on the screen is taken as a move.
  void ReportTouchDown(int fingerId, glm::vec2 position);
  void ReportTouchMove(int fingerId, glm::vec2 position);
  // The finger leaves at `position`; `canceled` when the system took it away.
  void ReportTouchUp(int fingerId, glm::vec2 position, bool canceled = false);
  void ReportAcceleration(glm::vec3 g);
  // Sets an axis to a value read directly (a stick, a script); non-finite values are
  // refused with an error line.
  void ReportAxis(std::string name, float value);
  // Back to the keyboard or mouse for a built-in axis; an unset custom axis reads 0.
  void ClearAxis(std::string_view name);
  void ClearAxes();  // every axis set explicitly
  void ReportJoystickNames(std::vector<std::string> names);
  // Typed text, appended to this frame's; malformed UTF-8 is dropped with a warning line,
  // so readers can count and cut characters safely.
  void ReportText(std::string_view utf8);

  // Fingers on the screen in the device state (lifted ones until their last poll).
  struct Finger {
    int id = 0;
    glm::vec2 position{0.0f};
    bool down = true;
    bool canceled = false;
  };
  const std::vector<Finger>& deviceFingers() const { return device_.fingers; }

 private:
  using Keys = std::bitset<kKeyCodeCount>;
  using Buttons = std::array<bool, kMouseButtonCount>;

  struct DeviceState {
    Keys keys;
    Keys taps;  // went down since the last poll (held or not by now)
    Buttons buttons{};
    Buttons buttonTaps{};
    glm::vec2 mousePosition{0.0f};
    glm::vec2 mouseMotion{0.0f};  // since the last poll
    std::vector<Finger> fingers;
    glm::vec3 acceleration{0.0f};
    std::map<std::string, float, std::less<>> axes;
    std::vector<std::string> joysticks;
    std::string typed;  // since the last poll
  };
  // A keyboard axis eases towards its target over unscaled time.
  struct SmoothAxis {
    float target = 0;
    float value = 0;
    double lastTime = 0;
  };

  void BuildTouches();
  void AdvanceSmoothing();
  static float KeyAxisTarget(const Keys& keys, KeyCode negA, KeyCode negB, KeyCode posA,
                             KeyCode posB);
  Finger* FindFinger(int fingerId);
  bool ButtonInRange(int button) const;

  DeviceState device_;

  // This frame.
  Keys held_, down_, up_;
  Buttons buttonsHeld_{}, buttonsDown_{}, buttonsUp_{};
  glm::vec2 mousePosition_{0.0f};
  glm::vec2 mouseDelta_{0.0f};
  std::vector<Touch> touches_;
  glm::vec3 acceleration_{0.0f};
  std::vector<std::string> joysticks_;
  std::string typed_;
  bool textInputActive_ = false;
  std::map<std::string, float, std::less<>> axes_;
  SmoothAxis horizontal_, vertical_;
  std::vector<std::string> reportedUnknownAxes_;
};

// The rotation that takes a tilt reading to x = 0, keeping its forward/back lean (its y/z
// direction); a reading along x alone (the device on its edge) is taken to upright.
// nullopt for a reading too short to say (free fall, nothing read).
std::optional<glm::mat3> TiltNeutraliser(glm::vec3 reading);

class Input {
 public:
  static bool GetKey(KeyCode key);      // held this frame
  static bool GetKeyDown(KeyCode key);  // pressed this frame
  static bool GetKeyUp(KeyCode key);    // released this frame
  static bool anyKey();
  static bool anyKeyDown();
  static float GetAxis(std::string_view axisName);
  static float GetAxisRaw(std::string_view axisName);
  static int touchCount();
  static Touch GetTouch(int index);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static glm::vec3 mousePosition();
  static glm::vec3 acceleration();
  static std::vector<std::string> GetJoystickNames();
  static bool backKeyDown();         // Escape, which is also the phone's back key
  static void RecentreTilt();        // see InputBackend::RecentreTilt
  static std::string inputString();  // the text typed this frame, UTF-8 ("" for none)
  // Text input wanted (the UI asks while a field is being edited); a no-op with no
  // back-end installed.
  static void SetTextInputActive(bool active);

  // Not owned; nullptr uninstalls. With none installed every query reads as "nothing
  // pressed", with one warning line the first time.
  static void Install(InputBackend* backend);
  static InputBackend* current();

  // The built-in axis a name means, ignoring case ("mouse x" -> "Mouse X").
  static std::optional<std::string_view> BuiltInAxis(std::string_view name);
};

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF).
bool IsValidUtf8(std::string_view text);

}  // namespace lw
