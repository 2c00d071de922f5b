#include "road/coins_movment.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/core/transform.h"

void CoinsMovment::Awake() { tempPos = transform()->localPosition(); }

void CoinsMovment::ResetPosition() {
  // A coin still in flight would otherwise fly from its home back to the far-away bike.
  StopCoroutine(kPullRoutine);
  gameObject()->SetActive(true);
  transform()->SetLocalPosition(tempPos);
}

lw::Routine CoinsMovment::PoolCoins(lw::Ref<lw::GameObject> targetObj) {
  bool isLoop = true;
  glm::vec3 last = targetObj ? targetObj->transform()->position() : glm::vec3(0);
  while (isLoop) {
    if (!targetObj) break;  // the target went away: nothing to fly to
    const glm::vec3 q = targetObj->transform()->position();
    // The coin is carried along by the target's own movement, then covers its share of
    // the way: chasing a riding bike, it would settle speed / 20 behind it, uncollected.
    const glm::vec3 p = transform()->position() + (q - last);
    last = q;
    const float t = std::clamp(speed * lw::Time::smoothDeltaTime(), 0.0f, 1.0f);
    const glm::vec3 next = p + (q - p) * t;
    transform()->SetPosition(next);
    if (glm::distance(next, q) < 0.6f) isLoop = false;
    co_await lw::NextFrame();
  }
  co_await lw::NextFrame();
}
