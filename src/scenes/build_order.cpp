#include "scenes/build_order.h"

#include "scenes/demo_scene.h"

namespace scenes {

std::vector<lw::SceneDef> BuildOrder() {
  // The demo pair stands in until the game's own scenes are registered here.
  return {
      {"Demo", DemoSceneSteps},
      {"Demo2", Demo2SceneSteps},
  };
}

}  // namespace scenes
