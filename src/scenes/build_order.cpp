#include "scenes/build_order.h"

#include "scenes/demo_scene.h"
#include "scenes/level_scenes.h"
#include "scenes/menu_scene.h"
#include "scenes/splash_scene.h"
#include "scenes/start_scene.h"

namespace scenes {

std::vector<lw::SceneDef> BuildOrder() {
  std::vector<lw::SceneDef> order;
  order.push_back(SplashScene());  // 0: loads the next scene in this order
  order.push_back(StartScene());   // 1: loads "Menu"
  order.push_back(MenuScene());    // 2
  for (LevelTuning& t : AllLevelTunings()) order.push_back(LevelScene(std::move(t)));
  // The runner's own test scenes.
  order.push_back({"Demo", DemoSceneSteps});
  order.push_back({"Demo2", Demo2SceneSteps});
  return order;
}

}  // namespace scenes
