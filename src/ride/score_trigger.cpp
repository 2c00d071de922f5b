// ScoreTrigger: a close-pass zone that scores once for the player's bike at speed.
#include "ride/score_trigger.h"

#include "framework/tags.h"
#include "platform/core/class_state.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "ride/bike_controller.h"
#include "ride/collision_controller.h"
#include "ride/game_play_manager.h"

namespace {

// Class-wide state: each new engine starts it as a fresh program would.
const lw::ClassState kClassState{LW_CLASS_FIELD(ScoreTrigger::scoreTemp)};

}  // namespace

// Through the manager's kept handle: a scene search for every close-pass zone of every new
// vehicle was a large share of a ride frame.
void ScoreTrigger::Start() {
  GamePlayManager* live = GamePlayManager::Instance();
  manager = live && live->isActiveAndEnabled() ? live : lw::FindObjectOfType<GamePlayManager>();
}

void ScoreTrigger::OnTriggerEnter(lw::Collider* other) {
  if (!other) return;
  lw::Rigidbody* body = other->attachedRigidbody();
  Pass(body ? body->gameObject() : other->gameObject());
}

void ScoreTrigger::Pass(lw::GameObject* body) {
  if (entered || !body || !body->CompareTag(Tags::kPlayer)) return;
  auto* bike = body->GetComponent<BikeController>();
  if (!bike || bike->currentSpeed < scoreSpeed) return;  // too slow: the zone stays ready
  if (GamePlayManager* run = manager ? manager.get() : GamePlayManager::Instance()) {
    run->AddScore(scoreTemp);
  }
  entered = true;
  if (auto* crash = body->GetComponent<CollisionController>()) crash->SpawnScorePrefab(scoreTemp);
}
