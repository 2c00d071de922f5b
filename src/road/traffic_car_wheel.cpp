/*
 * Applies a constant forward push each frame and adds player-controlled torque on wheels 2 and 3.
 * Without a rigidbody neither happens.
 */
#include "road/traffic_car_wheel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace {
constexpr int kMinWheels = 4;
}  // namespace

void TrafficCar_Wheel::Awake() {
  car = GetComponent<lw::Rigidbody>();
  // COM's local position is used as is, so it fits the body's space only when COM is its direct
  // child.
  if (car && COM) car->SetCenterOfMass(COM->localPosition());
}

void TrafficCar_Wheel::Update() {
  if (!car) return;
  car->AddForce(transform()->forward() * moveSpeed, lw::ForceMode::Force);
  // Fewer than four wheels (or one removed): push only.
  if (static_cast<int>(wheel_Colliders.size()) < kMinWheels) return;
  for (int i : {2, 3, 0, 1}) {
    if (wheel_Colliders[i]) wheel_Colliders[i]->steerAngle = 0;
  }
  const float torque = lw::Input::GetAxis("Vertical") * moveSpeed;
  // A moveSpeed of -5 would otherwise give std::clamp a lower bound of 5 and an upper of -5, which
  // is undefined.
  const float limit = std::abs(moveSpeed);  // keeps the clamp's bounds ordered
  for (int i : {2, 3}) {
    if (!wheel_Colliders[i]) continue;
    wheel_Colliders[i]->motorTorque = torque;
    wheel_Colliders[i]->motorTorque = std::clamp(wheel_Colliders[i]->motorTorque, -limit, limit);
  }
}
