#include "scenes/build_order.h"

#include <utility>

#include "framework/save_warning.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_elements.h"
#include "scenes/demo_scene.h"
#include "scenes/level_scenes.h"
#include "scenes/menu_scene.h"
#include "scenes/menu_scene_ui.h"
#include "scenes/splash_scene.h"
#include "scenes/start_scene.h"
#include "scenes/turn_phone_screen.h"

namespace {

// A strip below the top of the screen (clear of the ride's counters), above every other
// canvas and taking no touches, shown by SaveWarning while saving does not work.
void BuildSaveWarning() {
  namespace ui = lw::ui_build;
  lw::Canvas* made =
      ui::MakeCanvas("SaveWarningCanvas", nullptr, menu_ui::kReferenceResolution, 0.5f, 1000);
  made->screenMatchMode = lw::ScreenMatchMode::Expand;
  lw::GameObject* canvas = made->gameObject();
  lw::GameObject* banner =
      ui::Stretched("SaveWarning", canvas->transform(), {0.15f, 0.79f}, {0.85f, 0.87f});
  ui::AddImage(banner, "Panel", {0.55f, 0.05f, 0.05f, 0.92f}, false);
  lw::Text* text = ui::AddText(
      ui::Stretched("SaveWarningText", banner->transform(), {0, 0}, {1, 1}, {24, 4, 24, 4}),
      SaveWarning::kRetrying, 20);
  banner->SetActive(false);
  auto* warning = canvas->AddComponent<SaveWarning>();
  warning->banner = banner;
  warning->message = text;
}

// Every scene of the game carries the warning and the turn-your-phone cover.
lw::SceneDef WithSaveWarning(lw::SceneDef def) {
  auto steps = std::move(def.steps);
  def.steps = [steps] {
    std::vector<lw::SceneStep> all = steps();
    all.push_back(BuildSaveWarning);
    all.push_back(TurnPhoneScreen::Build);
    return all;
  };
  return def;
}

}  // namespace

std::vector<lw::SceneDef> BuildOrder() {
  std::vector<lw::SceneDef> order;
  order.push_back(WithSaveWarning(SplashScene()));  // 0: loads the next scene in this order
  order.push_back(WithSaveWarning(StartScene()));   // 1: loads "Menu"
  order.push_back(WithSaveWarning(MenuScene()));    // 2
  for (LevelTuning& t : AllLevelTunings()) {
    order.push_back(WithSaveWarning(LevelScene(std::move(t))));
  }
  // The runner's own test scenes.
  order.push_back({"Demo", DemoSceneSteps});
  order.push_back({"Demo2", Demo2SceneSteps});
  return order;
}
