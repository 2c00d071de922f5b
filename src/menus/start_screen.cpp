/*
 * Logs one analytics event, then a coroutine starts the scene load and, once per frame until it is
 * done, writes the progress to whichever of the bar and the label is set.
 */
#include "menus/start_screen.h"

#include <cmath>
#include <memory>

#include "platform/core/scene.h"
#include "platform/services/analytics.h"
#include "platform/window/screen.h"

void StartScreen::Start() {
  lw::Analytics::LogEvent("GameSplash");
  StartCoroutine(LoadLevel(), "LoadLevel");
}

lw::Routine StartScreen::LoadLevel() {
  std::shared_ptr<lw::AsyncOperation> op = lw::SceneManager::LoadSceneAsync(levelName);
  while (!op->isDone()) {
    const float percent = op->progress() * 100;
    if (LoadingBar) LoadingBar->SetValue(percent);
    if (LoadingPerctange) {
      LoadingPerctange->text = std::to_string(static_cast<int>(std::floor(percent))) + "%";
    }
    co_await lw::NextFrame();
  }
}
