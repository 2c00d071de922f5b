// CameraShake: a speed-scaled jitter of the camera's local position.
#include "controls/camera_shake.h"

#include "framework/pref_keys.h"
#include "framework/tags.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/store/store.h"
#include "ride/bike_controller.h"

// Points are drawn in the enclosing cube and those outside the sphere are thrown away, so the loop
// has no fixed number of turns.
glm::vec3 RandomInsideUnitSphere() {
  // Rejection keeps the points uniform; on average under two tries.
  for (;;) {
    const glm::vec3 p(lw::Random::Range(-1.0f, 1.0f), lw::Random::Range(-1.0f, 1.0f),
                      lw::Random::Range(-1.0f, 1.0f));
    // The squared length is enough because the radius is 1: (0.9, 0.9, 0) gives 1.62 and is drawn
    // again.
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

void CameraShake::Awake() {
  // Replaces the header's defaults. At 0.1 per second, 100000 takes 1,000,000 seconds to run out.
  shakeDuration = 100000;
  decreaseFactor = 0.1f;
  isActive = lw::PlayerPrefs::GetInt(PrefKeys::Vibrate, 0) == PrefKeys::kOn;
}

void CameraShake::OnEnable() { originalPos = transform()->localPosition(); }

void CameraShake::Start() { StartCoroutine(FindRacer(), "FindRacer"); }

lw::Routine CameraShake::FindRacer() {
  // Update does nothing until racer is set after this wait.
  co_await lw::EndOfFrame();
  if (lw::GameObject* player = lw::GameObject::FindWithTag(Tags::kPlayer)) {
    racer = player->GetComponent<BikeController>();
  }
}

void CameraShake::Update() {
  if (!racer || !isActive) return;
  currentSpeed = racer->currentSpeed;
  shakeAmount = currentSpeed / (speedMultiplier * 100);
  if (shakeDuration > 0) {
    // The offset starts from the rest position, not the current one, so the jitter cannot add up
    // into a drift.
    transform()->SetLocalPosition(originalPos + RandomInsideUnitSphere() * shakeAmount);
    shakeDuration -= lw::Time::deltaTime() * decreaseFactor;
  } else {
    shakeDuration = 0;
    transform()->SetLocalPosition(originalPos);
  }
}
