/*
 * Runs a vehicle on two clocks: a coroutine started in Awake casts the sensor ray every
 * raycastUpdate seconds, and Update pushes the body each frame. The two meet in moveSpeed, which
 * the ray eases toward the gap ahead and Update turns into force. Awake has to copy moveSpeed into
 * startSpeed before the first ray changes it, since that copy is what a clear road restores.
 */
#include "road/traffic_car_base.h"

#include <algorithm>

#include "framework/tags.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace {
const glm::vec4 kRayHitColor{1, 0, 0, 1};
const glm::vec4 kRayClearColor{0, 1, 0, 1};
}  // namespace

void TrafficCarBase::Awake() {
  canRight = true;
  canLeft = true;
  car = GetComponent<lw::Rigidbody>();
  startSpeed = moveSpeed;
  StartCoroutine(SensorRoutine(), "SensorRoutine");
  StartCoroutine(AI_State(), "AI_State");
}

lw::Routine TrafficCarBase::SensorRoutine() {
  for (;;) {
    co_await lw::Seconds(raycastUpdate);
    Sense();
  }
}

lw::Routine TrafficCarBase::AI_State() { co_return; }

void TrafficCarBase::Sense() {
  if (!raycastSpot) return;
  const glm::vec3 origin = raycastSpot->position();
  // At 60 frames per second t is about 0.17, so one ray closes a sixth of the difference; the
  // clamp prevents overshoot on frames longer than 0.1 s.
  const float t = std::clamp(lw::Time::deltaTime() * 10.0f, 0.0f, 1.0f);
  hitInfo = {};
  // A hit whose collider is already gone counts as a clear road.
  if (lw::Physics::Raycast(origin, raycastSpot->forward(), hitInfo, raycastLength) &&
      hitInfo.collider) {
    rayColor = kRayHitColor;
    // The gap is measured to the hit object's origin, not to the hit point.
    const float gap = glm::distance(origin, hitInfo.collider->transform()->position());
    // With moveSpeed 50, a gap of 20 and t 0.17 this gives 44.9. A gap larger than moveSpeed
    // raises it instead.
    moveSpeed += (gap - moveSpeed) * t;
    if (car) car->drag += (kBlockedDrag - car->drag) * t;
  } else {
    rayColor = kRayClearColor;
    // The speed returns in one step, while the drag still eases back.
    moveSpeed = startSpeed;
    if (car) car->drag += (kClearDrag - car->drag) * t;
  }
}

void TrafficCarBase::Update() {
  if (!isActive) return;
  const float dt = lw::Time::deltaTime();
  lw::Transform* own = transform();
  if (car) car->AddForce(own->forward() * moveSpeed * kPushScale * dt, lw::ForceMode::Force);
  const glm::vec3 p = own->position();
  if (moveRight) {
    if (p.x < sideMoveAmount + sideMoveTemp) {
      own->SetPosition({p.x + sideMoveAmount * dt, p.y, p.z});
    }
  } else if (moveLeft) {
    if (p.x > sideMoveAmount - sideMoveTemp) {
      own->SetPosition({p.x - sideMoveAmount * dt, p.y, p.z});
    }
  }
}

void TrafficCarBase::OnCollisionEnter(const lw::Collision& collision) {
  if (!collision.collider || !collision.collider->CompareTag(Tags::kTrafficCar)) return;
  // The body's object is preferred, so a hit on a child collider removes the object that carries
  // the body.
  lw::GameObject* other =
      collision.rigidbody ? collision.rigidbody->gameObject() : collision.gameObject;
  if (other) lw::Destroy(other);
}
