/*
 * Builds the start scene in one step: a canvas with background, title, progress bar and percentage
 * text, then a loader object whose StartScreen receives the bar and the text.
 */
#include "scenes/start_scene.h"

#include "menus/dont_destroy.h"
#include "menus/start_screen.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_elements.h"
#include "scenes/menu_scene_ui.h"

std::vector<lw::SceneStep> StartSceneSteps() {
  return {[] {
    namespace ui = menu_ui;
    namespace style = art::style;
    lw::GameObject* canvas = ui::Canvas("StartCanvas");
    lw::Transform* c = canvas->transform();
    style::AddScreen(lw::ui_build::Node("StartBackground", c));
    style::Label("StartTitle", c, "LEANWAY", style::Role::Title, {0.5f, 0.5f}, {0, 80}, {800, 120},
                 96);
    lw::Slider* bar = style::Slider("StartLoadingBar", c, {0.3f, 0.24f}, {0.7f, 0.26f}, 0, 100);
    // The slider serves as a display only, so player input must not move it.
    bar->interactable = false;
    // Anchored at the bar's centre, (0.3 + 0.7) / 2 = 0.5 across and (0.24 + 0.26) / 2 = 0.25 up,
    // then offset by 50.
    lw::Text* percent = style::Label("StartLoadingPercentage", c, "0%", style::Role::Number,
                                     {0.5f, 0.25f}, {0, -50}, {200, 40}, 28);
    lw::GameObject* loader = lw::NewGameObject("StartScreen");
    auto* start = loader->AddComponent<StartScreen>();
    start->LoadingBar = bar;
    start->LoadingPerctange = percent;
    loader->AddComponent<QualityManager>();
  }};
}

// Passes the function itself, uncalled, so nothing is built here.
lw::SceneDef StartScene() { return {"Start", StartSceneSteps}; }
