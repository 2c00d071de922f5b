// The scripted back-end reports straight into the device state; its Poll has nothing to
// fetch.
#include "platform/input/scripted_input.h"

#include <limits>

#include "platform/core/log.h"

namespace lw {

void ScriptedInput::SetKey(KeyCode key, bool down) { ReportKey(key, down); }

void ScriptedInput::SetAxis(std::string name, float value) { ReportAxis(std::move(name), value); }

void ScriptedInput::ClearAxis(std::string_view name) { InputBackend::ClearAxis(name); }

// The raw reading stays in tilt_ and only the turned copy is reported, so a later RecentreTilt
// measures its neutral from what was set and neutrals never pile up on each other.
void ScriptedInput::SetAcceleration(float x, float y, float z) {
  tilt_ = {x, y, z};
  ReportAcceleration(neutral_ * tilt_);
}

void ScriptedInput::RecentreTilt() {
  const std::optional<glm::mat3> neutral = TiltNeutraliser(tilt_);
  if (!neutral) {
    Log::Warning("input: no tilt reading to recentre on; kept the neutral tilt");
    return;
  }
  neutral_ = *neutral;
  // Sent again at once, since the device state still holds the reading turned by the old neutral.
  ReportAcceleration(neutral_ * tilt_);
  Log::Info("input: tilt recentred");
}

// An up picks its finger by squared distance, which orders the same as distance without a root.
// With fingers at (10, 10) and (100, 10), an up at (30, 10) compares 400 with 4900, so the first
// one leaves, at (30, 10).
int ScriptedInput::Touch(bool down, float x, float y) {
  if (down) return TouchDown(x, y);
  int nearest = -1;
  float best = std::numeric_limits<float>::infinity();
  for (const Finger& f : deviceFingers()) {
    // A lifted finger can stay listed until its last poll and must not be lifted twice.
    if (!f.down) continue;
    const glm::vec2 d = f.position - glm::vec2(x, y);
    const float distance = glm::dot(d, d);
    if (nearest < 0 || distance < best) {
      nearest = f.id;
      best = distance;
    }
  }
  if (nearest < 0) {
    Log::Warning("input: touch up with no finger on the screen; ignored");
    return -1;
  }
  TouchUp(nearest, x, y);
  return nearest;
}

int ScriptedInput::TouchDown(float x, float y) {
  auto taken = [this](int id) {
    for (const Finger& f : deviceFingers()) {
      if (f.id == id) return true;
    }
    return false;
  };
  // Lifted fingers still listed count as taken too; with 0 and 2 listed the new one gets 1.
  int id = 0;
  while (taken(id)) ++id;
  ReportTouchDown(id, {x, y});
  return id;
}

void ScriptedInput::TouchMove(int fingerId, float x, float y) { ReportTouchMove(fingerId, {x, y}); }

void ScriptedInput::TouchUp(int fingerId, float x, float y, bool canceled) {
  ReportTouchUp(fingerId, {x, y}, canceled);
}

void ScriptedInput::SetMouseButton(int button, bool down) { ReportMouseButton(button, down); }

void ScriptedInput::SetMousePosition(float x, float y) { ReportMousePosition({x, y}); }

void ScriptedInput::SetJoystickNames(std::vector<std::string> names) {
  ReportJoystickNames(std::move(names));
}

void ScriptedInput::TypeText(std::string_view utf8) { ReportText(utf8); }

void ScriptedInput::ReleaseAll() {
  // Starts at 1 to skip KeyCode::None.
  for (std::size_t k = 1; k < kKeyCodeCount; ++k) ReportKey(static_cast<KeyCode>(k), false);
  for (int b = 0; b < kMouseButtonCount; ++b) ReportMouseButton(b, false);
  // A copy, because deviceFingers() refers to the live list that ReportTouchUp works on.
  std::vector<Finger> fingers = deviceFingers();
  for (const Finger& f : fingers) {
    if (f.down) ReportTouchUp(f.id, f.position);
  }
  ClearAxes();
}

}  // namespace lw
