// An input back-end driven by calls: tests, the headless runner and its scripts press
// keys, set axes, tilt the device and touch the screen through it. What is set between
// two frames is seen from the next frame on (see input.h for edges and quick taps).
// Depends on input.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input.h"

namespace lw {

class ScriptedInput : public InputBackend {
 public:
  void SetKey(KeyCode key, bool down);
  // Sets an axis to a value read directly (GetAxis and GetAxisRaw both return it).
  void SetAxis(std::string name, float value);
  void ClearAxis(std::string_view name);  // a built-in axis follows the keys again
  // In g, as the device reads it: turned by the neutral that RecentreTilt takes from it.
  void SetAcceleration(float x, float y, float z);
  // The acceleration set now becomes the neutral tilt (upright, x = 0), as on a device.
  void RecentreTilt() override;

  // down: a new finger at (x, y); up: the finger nearest to (x, y) leaves there. Returns
  // the finger id, or -1 (with a warning line) for an up with no finger on the screen.
  int Touch(bool down, float x, float y);
  int TouchDown(float x, float y);  // the lowest free finger id
  void TouchMove(int fingerId, float x, float y);
  void TouchUp(int fingerId, float x, float y, bool canceled = false);

  void SetMouseButton(int button, bool down);
  void SetMousePosition(float x, float y);
  void SetJoystickNames(std::vector<std::string> names);
  // Text typed, as a keyboard would send it (UTF-8; malformed bytes are dropped). It is
  // Input::inputString() in the next frame; several calls before it add up.
  void TypeText(std::string_view utf8);

  // Lets go of every key, button and finger and clears the set axes.
  void ReleaseAll();

 private:
  glm::vec3 tilt_{0.0f};  // as set, before the neutral
  glm::mat3 neutral_{1.0f};
};

}  // namespace lw
