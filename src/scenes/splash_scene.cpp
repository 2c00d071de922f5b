#include "scenes/splash_scene.h"

#include "menus/splash_screen.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_elements.h"
#include "rewards/reward_panels.h"
#include "scenes/menu_scene_ui.h"

namespace scenes {

std::vector<lw::SceneStep> SplashSceneSteps() {
  return {[] {
    namespace ui = menu_ui;
    lw::GameObject* canvas = ui::Canvas("SplashCanvas");
    lw::Transform* c = canvas->transform();
    lw::Image* background = ui::Picture("SplashBackground", c, "Panel", {0.5f, 0.5f}, {0, 0},
                                        {0, 0}, {0.02f, 0.02f, 0.05f, 1});
    lw::RectTransform::Of(background->gameObject())->Stretch();
    ui::Label("SplashTitle", c, "LEANWAY", {0.5f, 0.5f}, {0, 40}, {800, 120}, 80);
    ui::Picture("SplashBarTrack", c, "Panel", {0.5f, 0.2f}, {0, 0}, {600, 12},
                {0.2f, 0.2f, 0.25f, 1});
    lw::Image* bar = ui::Picture("SplashBar", c, "Panel", {0.5f, 0.2f}, {0, 0}, {600, 12},
                                 {0.95f, 0.6f, 0.1f, 1});
    bar->filled = true;
    bar->fillMethod = lw::FillMethod::Horizontal;
    // The ad service starts here and lives for the whole program, with the consent flow
    // on its object: the splash is replaced a frame later, long before the form answers.
    rewards::BuildAdService();

    lw::GameObject* loader = lw::NewGameObject("SplashScreen");
    loader->AddComponent<SplashScreen>()->LoadingBar = bar;
  }};
}

lw::SceneDef SplashScene() { return {"Splash", SplashSceneSteps}; }

}  // namespace scenes
