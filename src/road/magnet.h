// Magnet: the bike's magnet volume, active while the magnet power-up is on. Every coin
// (tag "coin") that enters it is pulled toward targetGo; the bike's own pickup trigger
// then collects it. Depends on platform/core, platform/physics (Collider); CoinsMovment.
#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace lw {
class Collider;
}

class Magnet : public lw::Behaviour {
 public:
  lw::Ref<lw::GameObject> targetGo;  // the point on the bike the coins fly to

 protected:
  void OnTriggerEnter(lw::Collider* other) override;
};
