#include "road/destroy_by_distance.h"

#include "framework/tags.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

void DestroyByDistance::Awake() { StartCoroutine(Watch(), "DestroyByDistance"); }

lw::Routine DestroyByDistance::Watch() {
  if (lw::GameObject* player = lw::GameObject::FindWithTag(Tags::kPlayer))
    target = player->transform();
  for (;;) {
    // Without a rider there is nothing to measure against: look again next round.
    if (!target) {
      if (lw::GameObject* player = lw::GameObject::FindWithTag(Tags::kPlayer)) {
        target = player->transform();
      }
    }
    const bool measured = static_cast<bool>(target);
    if (measured) distance = glm::distance(transform()->position(), target->position());
    co_await lw::Seconds(updateInterval);
    // The measurement from before the wait decides, even if the rider came closer since.
    if (measured && distance >= distanceToDestroy) {
      lw::Destroy(gameObject());
      co_return;
    }
  }
}
