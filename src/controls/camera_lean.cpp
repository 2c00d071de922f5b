// CameraLean: roll step per frame from the steering, eased back toward the parent.
#include "controls/camera_lean.h"

#include <algorithm>
#include <cmath>

#include "controls/input_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "ride/bike_controller.h"

// Taken at Start rather than Awake: the rider input has read the saved steering mode by
// then, and a bike made in the same build is fully set up.
void CameraLean::Start() {
  input_ = lw::FindObjectOfType<InputSystem>();
  TakeSteerMode();
  racer = GetComponentInParent<BikeController>();
}

void CameraLean::TakeSteerMode() {
  isAccel = input_ && input_->steerMode == SteerMode::Accelerometer;
  if (!isAccel) accelInput = 1.0f;
}

void CameraLean::Update() {
  // The rider can change the steering mode during the ride (the pause panel): the tilt
  // must not scale the roll of button or wheel steering, nor be left out of tilt steering.
  if (input_ && (input_->steerMode == SteerMode::Accelerometer) != isAccel) TakeSteerMode();
  if (isAccel) accelInput = lw::Input::acceleration().x;
  if (!racer || !target) return;
  steerInput = racer->steerInput;
  currentSpeed = racer->currentSpeed;
  const float s = currentSpeed / 74.0f;
  const float d = leanValue - s;
  const float step = leanValue * std::abs(accelInput) - s;
  if (steerInput > 0) {
    target->Rotate(glm::vec3(0, 0, d > 0.1f ? -step : -0.1f), lw::Space::Self);
  } else if (steerInput < 0) {
    target->Rotate(glm::vec3(0, 0, d > 0.1f ? step : 0.1f), lw::Space::Self);
  }
  const lw::Transform* parent = target->parent();
  const glm::quat home = parent ? parent->rotation() : glm::quat(1, 0, 0, 0);
  const float k = std::clamp(lw::Time::deltaTime() * leanSpeed, 0.0f, 1.0f);
  target->SetRotation(glm::slerp(target->rotation(), home, k));
}
