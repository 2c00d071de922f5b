/*
 * Each call instantiates the template afresh; no copy is remembered here.
 */
#include "road/obstacle_generator.h"

#include "platform/core/engine.h"

lw::GameObject* ObstacleGenerator::GenerateObstacle() {
  if (!Primitive1) return nullptr;
  return lw::Instantiate(Primitive1, lastPos, glm::quat(1, 0, 0, 0));
}
