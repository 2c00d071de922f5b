// SetMeFalse and TalvekSelfDisable: timed switches. SetMeFalse sets its target active or
// inactive (statusSet) timeToFalse seconds after each activation; TalvekSelfDisable hides
// Hideme DisableTime seconds after each activation, and a deactivation before then drops
// the pending hide. Depends on platform/core.
#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

class SetMeFalse : public lw::Behaviour {
 public:
  float timeToFalse = 0;
  lw::Ref<lw::GameObject> targetGO;
  bool statusSet = false;

  void SetTargetFasle();

 protected:
  void OnEnable() override;
};

class TalvekSelfDisable : public lw::Behaviour {
 public:
  float DisableTime = 0;
  lw::Ref<lw::GameObject> Hideme;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  lw::Routine HideLater();
};
