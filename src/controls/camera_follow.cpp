// CameraFollow: z behind the rider, x and y left alone.
#include "controls/camera_follow.h"

#include "framework/tags.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"

void CameraFollow::Start() { StartCoroutine(FindTarget(), "FindTarget"); }

lw::Routine CameraFollow::FindTarget() {
  co_await lw::EndOfFrame();
  if (lw::GameObject* player = lw::GameObject::FindWithTag(Tags::kPlayer))
    target = player->transform();
  started = true;
}

void CameraFollow::Update() {
  if (!started) return;
  glm::vec3 p = transform()->position();
  if (!isFinished) {
    if (!target) return;  // no rider to follow: stay put
    p.z = target->position().z + zOffset;
  } else {
    p.z -= zOffset * lw::Time::deltaTime();
  }
  transform()->SetPosition(p);
}
