// AIMoveTrigger: a side sensor of a TrafficCar, a trigger volume beside it that keeps the
// car's canRight (isRight) or canLeft flag false while another traffic vehicle is in it.
// Depends on platform/core, physics; TrafficCar.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

class TrafficCar;

class AIMoveTrigger : public lw::Behaviour {
 public:
  bool isRight = false;      // watches the right-hand side (else the left)
  lw::Ref<TrafficCar> tCar;  // found among this object and its parents at creation

 protected:
  void Awake() override;
  void OnTriggerEnter(lw::Collider* other) override;
  void OnTriggerExit(lw::Collider* other) override;

 private:
  void SetFree(bool free);
};
