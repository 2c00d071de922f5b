// GoBLinker: flashes the bike body for DisableScriptTime seconds after each enable.
#include "framework/go_blinker.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

void GoBLinker::OnEnable() {
  Invoke("DisableScript", static_cast<float>(DisableScriptTime), [this] { DisableScript(); });
}

void GoBLinker::Update() {
  timecounter += lw::Time::deltaTime() * modulationMul;
  // The sign of the sine gives equal shown and hidden spans of pi / modulationMul seconds: about
  // 0.31 s each at 10.
  if (carBody) carBody->gameObject()->SetActive(std::sin(timecounter) > 0);
}

void GoBLinker::DisableScript() {
  SetEnabled(false);
  // The last Update may have left the body hidden, and no further one will show it.
  if (carBody) carBody->gameObject()->SetActive(true);
}
