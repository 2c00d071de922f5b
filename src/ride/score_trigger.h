// ScoreTrigger: a close-pass zone (trigger volume). The first time the player bike passes
// through it at speed it adds scoreTemp to the run's score and shows a floating label.
// Depends on platform/core and physics; GamePlayManager, BikeController,
// CollisionController.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace lw {
class GameObject;
}
class GamePlayManager;

class ScoreTrigger : public lw::Behaviour {
 public:
  static inline int scoreTemp = 100;  // the amount every close pass adds

  lw::Ref<GamePlayManager> manager;
  int awardedScore = 100;  // not used; the amount is scoreTemp
  float scoreSpeed = 43;   // minimum bike currentSpeed for the pass to count
  bool entered = false;    // this zone has already scored

 protected:
  void Start() override;
  void OnTriggerEnter(lw::Collider* other) override;

 private:
  void Pass(lw::GameObject* body);  // a body entered the zone
};
