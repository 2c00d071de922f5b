#include "scenes/splash_scene.h"

#include "menus/splash_screen.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_elements.h"
#include "rewards/reward_panels.h"
#include "scenes/menu_scene_ui.h"

std::vector<lw::SceneStep> SplashSceneSteps() {
  return {[] {
    namespace ui = menu_ui;
    namespace style = art::style;
    lw::GameObject* canvas = ui::Canvas("SplashCanvas");
    lw::Transform* c = canvas->transform();
    style::AddScreen(lw::ui_build::Node("SplashBackground", c));
    style::Label("SplashTitle", c, "LEANWAY", style::Role::Title, {0.5f, 0.5f}, {0, 40}, {800, 120},
                 96);
    lw::ui_build::Picture("SplashBarTrack", c, style::kTrackSprite, {0.5f, 0.2f}, {0, 0}, {600, 12},
                          style::kTrack, false);
    lw::Image* bar = lw::ui_build::Picture("SplashBar", c, style::kTrackSprite, {0.5f, 0.2f},
                                           {0, 0}, {600, 12}, style::kPrimary, false);
    bar->filled = true;
    bar->fillMethod = lw::FillMethod::Horizontal;
    // The ad service starts here and lives for the whole program, with the consent flow
    // on its object: the splash is replaced a frame later, long before the form answers.
    rewards::BuildAdService();

    lw::GameObject* loader = lw::NewGameObject("SplashScreen");
    loader->AddComponent<SplashScreen>()->LoadingBar = bar;
  }};
}

// Passes the function itself, not its result, so asking for the definition builds no objects.
lw::SceneDef SplashScene() { return {"Splash", SplashSceneSteps}; }
