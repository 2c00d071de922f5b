// The drive shared by the traffic vehicles TrafficCarTwo and TrafficCar: the vehicle's
// body is pushed along its own forward axis every frame; a forward sensor ray, cast every
// raycastUpdate seconds, eases the push toward the gap to whatever is ahead (and the drag
// toward 3) and restores it when the way is clear (drag toward 1). A vehicle may drift
// sideways toward a fixed line. Two vehicles that touch remove each other.
// Depends on platform/core, physics.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_types.h"

namespace lw {
class Rigidbody;
}  // namespace lw

class TrafficCarBase : public lw::Behaviour {
 public:
  static constexpr float kPushScale = 100000;  // push force per unit of moveSpeed
  static constexpr float kBlockedDrag = 3;     // drag eased toward while the ray hits
  static constexpr float kClearDrag = 1;       // drag eased toward while the way is clear

  float moveSpeed = 0;   // drive factor now; the push is proportional to it
  float startSpeed = 0;  // drive factor while the way is clear (moveSpeed at creation)
  lw::Ref<lw::Rigidbody> car;
  bool isActive = true;  // pushes itself only while true
  float minForce = 0;
  float maxForce = 0;
  float random = 0;
  lw::Ref<lw::Transform> raycastSpot;  // origin of the sensor ray, along its forward axis
  float raycastLength = 30;
  float raycastUpdate = 0.1f;  // seconds between two sensor rays
  float randomTime = 10;
  float delayToNextLine = 3;
  float sideMovingRandomize = 7;
  float sideMoveAmount = 10;       // sideways speed (units/s) and the drift's reference line
  float sideMoveTemp = 0;          // offset of the drift's stop line from sideMoveAmount
  lw::RaycastHit hitInfo;          // the last sensor ray's hit (collider empty when clear)
  glm::vec4 rayColor{0, 1, 0, 1};  // red while the last ray hit, green while clear
  bool canRight = true;            // kept by the right side sensor
  bool canLeft = true;             // kept by the left side sensor
  bool moveRight = false;
  bool moveLeft = false;
  int randomValue = 0;

 protected:
  void Awake() override;
  void Update() override;
  void OnCollisionEnter(const lw::Collision& collision) override;

 private:
  // One sensor ray and its effect on moveSpeed and the drag.
  void Sense();

  lw::Routine SensorRoutine();
  lw::Routine AI_State();
};
