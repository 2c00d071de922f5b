// SteeringWheelLean: the handlebar eased back to rest.
#include "controls/steering_wheel_lean.h"

#include <algorithm>

#include "platform/core/class_state.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "ride/bike_controller.h"

namespace {

// Class-wide state: each new engine starts it as a fresh program would.
const lw::ClassState kClassState{LW_CLASS_FIELD(SteeringWheelLean::instance)};

}  // namespace

// Stores the handlebar's rest orientation, then eases it back there each frame.
void SteeringWheelLean::Awake() { reUpdate(); }

void SteeringWheelLean::reUpdate() {
  instance = this;
  racer = GetComponentInParent<BikeController>();
  // Calling this while the bar is turned makes that turn the new rest.
  if (target) orginalRotation = target->localRotation();
  steerInput = 0;
}

void SteeringWheelLean::Update() {
  if (!racer || !target) return;
  steerInput = racer->steerInput;
  currentSpeed = racer->currentSpeed / 10;
  leanSpeed = racer->steerSpeed / 10;
  // A steerSpeed of 50 gives leanSpeed 5, so a 0.02 s frame covers a tenth of the remaining turn.
  const float k = std::clamp(lw::Time::deltaTime() * leanSpeed, 0.0f, 1.0f);
  target->SetLocalRotation(glm::slerp(target->localRotation(), orginalRotation, k));
}
