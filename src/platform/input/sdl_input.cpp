/*
 * Turns SDL events and polled gamepad state into the Report* calls of InputBackend. HandleEvent
 * takes one event at a time and reports keys, pointer, touches and text straight away, while
 * sensor readings, the active pad and the display orientation are only stored. Poll then reads
 * sticks and triggers, chooses between the real accelerometer and a tilt made up from stick, mouse
 * or keys, applies the neutral tilt and reports the acceleration. Keys can be held by the keyboard
 * and by pads together, so they pass through a record of who holds what before a change is
 * reported.
 */
#include "platform/input/sdl_input.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/window/screen.h"

namespace lw {
namespace {

// Ranges that run in the same order on both sides are mapped by offset: SDL_SCANCODE_3 lies 2 past
// SDL_SCANCODE_1, which gives Alpha1 + 2 = Alpha3. Reordering those runs in KeyCode would break
// this without a build error. SDL puts 0 after 9 while KeyCode puts it before 1, so both zeros are
// handled in the switch. A key with no counterpart gives nullopt, and HandleEvent ignores it.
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
  // SDL axes run from -32768 to 32767, so the lowest value divides to just under -1 and needs the
  // clamp. Triggers rest at 0 and give 0 to 1.
  return std::clamp(static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f, -1.0f,
                    1.0f);
}

// 0 inside the dead zone, then rising from 0 so that the edge of the zone is no step.
float DeadZoned(float v, float zone) {
  const float a = std::abs(v);
  if (a <= zone) return 0;
  // With a zone of 0.2, an input of -0.6 gives (0.6 - 0.2) / 0.8 = 0.5 and, with the sign put
  // back, -0.5. The zone has to be below 1, or the division breaks down.
  return std::copysign(std::min(1.0f, (a - zone) / (1.0f - zone)), v);
}

// Lands exactly on the target once it is within a step, so it cannot swing around it: with a step
// of 0.25, 0.9 towards 1 returns 1, and 0 towards -1 returns -0.25.
float MoveTowards(float value, float target, float maxStep) {
  if (std::abs(target - value) <= maxStep) return target;
  return value + (target > value ? maxStep : -maxStep);
}

// HandleEvent compares raw SDL button numbers with kRecentreButton, and FromSdl casts SDL's
// orientation numbers directly, so these constants must keep SDL's values. The build stops if they
// drift apart.
static_assert(SdlInput::kRecentreButton == SDL_CONTROLLER_BUTTON_Y);
static_assert(static_cast<int>(DisplayOrientation::Landscape) == SDL_ORIENTATION_LANDSCAPE);
static_assert(static_cast<int>(DisplayOrientation::LandscapeFlipped) ==
              SDL_ORIENTATION_LANDSCAPE_FLIPPED);
static_assert(static_cast<int>(DisplayOrientation::Portrait) == SDL_ORIENTATION_PORTRAIT);
static_assert(static_cast<int>(DisplayOrientation::PortraitFlipped) ==
              SDL_ORIENTATION_PORTRAIT_FLIPPED);

// Anything outside the four known orientations becomes Unknown, which ToDisplayAxes treats like
// Portrait: the reading is left unturned.
DisplayOrientation FromSdl(int orientation) {
  return orientation >= SDL_ORIENTATION_LANDSCAPE && orientation <= SDL_ORIENTATION_PORTRAIT_FLIPPED
             ? static_cast<DisplayOrientation>(orientation)
             : DisplayOrientation::Unknown;
}

// Same order as values[] in PollPads, which pairs the two by index.
const char* const kPadAxes[] = {"LeftStickX",  "LeftStickY",  "RightStickX",
                                "RightStickY", "LeftTrigger", "RightTrigger"};

}  // namespace
// Turns a reading from the device's own axes to those of the picture, in quarter turns about z, so
// z is untouched. In Landscape a pull of (-1, 0, 0) along the device becomes (0, -1, 0), straight
// down on the display.
glm::vec3 ToDisplayAxes(glm::vec3 d, DisplayOrientation orientation) {
  switch (orientation) {
    case DisplayOrientation::Landscape:  // right side up: the display's up is the device's x
      return {-d.y, d.x, d.z};
    case DisplayOrientation::LandscapeFlipped:
      return {d.y, -d.x, d.z};
    case DisplayOrientation::PortraitFlipped:
      return {-d.x, -d.y, d.z};
    case DisplayOrientation::Portrait:
    case DisplayOrientation::Unknown:
      break;
  }
  return d;
}

SdlInput::SdlInput() {
  // The display can be asked only while SDL's video is up; later changes arrive as
  // SDL_DISPLAYEVENT.
  if (SDL_WasInit(SDL_INIT_VIDEO)) orientation_ = FromSdl(SDL_GetDisplayOrientation(0));
  // Must precede SDL_Init: otherwise the accelerometer also appears as a joystick.
  SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) {
    Log::Warning(std::string("input: no gamepads or sensors: ") + SDL_GetError());
    return;
  }
  // Set only after the init succeeded, so the destructor quits just what was started here.
  subsystems_ = true;
  // Takes the first accelerometer that opens; one that fails to open is passed over and the search
  // goes on.
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
    accelerometer_ = SDL_SensorOpen(i);
    if (accelerometer_) {
      Log::Info(std::string("input: accelerometer ") + SDL_SensorGetDeviceName(i));
      break;
    }
  }
}

// Pads and sensor are closed before their subsystems are quit, since the handles belong to those
// subsystems.
SdlInput::~SdlInput() {
  for (auto& [id, pad] : pads_)
    SDL_GameControllerClose(static_cast<SDL_GameController*>(pad.controller));
  pads_.clear();
  if (accelerometer_) SDL_SensorClose(static_cast<SDL_Sensor*>(accelerometer_));
  if (subsystems_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
}

// Each key has a set of source bits, and the device state hears only of the step between no holder
// and some holder. If W is held by the keyboard and by a pad trigger, letting go of the keyboard
// leaves the pad's bit set and nothing is reported; the key goes up when the trigger is released
// too.
void SdlInput::SetKeyFrom(KeyCode key, Source source, bool down) {
  std::uint8_t& s = sources_[static_cast<std::size_t>(key)];
  const bool was = s != 0;
  s = down ? (s | source) : (s & ~source);
  if (was != (s != 0)) ReportKey(key, s != 0);
}

// All pads share the single kPad bit, so it may be cleared only when no pad holds the key. The
// keys of each pad are therefore kept apart and searched on every change.
void SdlInput::SetPadKey(std::int32_t pad, KeyCode key, bool down) {
  const auto k = static_cast<std::size_t>(key);
  padKeys_[pad].set(k, down);
  bool anyPad = false;
  for (const auto& [id, keys] : padKeys_) anyPad = anyPad || keys.test(k);
  SetKeyFrom(key, kPad, anyPad);
}

void SdlInput::PressBack() {
  // Down and up before the next poll still counts as one frame held (see input.h).
  ReportKey(KeyCode::Escape, true);
  // Falls back to the real state: if a keyboard or pad still holds Escape it stays down, otherwise
  // it is released.
  ReportKey(KeyCode::Escape, sources_[static_cast<std::size_t>(KeyCode::Escape)] != 0);
}

void SdlInput::ReportAccelerometer(float x, float y, float z) {
  // A bad reading is dropped and the last good one stays in use. The warning is given once, as a
  // faulty sensor could repeat it with every event.
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
    if (!reportedBadSensor_) Log::Warning("input: the accelerometer sent a non-finite reading");
    reportedBadSensor_ = true;
    return;
  }
  // SDL reports the push away from the earth; the game wants g the other way round (a
  // phone lying flat reads (0, 0, -1)).
  sensorAcceleration_ = -glm::vec3(x, y, z) / SDL_STANDARD_GRAVITY;
  // Poll considers the sensor only once this is set, so a device that has an accelerometer but has
  // sent nothing yet still gets the made-up tilt.
  haveSensorReading_ = true;
}

// SDL counts y down from the top, the game up from the bottom. On a 1280 x 720 screen, pixel (100,
// 100) becomes (100, 620), and a normalised (0.25, 0.25) becomes (320, 540).
glm::vec2 SdlInput::ToScreen(float x, float y, bool normalised) const {
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  if (normalised) return {x * w, (1.0f - y) * h};
  return {x, h - y};
}

// An id is free only if the mouse finger, the SDL finger map and the device state all lack it. The
// last check matters for a finger lifted since the last poll: it has left the map but is still
// listed, and a new touch must not be merged with it.
int SdlInput::lowestFreeFinger() const {
  int id = 0;
  auto taken = [&](int candidate) {
    if (candidate == mouseFinger_) return true;
    for (const auto& [sdl, ours] : fingers_) {
      if (ours == candidate) return true;
    }
    for (const Finger& f : deviceFingers()) {
      if (f.id == candidate) return true;
    }
    return false;
  };
  while (taken(id)) ++id;
  return id;
}

// Gives SDL's 64-bit finger ids small numbers that last as long as the touch. Only a finger down
// creates one; motion or an up for an unknown finger gets -1, and the caller drops it.
int SdlInput::FingerFor(std::int64_t sdlFinger, bool create) {
  auto it = fingers_.find(sdlFinger);
  if (it != fingers_.end()) return it->second;
  if (!create) return -1;
  const int id = lowestFreeFinger();
  fingers_[sdlFinger] = id;
  return id;
}

void SdlInput::OpenPad(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    Log::Warning(std::string("input: a gamepad could not be opened: ") + SDL_GetError());
    return;
  }
  // The device index only serves to open the pad; later events name it by this instance id, which
  // is therefore the key in pads_ and padKeys_.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  // SDL counts opens of the same pad, so closing this second handle leaves the first one working.
  if (pads_.count(id)) {
    SDL_GameControllerClose(controller);
    return;
  }
  pads_[id].controller = controller;
  if (activePad_ < 0) activePad_ = id;
  const char* name = SDL_GameControllerName(controller);
  Log::Info(std::string("input: gamepad ") + (name ? name : "(unnamed)"));
  RefreshNames();
}

void SdlInput::ClosePad(std::int32_t instanceId) {
  // Whatever it held is let go, or a key held at the moment of unplugging would stick.
  if (auto keys = padKeys_.find(instanceId); keys != padKeys_.end()) {
    // A copy, because SetPadKey clears bits in the stored set during the loop. The entry is erased
    // only afterwards, as SetPadKey would create it anew.
    const std::bitset<kKeyCodeCount> held = keys->second;
    for (std::size_t k = 0; k < kKeyCodeCount; ++k) {
      if (held.test(k)) SetPadKey(instanceId, static_cast<KeyCode>(k), false);
    }
    padKeys_.erase(instanceId);
  }
  auto it = pads_.find(instanceId);
  if (it == pads_.end()) return;
  SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second.controller));
  pads_.erase(it);
  // If the active pad left, a remaining one takes over; -1 means none, and OpenPad then picks the
  // next pad to arrive.
  if (activePad_ == instanceId) activePad_ = pads_.empty() ? -1 : pads_.begin()->first;
  Log::Info("input: a gamepad was disconnected");
  RefreshNames();
}

void SdlInput::RefreshNames() {
  std::vector<std::string> names;
  for (const auto& [id, pad] : pads_) {
    const char* name = SDL_GameControllerName(static_cast<SDL_GameController*>(pad.controller));
    names.emplace_back(name ? name : "Gamepad");
  }
  ReportJoystickNames(std::move(names));
}

void SdlInput::ApplyTextInputActive(bool active) {
  // Asked every frame: only a change reaches the platform (it may raise or drop the
  // on-screen keyboard each time).
  if ((SDL_IsTextInputActive() == SDL_TRUE) == active) return;
  if (active) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

void SdlInput::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_TEXTINPUT:
      // The text buffer is fixed size; never read past it, terminated or not.
      ReportText({e.text.text, strnlen(e.text.text, sizeof e.text.text)});
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat is the system's doing, not a new press.
      if (e.key.repeat) break;
      if (auto key = FromScancode(e.key.keysym.scancode)) {
        SetKeyFrom(*key, kKeyboard, e.type == SDL_KEYDOWN);
        if (*key == kRecentreKey && e.type == SDL_KEYDOWN) RecentreTilt();
      }
      break;
    case SDL_MOUSEMOTION: {
      // SDL also makes mouse events out of touches. Those are skipped here and for buttons,
      // because the SDL_FINGER events already report the same touch.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      const glm::vec2 at =
          ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), false);
      ReportMousePosition(at);
      pointerX_ = at.x;
      // While the left button acts as a finger, the drag moves that finger as well.
      if (mouseFinger_ >= 0) ReportTouchMove(mouseFinger_, at);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      const glm::vec2 at =
          ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y), false);
      // The position goes first, so the press is reported with the pointer already in place.
      ReportMousePosition(at);
      pointerX_ = at.x;
      int button = -1;
      if (e.button.button == SDL_BUTTON_LEFT) button = 0;
      if (e.button.button == SDL_BUTTON_RIGHT) button = 1;
      if (e.button.button == SDL_BUTTON_MIDDLE) button = 2;
      if (button < 0) break;
      ReportMouseButton(button, down);
      if (button == 0 && mouseActsAsTouch) {
        // mouseFinger_ also tells whether the mouse is touching at all (-1 for no), so a second
        // down adds no finger and an up without a down is ignored.
        if (down && mouseFinger_ < 0) {
          mouseFinger_ = lowestFreeFinger();
          ReportTouchDown(mouseFinger_, at);
        } else if (!down && mouseFinger_ >= 0) {
          ReportTouchUp(mouseFinger_, at);
          mouseFinger_ = -1;
        }
      }
      if (button == 1) {
        // Measured from where the button went down, so pressing it never jerks the tilt.
        mouseTilting_ = down;
        mouseTiltAnchor_ = at.x;
      }
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const glm::vec2 at = ToScreen(e.tfinger.x, e.tfinger.y, true);
      const auto sdlFinger = static_cast<std::int64_t>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        // A finger down always ends up with an id, so unlike the two cases below it needs no
        // check.
        ReportTouchDown(FingerFor(sdlFinger, true), at);
      } else if (e.type == SDL_FINGERMOTION) {
        const int id = FingerFor(sdlFinger, false);
        if (id >= 0) ReportTouchMove(id, at);
      } else {
        const int id = FingerFor(sdlFinger, false);
        if (id >= 0) ReportTouchUp(id, at);
        // Forgets the mapping after the lift is reported; SDL may use the same id for a later
        // touch, which then gets a fresh number.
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
    case SDL_CONTROLLERAXISMOTION:
      // The active pad is the one last used. Movement inside the dead zone does not count, or a
      // drifting stick on an idle pad would take over.
      if (pads_.count(e.caxis.which) &&
          std::abs(static_cast<float>(e.caxis.value) / 32767.0f) > kStickDeadZone) {
        activePad_ = e.caxis.which;
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      const std::int32_t pad = e.cbutton.which;
      const int b = e.cbutton.button;
      if (down && pads_.count(pad)) activePad_ = pad;
      // KeyCode has 16 joystick buttons, 0 to 15; a higher number would run past the end of the
      // enum.
      if (b >= 0 && b <= 15) {
        SetPadKey(pad, static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + b), down);
      }
      // One button can hold two keys: A presses JoystickButton0 and also Return, so menus made for
      // the keyboard work with a pad.
      if (auto key = PadKey(b)) SetPadKey(pad, *key, down);
      if (b == kRecentreButton && down) RecentreTilt();
      break;
    }
    case SDL_DISPLAYEVENT:
      if (e.display.event == SDL_DISPLAYEVENT_ORIENTATION && e.display.display == 0) {
        orientation_ = FromSdl(e.display.data1);
      }
      break;
    case SDL_SENSORUPDATE:
      // Other sensors may send updates too; only the one opened in the constructor is read.
      if (accelerometer_ &&
          e.sensor.which == SDL_SensorGetInstanceID(static_cast<SDL_Sensor*>(accelerometer_))) {
        ReportAccelerometer(e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]);
      }
      break;
    default:
      break;
  }
}

float SdlInput::PollPads() {
  // Triggers press W and S on any pad.
  for (auto& [id, pad] : pads_) {
    auto* controller = static_cast<SDL_GameController*>(pad.controller);
    const bool w = AxisValue(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kTriggerPressed;
    const bool s = AxisValue(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > kTriggerPressed;
    // Only a change is passed on, so a resting trigger does not write its keys every frame.
    if (w != pad.triggerW) SetPadKey(id, KeyCode::W, w);
    if (s != pad.triggerS) SetPadKey(id, KeyCode::S, s);
    pad.triggerW = w;
    pad.triggerS = s;
  }

  auto active = pads_.find(activePad_);
  // Without an active pad the zeros are reported all the same, so the pad axes stay known names
  // that read 0 instead of giving an error line.
  float values[6] = {0, 0, 0, 0, 0, 0};
  if (active != pads_.end()) {
    auto* controller = static_cast<SDL_GameController*>(active->second.controller);
    values[0] = AxisValue(controller, SDL_CONTROLLER_AXIS_LEFTX);
    // SDL's stick y grows downwards; negated, pushing up is positive, as for the Vertical axis.
    values[1] = -AxisValue(controller, SDL_CONTROLLER_AXIS_LEFTY);
    values[2] = AxisValue(controller, SDL_CONTROLLER_AXIS_RIGHTX);
    values[3] = -AxisValue(controller, SDL_CONTROLLER_AXIS_RIGHTY);
    values[4] = AxisValue(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    values[5] = AxisValue(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
  }
  for (int i = 0; i < 6; ++i) ReportAxis(kPadAxes[i], values[i]);

  // The stick drives the built-in axes while it is out of its dead zone; the keys after.
  const float x = DeadZoned(values[0], kStickDeadZone);
  const float y = DeadZoned(values[1], kStickDeadZone);
  // A stick at rest must clear the axis, not report 0: an explicit 0 would override the keys for
  // good. The flag makes that happen once, on the way back into the dead zone, so a value set by
  // other means is not wiped every frame.
  if (x != 0) {
    ReportAxis(std::string(kAxisHorizontal), x);
    stickSteers_ = true;
  } else if (stickSteers_) {
    InputBackend::ClearAxis(kAxisHorizontal);
    stickSteers_ = false;
  }
  if (y != 0) {
    ReportAxis(std::string(kAxisVertical), y);
    stickDrives_ = true;
  } else if (stickDrives_) {
    InputBackend::ClearAxis(kAxisVertical);
    stickDrives_ = false;
  }
  return x;
}

// The sideways tilt from -1 to 1 for when no sensor reading is used. Any connected pad decides it
// alone, even with its stick at rest; then comes a drag with the right mouse button, then the
// keyboard. The value is kept between calls so the keys can ease it from wherever the last source
// left it.
float SdlInput::MadeUpTilt(float stickX, float dt) {
  if (!pads_.empty()) {
    emulatedTilt_ = stickX;
  } else if (mouseTilting_ && tiltWithRightMouse) {
    // The drag is measured against a share of the screen width: half the span to the right gives
    // 0.5, the full span or more gives 1. The lower bound of 1 avoids a division by zero while the
    // screen has no width.
    const float span = kMouseTiltSpan * static_cast<float>(std::max(1, Screen::width()));
    emulatedTilt_ = std::clamp((pointerX_ - mouseTiltAnchor_) / span, -1.0f, 1.0f);
  } else {
    // Looks at the keyboard bit alone, so arrows pressed by a pad do not count. Opposite keys
    // cancel to a target of 0.
    auto held = [&](KeyCode k) { return sources_[static_cast<std::size_t>(k)] & kKeyboard; };
    float target = 0;
    if (held(KeyCode::D) || held(KeyCode::RightArrow)) target += 1;
    if (held(KeyCode::A) || held(KeyCode::LeftArrow)) target -= 1;
    emulatedTilt_ = MoveTowards(emulatedTilt_, target, kTiltRate * dt);
  }
  return emulatedTilt_;
}

void SdlInput::Poll() {
  const double now = Time::realtimeSinceStartup();
  const float dt =
      lastPoll_ < 0 ? 0.0f : static_cast<float>(std::clamp(now - lastPoll_, 0.0, 0.25));
  lastPoll_ = now;

  // Runs first because the choice of tilt source below depends on the stick.
  const float stickX = PollPads();

  TiltSource source = TiltSource::None;
  glm::vec3 reading(0.0f);
  // A deflected stick overrides even a real sensor; once it is back in its dead zone, the sensor
  // takes over again.
  const bool padSteers = emulateAcceleration && !pads_.empty() && stickX != 0;
  if (haveSensorReading_ && !padSteers) {
    source = TiltSource::Sensor;
    reading = ToDisplayAxes(sensorAcceleration_, orientation_);
  } else if (emulateAcceleration) {
    source = TiltSource::MadeUp;
    const float x = MadeUpTilt(stickX, dt);
    // Keeps the made-up pull at a length of 1 g: x = 0.6 gives y = -0.8. The max guards the root
    // against a negative value from rounding.
    reading = {x, -std::sqrt(std::max(0.0f, 1.0f - x * x)), 0.0f};
  }

  // Recentring waits for this point because the source and its reading are known only now. The
  // request is dropped even if it fails, so it is not retried, or warned about, every frame.
  if (recentrePending_) {
    recentrePending_ = false;
    const auto neutral = source == TiltSource::None ? std::nullopt : TiltNeutraliser(reading);
    if (!neutral) {
      Log::Warning("input: no tilt reading to recentre on; kept the neutral tilt");
    } else {
      (source == TiltSource::Sensor ? sensorNeutral_ : madeUpNeutral_) = *neutral;
      Log::Info("input: tilt recentred");
    }
  }
  // Sensor and made-up tilt each have their own neutral, so recentring a phone held at a slant
  // does not skew the stick or keys. With no source nothing is reported.
  if (source != TiltSource::None) {
    ReportAcceleration((source == TiltSource::Sensor ? sensorNeutral_ : madeUpNeutral_) * reading);
  }
}

}  // namespace lw
