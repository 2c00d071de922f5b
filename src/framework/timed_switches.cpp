// SetMeFalse and TalvekSelfDisable.
#include "framework/timed_switches.h"

void SetMeFalse::OnEnable() {
  Invoke("SetTargetFasle", timeToFalse, [this] { SetTargetFasle(); });
}

void SetMeFalse::SetTargetFasle() {
  if (targetGO) targetGO->SetActive(statusSet);
}

void TalvekSelfDisable::OnEnable() { StartCoroutine(HideLater(), "HideLater"); }

// The name must match the one given to StartCoroutine, since it is the only link to the pending
// hide.
void TalvekSelfDisable::OnDisable() { StopCoroutine("HideLater"); }

lw::Routine TalvekSelfDisable::HideLater() {
  co_await lw::Seconds(DisableTime);
  if (Hideme) Hideme->SetActive(false);
}
