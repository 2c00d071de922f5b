// LightFlasher: alternating lights on a waiting routine.
#include "framework/light_flasher.h"

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/render/scene_visuals.h"

namespace {

void SetIntensity(const lw::Ref<lw::Light>& light, float value) {
  // An empty reference is skipped, so one light can flash alone.
  if (light) light->intensity = value;
}

}  // namespace

void LightFlasher::Start() { StartCoroutine(Flash(), "Flash"); }

lw::Routine LightFlasher::Flash() {
  if (lw::SceneManager::GetActiveScene().name().find("Garage") != std::string::npos) {
    lw::Destroy(gameObject());
    co_return;
  }
  co_await lw::Seconds(t1);
  // With t1 = 2 and t2 = 1, l1 lights at about 2 s, l2 at 3 s and l1 again at 5 s.
  for (;;) {
    SetIntensity(l1, 1);
    SetIntensity(l2, 0);
    co_await lw::Seconds(t2);
    SetIntensity(l1, 0);
    SetIntensity(l2, 1);
    co_await lw::Seconds(t1);
  }
}
