// GoBLinker: makes the rider's bike body flash after a revive. Crash recovery hands it the
// bike's visible body (BikeController::carBody) and enables it; while enabled that body is
// shown when sin(timecounter) > 0; DisableScriptTime seconds after it was enabled it
// switches itself off and leaves the body shown. Depends on platform/core.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace lw {
class Transform;
}

class GoBLinker : public lw::Behaviour {
 public:
  float timecounter = 0;  // not reset between revives
  float modulationMul = 0;
  int DisableScriptTime = 3;       // seconds
  lw::Ref<lw::Transform> carBody;  // what flashes; handed over with each enable

  // Switches the blinker off and shows the bike body.
  void DisableScript();

 protected:
  void OnEnable() override;
  void Update() override;
};
