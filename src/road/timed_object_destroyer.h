// TimedObjectDestroyer: removes its object lifeTime seconds (game time) after creation.
// Depends on platform/core.
#pragma once

#include "platform/core/component.h"
#include "platform/core/routine.h"

class TimedObjectDestroyer : public lw::Behaviour {
 public:
  float lifeTime = 14.0f;

 protected:
  void Awake() override;

 private:
  lw::Routine Expire();
};
