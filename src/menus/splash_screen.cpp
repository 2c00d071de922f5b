#include "menus/splash_screen.h"

#include "framework/extensions.h"
#include "platform/render/renderer.h"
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
  // Its first frame is on the screen by the second update: the shaders are prepared
  // behind it, so that the menu and the ride do not stall on their first frames.
  if (++updates == 2) {
    if (lw::Renderer* renderer = lw::Renderer::current()) renderer->WarmUp();
  }
  if (LoadingBar && async) {
    LoadingBar->SetFillAmount(Extensions::Remap(async->progress(), 0, 0.9f, 0, 1));
  }
}
