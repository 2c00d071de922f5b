/*
 * Builds the "Start" scene in one step: a canvas with a full backdrop, a title and a loading bar
 * with a percentage below it. The bar and text exist before the StartScreen component because it
 * is handed pointers to both, which it needs to show progress.
 */
#include "scenes/start_scene.h"

#include "menus/dont_destroy.h"
#include "menus/start_screen.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_elements.h"
#include "scenes/menu_scene_ui.h"

namespace scenes {

std::vector<lw::SceneStep> StartSceneSteps() {
  return {[] {
    namespace ui = menu_ui;
    lw::GameObject* canvas = ui::Canvas("StartCanvas");
    lw::Transform* c = canvas->transform();
    lw::Image* background = ui::Picture("StartBackground", c, "Panel", {0.5f, 0.5f}, {0, 0}, {0, 0},
                                        {0.05f, 0.07f, 0.12f, 1});
    lw::RectTransform::Of(background->gameObject())->Stretch();
    ui::Label("StartTitle", c, "LEANWAY", {0.5f, 0.5f}, {0, 80}, {800, 120}, 72);
    lw::Slider* bar = ui::LabelledSlider("StartLoadingBar", c, "", {0.5f, 0.25f}, {-60, 0}, 0, 100);
    // The bar only shows progress on its 0 to 100 scale, so the player must not be able to drag
    // it.
    bar->interactable = false;
    lw::Text* percent =
        ui::Label("StartLoadingPercentage", c, "0%", {0.5f, 0.25f}, {0, -50}, {200, 40}, 28);
    lw::GameObject* loader = lw::NewGameObject("StartScreen");
    auto* start = loader->AddComponent<StartScreen>();
    start->LoadingBar = bar;
    start->LoadingPerctange = percent;
    loader->AddComponent<QualityManager>();
  }};
}

lw::SceneDef StartScene() { return {"Start", StartSceneSteps}; }

}  // namespace scenes
