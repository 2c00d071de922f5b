// Wheelie: toggled on request above targetSpeed, dropped the first frame below it.
#include "ride/wheelie.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/scene_visuals.h"
#include "ride/bike_controller.h"
#include "ride/rider_controls.h"

void Wheelie::Start() {
  input_ = RiderControls::live.get();
  if (!input_) input_ = lw::FindObjectOfType<RiderControls>();
  TakeSteerMode();
  controller = GetComponentInParent<BikeController>();
}

void Wheelie::TakeSteerMode() {
  if (!input_ || !input_->SteersByTilt()) {
    isAccel = false;
    accelInput = 1;
  } else {
    isAccel = true;
  }
}

void Wheelie::Update() {
  // The rider input applies the stored steering mode only after this has started, and
  // again when the rider changes it during the ride; the tilt must not scale the lean of
  // button or wheel steering.
  if (input_ && input_->SteersByTilt() != isAccel) TakeSteerMode();
  if (isAccel) accelInput = lw::Input::acceleration().x;
  if (!controller) return;
  steerInput = controller->steerInput;

  if (controller->currentSpeed < targetSpeed) {
    canWheelie = false;
    state = false;
    CheckWheelie();
  } else {
    canWheelie = true;
  }

  if (state && carBody) {
    const float lean = leanValue * std::abs(accelInput);
    if (steerInput > 0) {
      carBody->Rotate(glm::vec3(0, 0, -lean), lw::Space::Self);
    } else if (steerInput < 0) {
      carBody->Rotate(glm::vec3(0, 0, lean), lw::Space::Self);
    }
    const float t = std::clamp(lw::Time::deltaTime() * 4.3f, 0.0f, 1.0f);
    carBody->SetRotation(glm::slerp(carBody->rotation(), transform()->rotation(), t));
  }
}

void Wheelie::WheelieInput() {
  if (!canWheelie) return;
  state = !state;
  CheckWheelie();
}

void Wheelie::CheckWheelie() {
  if (controller) controller->isWheelie = state;
  if (auto* animator = GetComponent<lw::Animator>()) animator->SetBool("Wheelie", state);
}
