// SnowFollow: the weather rides along with the rig's reference point.
#include "controls/snow_follow.h"

#include "controls/mode_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

// Awake detaches the effect and picks a reference point by scene name; LateUpdate then copies that
// point's z.
void SnowFollow::Awake() {
  transform()->SetParent(nullptr, true);
  const std::string& scene = lw::SceneManager::GetActiveScene().name();
  ModeManager* mode = ModeManager::Instance();
  if (!mode) return;
  if (scene == "Level1" && mode->rainRefPos) {
    targetGo = mode->rainRefPos->transform();
  } else if (scene == "Level3" && mode->snowRefPos) {
    targetGo = mode->snowRefPos->transform();
  }
}

void SnowFollow::LateUpdate() {
  // Covers scenes without a reference point and a missing ModeManager, where the effect stays put.
  if (!targetGo) return;
  glm::vec3 p = transform()->position();
  p.z = targetGo->position().z;
  transform()->SetPosition(p);
}
