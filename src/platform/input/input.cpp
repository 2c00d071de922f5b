// Edges, smoothing and touch phases from the device state; the Input facade.
#include "platform/input/input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace lw {
namespace {

// A plain pointer that owns nothing; the back-end's destructor clears it if it is still the
// installed one.
InputBackend* gInstalled = nullptr;

// Steps towards the target without overshooting: from 0.9 to 1 with a step of 0.3 it returns
// exactly 1.
float MoveTowards(float value, float target, float maxStep) {
  if (std::abs(target - value) <= maxStep) return target;
  return value + (target > value ? maxStep : -maxStep);
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // The sizes must be compared first, because std::equal reads as many characters from b as a has.
  // The casts are needed since tolower is undefined for negative char values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The length of the well-formed UTF-8 sequence starting text[i], or 0.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = at(i);
  if (lead < 0x80) return 1;
  std::size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the second byte's range
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    if (lead == 0xE0) lo = 0xA0;  // overlong
    if (lead == 0xED) hi = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    if (lead == 0xF0) lo = 0x90;  // overlong
    if (lead == 0xF4) hi = 0x8F;  // past U+10FFFF
  } else {
    return 0;
  }
  // The text ends inside the sequence; this also keeps the reads below within bounds.
  if (i + n > text.size()) return 0;
  if (at(i + 1) < lo || at(i + 1) > hi) return 0;
  // The second byte had its own range above; the remaining ones only need the continuation pattern
  // 10xxxxxx.
  for (std::size_t k = 2; k < n; ++k) {
    if ((at(i + k) & 0xC0) != 0x80) return 0;
  }
  return n;
}

// Tells a touch that can still go on from one already reported as finished, so a finger id used
// again starts a new touch.
bool Ongoing(TouchPhase phase) {
  return phase != TouchPhase::Ended && phase != TouchPhase::Canceled;
}

}  // namespace

InputBackend::~InputBackend() {
  // Otherwise the facade would keep calling a destroyed object. The check leaves a different
  // back-end installed in the meantime alone.
  if (Input::current() == this) Input::Install(nullptr);
}

// ---------------------------------------------------------------------------------------
// The frame's state

void InputBackend::BeginFrame() {
  // Comes first, so that whatever is reported from inside Poll still counts for this frame.
  Poll();
  // The last frame's easing ends with the last frame's target, before the new one is set.
  AdvanceSmoothing();

  // A key pressed and released between two frames is gone from keys but still in taps. It reads as
  // held for this one frame, with its down edge now and its up edge in the next.
  const Keys keys = device_.keys | device_.taps;
  // Both edges compare with the previous frame's held_, so they must be computed before it is
  // overwritten.
  down_ = keys & ~held_;
  up_ = held_ & ~keys;
  held_ = keys;
  device_.taps.reset();

  BuildTouches();

  mousePosition_ = device_.mousePosition;
  bool touchHeld = false;
  if (simulateMouseWithTouches && !touches_.empty()) {
    auto active = std::find_if(touches_.begin(), touches_.end(),
                               [](const Touch& t) { return Ongoing(t.phase); });
    touchHeld = active != touches_.end();
    // When no finger is still down, the finished touch supplies the position, so the button's
    // release is seen where the finger lifted.
    mousePosition_ = (touchHeld ? *active : touches_.front()).position;
    device_.mousePosition = mousePosition_;  // the pointer stays where the finger left it
  }
  for (int b = 0; b < kMouseButtonCount; ++b) {
    // An ongoing touch counts as button 0, while taps keep a short click visible for one frame, as
    // with the keys.
    const bool held = device_.buttons[b] || device_.buttonTaps[b] || (b == 0 && touchHeld);
    buttonsDown_[b] = held && !buttonsHeld_[b];
    buttonsUp_[b] = !held && buttonsHeld_[b];
    buttonsHeld_[b] = held;
    device_.buttonTaps[b] = false;
  }
  // Takes all motion reported since the last frame and starts again from zero. Finger movement
  // copied into the position above isn't part of it.
  mouseDelta_ = device_.mouseMotion;
  device_.mouseMotion = glm::vec2(0.0f);

  acceleration_ = device_.acceleration;
  joysticks_ = device_.joysticks;
  axes_ = device_.axes;
  typed_ = std::move(device_.typed);
  // A moved-from string has unspecified content, so it must be emptied before new text is
  // appended.
  device_.typed.clear();

  // Uses the held_ just computed. Only the target changes here; the eased value follows in later
  // calls to AdvanceSmoothing.
  horizontal_.target =
      KeyAxisTarget(held_, KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow);
  vertical_.target =
      KeyAxisTarget(held_, KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow);
}

// Builds the new touch list by comparing each finger with its touch in the previous frame. A
// finger that goes down and up between two frames reads Began now and Ended in the next, then
// disappears.
void InputBackend::BuildTouches() {
  std::vector<Touch> next;
  next.reserve(device_.fingers.size());
  std::vector<int> ended;
  for (const Finger& f : device_.fingers) {
    // Finished touches don't match, so a finger that returns under the same id begins afresh
    // instead of continuing the old touch.
    auto prev = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) {
      return t.fingerId == f.id && Ongoing(t.phase);
    });
    Touch t;
    t.fingerId = f.id;
    t.position = f.position;
    if (prev == touches_.end()) {
      // Seen for the first time, even if already lifted: it ends next frame.
      t.phase = TouchPhase::Began;
    } else {
      t.deltaPosition = f.position - prev->position;
      if (!f.down) {
        t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
        ended.push_back(f.id);
      } else {
        t.phase = t.deltaPosition != glm::vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
      }
    }
    next.push_back(t);
  }
  // Removes only fingers whose end was reported in this pass. One lifted before it was first seen
  // stays, because its Ended phase is still due.
  std::erase_if(device_.fingers, [&](const Finger& f) {
    return !f.down && std::find(ended.begin(), ended.end(), f.id) != ended.end();
  });
  touches_ = std::move(next);
}

// Either key of a side counts once and opposite sides cancel out: both positive keys give 1, and
// one from each side gives 0.
float InputBackend::KeyAxisTarget(const Keys& keys, KeyCode negA, KeyCode negB, KeyCode posA,
                                  KeyCode posB) {
  auto held = [&](KeyCode k) { return keys.test(static_cast<std::size_t>(k)); };
  float target = 0;
  if (held(posA) || held(posB)) target += 1;
  if (held(negA) || held(negB)) target -= 1;
  return target;
}

// Moves both axes by the time since their own last update. Calls from BeginFrame and GetAxis can
// therefore mix freely: a second call at the same clock time changes nothing.
void InputBackend::AdvanceSmoothing() {
  // Measured on the unscaled clock, which (unlike the frame time) also reads right from
  // inside a fixed step, and restarts with a new engine.
  const double now = Time::unscaledTime();
  for (SmoothAxis* axis : {&horizontal_, &vertical_}) {
    // After Time::Reset the clock can lie behind lastTime. The negative gap counts as 0, and
    // lastTime takes up the restarted clock.
    const float dt = static_cast<float>(std::max(0.0, now - axis->lastTime));
    axis->lastTime = now;
    if (dt == 0) continue;
    if (axis->target != 0) {
      // Snap: reversing starts from rest rather than easing back through it.
      if (axis->value != 0 && (axis->value > 0) != (axis->target > 0)) axis->value = 0;
      axis->value = MoveTowards(axis->value, axis->target, kAxisSensitivity * dt);
    } else {
      axis->value = MoveTowards(axis->value, 0, kAxisGravity * dt);
    }
  }
}

// ---------------------------------------------------------------------------------------
// Queries

namespace {
bool KeyInRange(KeyCode key) {
  // Rejects None and values past the last key before they become bit positions; an out-of-range
  // position would make the bitset throw.
  return key != KeyCode::None && static_cast<std::size_t>(key) < kKeyCodeCount;
}
}  // namespace

bool InputBackend::GetKey(KeyCode key) const {
  return KeyInRange(key) && held_.test(static_cast<std::size_t>(key));
}
bool InputBackend::GetKeyDown(KeyCode key) const {
  return KeyInRange(key) && down_.test(static_cast<std::size_t>(key));
}
bool InputBackend::GetKeyUp(KeyCode key) const {
  return KeyInRange(key) && up_.test(static_cast<std::size_t>(key));
}
bool InputBackend::anyKey() const { return held_.any(); }
bool InputBackend::anyKeyDown() const { return down_.any(); }

// A reported axis comes first and may replace a built-in one of the same name. The two key axes
// are then eased, and all others go to GetAxisRaw without smoothing.
float InputBackend::GetAxis(std::string_view name) {
  if (auto it = axes_.find(name); it != axes_.end()) return it->second;
  if (name == kAxisHorizontal || name == kAxisVertical) {
    // Brings the value up to the current clock, which may have moved since BeginFrame.
    AdvanceSmoothing();
    return name == kAxisHorizontal ? horizontal_.value : vertical_.value;
  }
  return GetAxisRaw(name);
}

float InputBackend::GetAxisRaw(std::string_view name) {
  if (auto it = axes_.find(name); it != axes_.end()) return it->second;
  if (name == kAxisHorizontal) return horizontal_.target;
  if (name == kAxisVertical) return vertical_.target;
  if (name == kAxisMouseX) return mouseDelta_.x * kMouseAxisScale;
  if (name == kAxisMouseY) return mouseDelta_.y * kMouseAxisScale;
  // Each unknown name is logged once and remembered, so a query repeated every frame doesn't flood
  // the log.
  if (std::find(reportedUnknownAxes_.begin(), reportedUnknownAxes_.end(), name) ==
      reportedUnknownAxes_.end()) {
    reportedUnknownAxes_.emplace_back(name);
    Log::Error("input: there is no axis named '" + std::string(name) + "'; it reads 0");
  }
  return 0;
}

Touch InputBackend::GetTouch(int index) const {
  // A bad index gives a default Touch and a log entry instead of reading past the list.
  if (index < 0 || index >= touchCount()) {
    Log::Error("input: GetTouch(" + std::to_string(index) + ") with " +
               std::to_string(touchCount()) + " touches");
    return Touch{};
  }
  return touches_[static_cast<std::size_t>(index)];
}

// Guards every use of the fixed-size button arrays, for queries and reports alike.
bool InputBackend::ButtonInRange(int button) const {
  return button >= 0 && button < kMouseButtonCount;
}
bool InputBackend::GetMouseButton(int button) const {
  return ButtonInRange(button) && buttonsHeld_[button];
}
bool InputBackend::GetMouseButtonDown(int button) const {
  return ButtonInRange(button) && buttonsDown_[button];
}
bool InputBackend::GetMouseButtonUp(int button) const {
  return ButtonInRange(button) && buttonsUp_[button];
}

// ---------------------------------------------------------------------------------------
// Reports from the back-end

void InputBackend::ReportKey(KeyCode key, bool down) {
  if (!KeyInRange(key)) return;
  const auto i = static_cast<std::size_t>(key);
  // Only a change from up to down is a tap. If a repeated down report of a held key counted too, a
  // release before the next frame would be seen one frame late.
  if (down && !device_.keys.test(i)) device_.taps.set(i);
  device_.keys.set(i, down);
}

void InputBackend::ReportMouseButton(int button, bool down) {
  if (!ButtonInRange(button)) return;
  if (down && !device_.buttons[button]) device_.buttonTaps[button] = true;
  device_.buttons[button] = down;
}

void InputBackend::ReportMousePosition(glm::vec2 position) {
  // One NaN or infinite value would spoil the motion sum, and the stored position would carry it
  // into later differences.
  if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;
  // Adds up all reports between frames: moving from 0 to 5 and back to 3 leaves a motion of 3.
  device_.mouseMotion += position - device_.mousePosition;
  device_.mousePosition = position;
}

// The pointer leads into the fingers vector, so it must not be kept across a call that adds or
// removes fingers.
InputBackend::Finger* InputBackend::FindFinger(int fingerId) {
  auto it = std::find_if(device_.fingers.begin(), device_.fingers.end(),
                         [&](const Finger& f) { return f.id == fingerId; });
  return it == device_.fingers.end() ? nullptr : &*it;
}

void InputBackend::ReportTouchDown(int fingerId, glm::vec2 position) {
  // A known finger keeps its record. If it lifts and lands again between two frames, an already
  // ongoing touch simply continues, with no Ended or Began.
  if (Finger* f = FindFinger(fingerId)) {
    f->position = position;
    f->down = true;
    f->canceled = false;
    return;
  }
  device_.fingers.push_back(Finger{fingerId, position, true, false});
}

void InputBackend::ReportTouchMove(int fingerId, glm::vec2 position) {
  // Moves after the lift are ignored, so the touch ends at the position given by the lift.
  if (Finger* f = FindFinger(fingerId); f && f->down) f->position = position;
}

void InputBackend::ReportTouchUp(int fingerId, glm::vec2 position, bool canceled) {
  Finger* f = FindFinger(fingerId);
  // A second lift is ignored too; the first one's position and canceled flag stand until the touch
  // is reported.
  if (!f || !f->down) return;
  f->position = position;
  f->down = false;
  f->canceled = canceled;
}

void InputBackend::ReportAcceleration(glm::vec3 g) {
  if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) {
    Log::Error("input: acceleration must be finite; kept the last value");
    return;
  }
  device_.acceleration = g;
}

void InputBackend::ReportAxis(std::string name, float value) {
  if (!std::isfinite(value)) {
    Log::Error("input: axis '" + name + "' must be a finite number; kept the last value");
    return;
  }
  // The value stays until it is replaced or cleared, but queries see any such change only after
  // the next BeginFrame copies the axes.
  device_.axes[std::move(name)] = value;
}

void InputBackend::ClearAxis(std::string_view name) {
  if (auto it = device_.axes.find(name); it != device_.axes.end()) device_.axes.erase(it);
}

void InputBackend::ClearAxes() { device_.axes.clear(); }

void InputBackend::ReportJoystickNames(std::vector<std::string> names) {
  device_.joysticks = std::move(names);
}

// Keeps the well-formed sequences and skips bad bytes one at a time, so "a", 0xFF, "b" is stored
// as "ab". A character split over two calls is lost, because each call is checked by itself.
void InputBackend::ReportText(std::string_view utf8) {
  bool dropped = false;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t n = Utf8SequenceLength(utf8, i);
    if (n == 0) {
      dropped = true;
      ++i;
      continue;
    }
    device_.typed.append(utf8.substr(i, n));
    i += n;
  }
  if (dropped)
    Log::Warning("input: typed text that is not valid UTF-8; the bad bytes were dropped");
}

void InputBackend::SetTextInputActive(bool active) {
  // Set before the call below, so that code run from there already sees the new state.
  textInputActive_ = active;
  ApplyTextInputActive(active);
}

// Empty text is valid. Any sequence that is broken or cut short makes the whole text invalid.
bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = Utf8SequenceLength(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// The facade

namespace {
// Gives the facade something to call at all times. With no back-end installed, queries go to an
// idle object and the warning appears only once per process.
InputBackend& backend() {
  if (gInstalled) return *gInstalled;
  static InputBackend nothing;  // never polled: nothing is ever held
  static bool warned = false;
  if (!warned) {
    warned = true;
    Log::Warning("input: no input back-end installed; nothing reads as pressed");
  }
  return nothing;
}
}  // namespace

bool Input::GetKey(KeyCode key) { return backend().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return backend().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return backend().GetKeyUp(key); }
bool Input::anyKey() { return backend().anyKey(); }
bool Input::anyKeyDown() { return backend().anyKeyDown(); }
float Input::GetAxis(std::string_view axisName) { return backend().GetAxis(axisName); }
float Input::GetAxisRaw(std::string_view axisName) { return backend().GetAxisRaw(axisName); }
int Input::touchCount() { return backend().touchCount(); }
Touch Input::GetTouch(int index) { return backend().GetTouch(index); }
bool Input::GetMouseButton(int button) { return backend().GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return backend().GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return backend().GetMouseButtonUp(button); }
glm::vec3 Input::mousePosition() { return backend().mousePosition(); }
glm::vec3 Input::acceleration() { return backend().acceleration(); }
std::vector<std::string> Input::GetJoystickNames() { return backend().joystickNames(); }
bool Input::backKeyDown() { return backend().GetKeyDown(KeyCode::Escape); }

void Input::RecentreTilt() {
  // Goes around backend(), so without a back-end this does nothing and logs no warning.
  if (gInstalled) gInstalled->RecentreTilt();
}

// Returns the rotation that takes the reading's direction into the x = 0 plane, removing the
// sideways tilt and keeping the rest. For (0.6, -0.8, 0), b is (0, -1, 0) and c is 0.8.
std::optional<glm::mat3> TiltNeutraliser(glm::vec3 reading) {
  const float length = glm::length(reading);
  // Too short a reading has no reliable direction. Written as a negated comparison, the test also
  // turns away NaN.
  if (!(length > 0.1f)) return std::nullopt;
  const glm::vec3 a = reading / length;
  glm::vec3 b(0.0f, a.y, a.z);
  const float rest = glm::length(b);
  // A reading along the x axis leaves nothing to project, so straight down is used as the target.
  b = rest > 1e-4f ? b / rest : glm::vec3(0, -1, 0);
  // Rodrigues' formula for the turn from a to b; a . b >= 0 here, so 1 + c never nears 0.
  const glm::vec3 v = glm::cross(a, b);
  const float c = glm::dot(a, b);
  // Column-major: the matrix of w -> v x w.
  const glm::mat3 k(0, v.z, -v.y, -v.z, 0, v.x, v.y, -v.x, 0);
  // The usual factor (1 - c) / sin² is written as 1 / (1 + c), which needs no division by zero
  // when a and b already agree.
  return glm::mat3(1.0f) + k + k * k * (1.0f / (1.0f + c));
}
std::string Input::inputString() { return backend().inputString(); }
void Input::SetTextInputActive(bool active) {
  if (gInstalled) gInstalled->SetTextInputActive(active);
}

// Takes no ownership: the caller keeps the back-end alive, and null uninstalls it.
void Input::Install(InputBackend* backend) { gInstalled = backend; }
InputBackend* Input::current() { return gInstalled; }

// Returns the built-in spelling rather than the caller's text. GetAxis and GetAxisRaw compare
// these names exactly, so a name in another case should be passed through here first.
std::optional<std::string_view> Input::BuiltInAxis(std::string_view name) {
  for (std::string_view axis : {kAxisHorizontal, kAxisVertical, kAxisMouseX, kAxisMouseY}) {
    if (SameIgnoringCase(axis, name)) return axis;
  }
  return std::nullopt;
}

}  // namespace lw
