#include "platform/input/sdl_input.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/scene_visuals.h"

namespace lw {
namespace {

std::optional<KeyCode> FromScancode(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
  }
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
  }
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
  }
  if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (s - SDL_SCANCODE_KP_1));
  }
  switch (s) {
    case SDL_SCANCODE_0:
      return KeyCode::Alpha0;
    case SDL_SCANCODE_KP_0:
      return KeyCode::Keypad0;
    case SDL_SCANCODE_KP_ENTER:
      return KeyCode::KeypadEnter;
    case SDL_SCANCODE_UP:
      return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN:
      return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT:
      return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT:
      return KeyCode::RightArrow;
    case SDL_SCANCODE_SPACE:
      return KeyCode::Space;
    case SDL_SCANCODE_RETURN:
      return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE:
      return KeyCode::Escape;
    case SDL_SCANCODE_AC_BACK:
      return KeyCode::Escape;  // a phone's back key
    case SDL_SCANCODE_BACKSPACE:
      return KeyCode::Backspace;
    case SDL_SCANCODE_TAB:
      return KeyCode::Tab;
    case SDL_SCANCODE_DELETE:
      return KeyCode::Delete;
    case SDL_SCANCODE_INSERT:
      return KeyCode::Insert;
    case SDL_SCANCODE_HOME:
      return KeyCode::Home;
    case SDL_SCANCODE_END:
      return KeyCode::End;
    case SDL_SCANCODE_PAGEUP:
      return KeyCode::PageUp;
    case SDL_SCANCODE_PAGEDOWN:
      return KeyCode::PageDown;
    case SDL_SCANCODE_LSHIFT:
      return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL:
      return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL:
      return KeyCode::RightControl;
    case SDL_SCANCODE_LALT:
      return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT:
      return KeyCode::RightAlt;
    case SDL_SCANCODE_MINUS:
      return KeyCode::Minus;
    case SDL_SCANCODE_EQUALS:
      return KeyCode::Equals;
    case SDL_SCANCODE_COMMA:
      return KeyCode::Comma;
    case SDL_SCANCODE_PERIOD:
      return KeyCode::Period;
    case SDL_SCANCODE_SLASH:
      return KeyCode::Slash;
    case SDL_SCANCODE_BACKSLASH:
      return KeyCode::Backslash;
    case SDL_SCANCODE_SEMICOLON:
      return KeyCode::Semicolon;
    case SDL_SCANCODE_APOSTROPHE:
      return KeyCode::Quote;
    case SDL_SCANCODE_LEFTBRACKET:
      return KeyCode::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET:
      return KeyCode::RightBracket;
    case SDL_SCANCODE_GRAVE:
      return KeyCode::BackQuote;
    default:
      return std::nullopt;
  }
}

// Extra keys a pad button presses besides its JoystickButton.
std::optional<KeyCode> PadKey(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_BACK:
    case SDL_CONTROLLER_BUTTON_B:
      return KeyCode::Escape;
    case SDL_CONTROLLER_BUTTON_A:
      return KeyCode::Return;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return KeyCode::UpArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return KeyCode::DownArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return KeyCode::LeftArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return KeyCode::RightArrow;
    default:
      return std::nullopt;
  }
}

float AxisValue(SDL_GameController* pad, SDL_GameControllerAxis axis) {
  return std::clamp(static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f, -1.0f,
                    1.0f);
}

constexpr float kTiltRate = 3.0f;  // emulated tilt, units per second (as the keyboard axes)

}  // namespace

SdlInput::SdlInput() {
  // Must precede SDL_Init: otherwise the accelerometer also appears as a joystick.
  SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) {
    Log::Warning(std::string("input: no gamepads or sensors: ") + SDL_GetError());
    return;
  }
  subsystems_ = true;
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
    accelerometer_ = SDL_SensorOpen(i);
    if (accelerometer_) {
      Log::Info(std::string("input: accelerometer ") + SDL_SensorGetDeviceName(i));
      break;
    }
  }
}

SdlInput::~SdlInput() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
  pads_.clear();
  if (accelerometer_) SDL_SensorClose(static_cast<SDL_Sensor*>(accelerometer_));
  if (subsystems_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
}

void SdlInput::SetKeyFrom(KeyCode key, Source source, bool down) {
  std::uint8_t& s = sources_[static_cast<std::size_t>(key)];
  const bool was = s != 0;
  s = down ? (s | source) : (s & ~source);
  if (was != (s != 0)) ReportKey(key, s != 0);
}

void SdlInput::PressBack() {
  // Down and up before the next poll still counts as one frame held (see input.h).
  ReportKey(KeyCode::Escape, true);
  ReportKey(KeyCode::Escape, sources_[static_cast<std::size_t>(KeyCode::Escape)] != 0);
}

glm::vec2 SdlInput::ToScreen(float x, float y, bool normalised) const {
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  if (normalised) return {x * w, (1.0f - y) * h};
  return {x, h - y};
}

int SdlInput::LowestFreeFinger() const {
  int id = 0;
  auto taken = [&](int candidate) {
    if (candidate == mouseFinger_) return true;
    for (const auto& [sdl, ours] : fingers_) {
      if (ours == candidate) return true;
    }
    for (const Finger& f : DeviceFingers()) {
      if (f.id == candidate) return true;
    }
    return false;
  };
  while (taken(id)) ++id;
  return id;
}

int SdlInput::FingerFor(std::int64_t sdlFinger, bool create) {
  auto it = fingers_.find(sdlFinger);
  if (it != fingers_.end()) return it->second;
  if (!create) return -1;
  const int id = LowestFreeFinger();
  fingers_[sdlFinger] = id;
  return id;
}

void SdlInput::OpenPad(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) {
    Log::Warning(std::string("input: a gamepad could not be opened: ") + SDL_GetError());
    return;
  }
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  if (pads_.count(id)) {
    SDL_GameControllerClose(pad);
    return;
  }
  pads_[id] = pad;
  const char* name = SDL_GameControllerName(pad);
  Log::Info(std::string("input: gamepad ") + (name ? name : "(unnamed)"));
  RefreshNames();
}

void SdlInput::ClosePad(std::int32_t instanceId) {
  auto it = pads_.find(instanceId);
  if (it == pads_.end()) return;
  SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
  pads_.erase(it);
  RefreshNames();
}

void SdlInput::RefreshNames() {
  std::vector<std::string> names;
  for (const auto& [id, pad] : pads_) {
    const char* name = SDL_GameControllerName(static_cast<SDL_GameController*>(pad));
    names.emplace_back(name ? name : "Gamepad");
  }
  ReportJoystickNames(std::move(names));
}

void SdlInput::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat) break;
      if (auto key = FromScancode(e.key.keysym.scancode)) {
        SetKeyFrom(*key, kKeyboard, e.type == SDL_KEYDOWN);
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      ReportMousePosition(
          ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), false));
      if (mouseFinger_ >= 0) {
        ReportTouchMove(mouseFinger_, ToScreen(static_cast<float>(e.motion.x),
                                               static_cast<float>(e.motion.y), false));
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      const glm::vec2 at =
          ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y), false);
      ReportMousePosition(at);
      int button = -1;
      if (e.button.button == SDL_BUTTON_LEFT) button = 0;
      if (e.button.button == SDL_BUTTON_RIGHT) button = 1;
      if (e.button.button == SDL_BUTTON_MIDDLE) button = 2;
      if (button < 0) break;
      ReportMouseButton(button, down);
      if (button == 0 && mouseActsAsTouch) {
        if (down && mouseFinger_ < 0) {
          mouseFinger_ = LowestFreeFinger();
          ReportTouchDown(mouseFinger_, at);
        } else if (!down && mouseFinger_ >= 0) {
          ReportTouchUp(mouseFinger_, at);
          mouseFinger_ = -1;
        }
      }
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const glm::vec2 at = ToScreen(e.tfinger.x, e.tfinger.y, true);
      const auto sdlFinger = static_cast<std::int64_t>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        ReportTouchDown(FingerFor(sdlFinger, true), at);
      } else if (e.type == SDL_FINGERMOTION) {
        const int id = FingerFor(sdlFinger, false);
        if (id >= 0) ReportTouchMove(id, at);
      } else {
        const int id = FingerFor(sdlFinger, false);
        if (id >= 0) ReportTouchUp(id, at);
        fingers_.erase(sdlFinger);
      }
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      OpenPad(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      ClosePad(e.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      const int b = e.cbutton.button;
      if (b >= 0 && b <= 15) {
        SetKeyFrom(static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + b), kPad,
                   down);
      }
      if (auto key = PadKey(b)) SetKeyFrom(*key, kPad, down);
      break;
    }
    case SDL_SENSORUPDATE:
      if (accelerometer_ &&
          e.sensor.which == SDL_SensorGetInstanceID(static_cast<SDL_Sensor*>(accelerometer_))) {
        // SDL reports the push away from the earth in m/s^2; the game wants g the other way
        // round (a phone lying flat reads (0, 0, -1)).
        sensorAcceleration_ =
            -glm::vec3(e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]) / SDL_STANDARD_GRAVITY;
        haveSensorReading_ = true;
      }
      break;
    default:
      break;
  }
}

void SdlInput::Poll() {
  const double now = Time::realtimeSinceStartup();
  const float dt =
      lastPoll_ < 0 ? 0.0f : static_cast<float>(std::clamp(now - lastPoll_, 0.0, 0.25));
  lastPoll_ = now;

  SDL_GameController* pad =
      pads_.empty() ? nullptr : static_cast<SDL_GameController*>(pads_.begin()->second);
  float stickX = 0;
  if (pad) {
    stickX = AxisValue(pad, SDL_CONTROLLER_AXIS_LEFTX);
    ReportAxis("LeftStickX", stickX);
    ReportAxis("LeftStickY", -AxisValue(pad, SDL_CONTROLLER_AXIS_LEFTY));
    ReportAxis("RightStickX", AxisValue(pad, SDL_CONTROLLER_AXIS_RIGHTX));
    ReportAxis("RightStickY", -AxisValue(pad, SDL_CONTROLLER_AXIS_RIGHTY));
    const float lt = AxisValue(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    const float rt = AxisValue(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    ReportAxis("LeftTrigger", lt);
    ReportAxis("RightTrigger", rt);
    if ((rt > kTriggerPressed) != triggerW_) {
      triggerW_ = !triggerW_;
      SetKeyFrom(KeyCode::W, kPad, triggerW_);
    }
    if ((lt > kTriggerPressed) != triggerS_) {
      triggerS_ = !triggerS_;
      SetKeyFrom(KeyCode::S, kPad, triggerS_);
    }
    // The stick steers while it is out of its dead zone; the keys steer again after.
    if (std::abs(stickX) > kStickDeadZone) {
      ReportAxis(std::string(kAxisHorizontal), stickX);
      stickSteers_ = true;
    } else if (stickSteers_) {
      InputBackend::ClearAxis(kAxisHorizontal);
      stickSteers_ = false;
    }
  } else if (stickSteers_) {
    InputBackend::ClearAxis(kAxisHorizontal);
    stickSteers_ = false;
  }

  if (accelerometer_ && haveSensorReading_) {
    ReportAcceleration(sensorAcceleration_);
  } else if (emulateAcceleration) {
    auto held = [&](KeyCode k) { return sources_[static_cast<std::size_t>(k)] != 0; };
    float target = 0;
    if (pad && std::abs(stickX) > kStickDeadZone) {
      target = stickX;
    } else {
      if (held(KeyCode::D) || held(KeyCode::RightArrow)) target += 1;
      if (held(KeyCode::A) || held(KeyCode::LeftArrow)) target -= 1;
    }
    const float step = kTiltRate * dt;
    emulatedTilt_ = std::abs(target - emulatedTilt_) <= step
                        ? target
                        : emulatedTilt_ + (target > emulatedTilt_ ? step : -step);
    const float x = emulatedTilt_;
    ReportAcceleration({x, -std::sqrt(std::max(0.0f, 1.0f - x * x)), 0.0f});
  }
}

}  // namespace lw
