// GoBLinker: makes the rider's bike body flash after a revive. Crash recovery enables it;
// while enabled the bike's visible body (BikeController::carBody) is shown when
// sin(timecounter) > 0; DisableScriptTime seconds after it was enabled it switches itself
// off and leaves the body shown. Depends on BikeController and platform/core.
#pragma once

#include "platform/core/component.h"

class GoBLinker : public lw::Behaviour {
 public:
  float timecounter = 0;  // not reset between revives
  float modulationMul = 0;
  int DisableScriptTime = 3;  // seconds

  // Switches the blinker off and shows the bike body.
  void DisableScript();

 protected:
  void OnEnable() override;
  void Update() override;
};
