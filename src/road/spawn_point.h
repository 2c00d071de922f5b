// SpawnPoint: creates the rider's bike when the ride scene is created, before the other
// ride behaviours start: the template cars["CurrentCar"] at the spawn point's position
// and orientation. A stored index out of range falls back to 0 with one log line.
// Depends on platform/core, platform/store; framework/pref_keys.h.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

class SpawnPoint : public lw::Behaviour {
 public:
  std::vector<lw::Prefab> cars;  // bike templates by bike number

 protected:
  void Awake() override;
};
