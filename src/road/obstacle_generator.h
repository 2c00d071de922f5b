// ObstacleGenerator: makes one copy of a single obstacle template at lastPos, for the
// scene set-up. Depends on platform/core.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

class ObstacleGenerator : public lw::Behaviour {
 public:
  lw::Prefab Primitive1;
  glm::vec3 lastPos{0};

  // A copy of Primitive1 at lastPos with no rotation (null without a template).
  lw::GameObject* GenerateObstacle();
};
