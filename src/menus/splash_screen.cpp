#include "menus/splash_screen.h"

#include "framework/extensions.h"
#include "platform/window/screen.h"

void SplashScreen::Start() {
  if (LoadingBar) LoadingBar->SetFillAmount(0);
  lw::Screen::SetNeverSleep(true);  // for the whole run
  loadMenuLevel();
}

void SplashScreen::loadMenuLevel() {
  if (isLoaded) return;
  async = lw::SceneManager::LoadSceneAsync(lw::SceneManager::GetActiveScene().buildIndex() + 1);
  isLoaded = true;
}

void SplashScreen::Update() {
  if (LoadingBar && async) {
    LoadingBar->SetFillAmount(Extensions::Remap(async->progress(), 0, 0.9f, 0, 1));
  }
}
