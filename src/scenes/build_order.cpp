#include "scenes/build_order.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "scenes/demo_scene.h"
#include "scenes/level_scenes.h"

namespace scenes {

std::vector<lw::SceneDef> BuildOrder() {
  std::vector<lw::SceneDef> order;
  for (LevelTuning& t : AllLevelTunings()) order.push_back(LevelScene(std::move(t)));
  // Leaving a ride loads "Menu"; until the menu screens exist it is an empty scene.
  order.push_back({"Menu", [] {
                     return std::vector<lw::SceneStep>{[] {
                       lw::NewGameObject("MenuPlaceholder");
                       lw::Log::Info("menu: the menu screens are not part of this build yet");
                     }};
                   }});
  order.push_back({"Demo", DemoSceneSteps});
  order.push_back({"Demo2", Demo2SceneSteps});
  return order;
}

}  // namespace scenes
