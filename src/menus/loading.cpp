#include "menus/loading.h"

#include <algorithm>
#include <cmath>

#include "framework/extensions.h"
#include "framework/pref_keys.h"
#include "framework/sound_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/store.h"

namespace {

// The sound system's first looping source (its music), or null without one.
lw::AudioSource* FirstLoopSource() {
  SoundController* sounds = lw::FindObjectOfType<SoundController>();
  if (!sounds) return nullptr;
  for (const auto& source : sounds->loopSounds) {
    if (source) return source.get();
  }
  return nullptr;
}

}  // namespace

void Loading::OnEnable() {
  if (fadeBlack) fadeBlack->CrossFadeAlpha(1.0f, 1.5f, false);
  StartCoroutine(loadLevel(), "loadLevel");
  if (loadinTextCount) loadinTextCount->text = "1%";
  if (progressBallImage) progressBallImage->SetFillAmount(0);
  bgMusic = FirstLoopSource();
  if (bgMusic) {
    startingVolume = bgMusic->volume;
  } else {
    lw::Log::Info("loading: no music to fade out");
  }
}

lw::Routine Loading::loadLevel() {
  switch (currentType) {
    case loadingType::LoadFromPlayerPrefence:
      async = lw::SceneManager::LoadSceneAsync(
          lw::PlayerPrefs::GetString(value, PrefKeys::kGamePlayDefault));
      break;
    case loadingType::LoadFromStringValue:
      async = lw::SceneManager::LoadSceneAsync(value);
      break;
    case loadingType::NextLevel:
      async = lw::SceneManager::LoadSceneAsync(lw::SceneManager::GetActiveScene().buildIndex() + 1);
      break;
  }
  // Polled with plain next-frame waits: GCC 12 destroys a capturing lambda passed to a
  // co_await'ed Until twice, which released the load's handle one time too many.
  std::shared_ptr<lw::AsyncOperation> op = async;
  while (!op->isDone()) co_await lw::NextFrame();
}

void Loading::Update() {
  if (!async) return;
  const float progress = async->progress();
  const float fill = std::clamp(Extensions::Remap(progress, 0, 0.9f, 0, 1), 0.0f, 1.0f);
  if (progressBallImage) progressBallImage->SetFillAmount(fill);
  if (loadinTextCount) {
    // nearbyint rounds a half to the even neighbour.
    loadinTextCount->text = std::to_string(static_cast<int>(std::nearbyint(fill * 100))) + "%";
  }
  if (bgMusic) {
    bgMusic->volume =
        std::clamp(Extensions::Remap(progress, 0, 0.9f, startingVolume, 0), 0.0f, 1.0f);
  }
}
