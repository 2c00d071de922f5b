// CoinsMovment: a coin on a road segment (a small trigger volume tagged "coin"). It
// remembers its home place under its segment, comes back there when the segment is moved
// ahead, and can be pulled toward the bike by the magnet. Depends on platform/core.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

class CoinsMovment : public lw::Behaviour {
 public:
  float speed = 15;      // share of the remaining way per frame = speed x smoothed frame time
  glm::vec3 tempPos{0};  // home position relative to the segment, taken at creation

  // Makes the coin active again at its home local position; a pull in flight ends.
  void ResetPosition();
  // The pull: each frame the coin moves along with targetObj, then covers a share of the
  // way to it, until it is within 0.6 of it. Started by the magnet on the coin's own
  // behaviour.
  lw::Routine PoolCoins(lw::Ref<lw::GameObject> targetObj);

  static constexpr const char* kPullRoutine = "PoolCoins";

 protected:
  void Awake() override;
};
