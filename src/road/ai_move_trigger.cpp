/*
 * Trigger enter and exit events from traffic colliders both end in SetFree, which writes one flag
 * on the car that Awake looked up.
 */
#include "road/ai_move_trigger.h"

#include "framework/tags.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "road/traffic_car.h"

void AIMoveTrigger::Awake() { tCar = GetComponentInParent<TrafficCar>(); }

void AIMoveTrigger::OnTriggerEnter(lw::Collider* other) {
  if (other && other->CompareTag(Tags::kTrafficCar)) SetFree(false);
}

void AIMoveTrigger::OnTriggerExit(lw::Collider* other) {
  if (other && other->CompareTag(Tags::kTrafficCar)) SetFree(true);
}

void AIMoveTrigger::SetFree(bool free) {
  // With no TrafficCar found, events are ignored.
  if (!tCar) return;
  if (isRight) {
    tCar->canRight = free;
  } else {
    tCar->canLeft = free;
  }
}
