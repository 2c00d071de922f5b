// ScoreAnimation: the rising close-pass label and its 2-second life.
#include "ride/score_animation.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

// The countdown belongs to one active period: disabling the object cancels it, and enabling it
// again starts a full 2 seconds.
void ScoreAnimation::OnEnable() { StartCoroutine(SetMeFalse(), "SetMeFalse"); }

void ScoreAnimation::OnDisable() { StopCoroutine("SetMeFalse"); }

void ScoreAnimation::Update() {
  glm::vec3 p = transform()->position();
  // Scaling by frame time keeps the speed independent of frame rate.
  p.y += value * lw::Time::deltaTime();
  transform()->SetPosition(p);
}

lw::Routine ScoreAnimation::SetMeFalse() {
  co_await lw::Seconds(2.0f);
  lw::Destroy(gameObject());
}
