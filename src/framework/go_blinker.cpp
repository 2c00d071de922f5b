// GoBLinker: flashes the bike body for DisableScriptTime seconds after each enable.
#include "framework/go_blinker.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "ride/bike_controller.h"

namespace {

// A bike above this object in the hierarchy wins over the shared BikeController::Static. The
// result is null without a bike or a body, and callers then skip the step.
lw::GameObject* BikeBody(const lw::Component& self) {
  BikeController* bike = self.GetComponentInParent<BikeController>();
  if (!bike) bike = BikeController::Static.get();
  if (!bike || !bike->carBody) return nullptr;
  return bike->carBody->gameObject();
}

}  // namespace

void GoBLinker::OnEnable() {
  Invoke("DisableScript", static_cast<float>(DisableScriptTime), [this] { DisableScript(); });
}

void GoBLinker::Update() {
  timecounter += lw::Time::deltaTime() * modulationMul;
  if (lw::GameObject* body = BikeBody(*this)) body->SetActive(std::sin(timecounter) > 0);
}

void GoBLinker::DisableScript() {
  SetEnabled(false);
  // The sine may have left the body hidden, and Update no longer runs to show it again.
  if (lw::GameObject* body = BikeBody(*this)) body->SetActive(true);
}
