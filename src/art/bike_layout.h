// How each bike is put together: its proportions and colours, and the tree of placed
// parts that both BuildBikeVisual (as objects) and the whole-bike meshes (flattened) are
// made from. Internal to src/art.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace art {

struct BikeStyle {
  std::string name;
  float wheelbase = 1.42f;
  float frontRadius = 0.31f, rearRadius = 0.31f;
  float frontWidth = 0.12f, rearWidth = 0.19f;
  glm::vec2 seat{-0.2f, 0.82f};  // (z, y) where the rider sits
  glm::vec2 head{0.5f, 0.85f};   // steering head (top of the fork)
  glm::vec2 grips{0.58f, 0.9f};  // hand position
  float barWidth = 0.62f;
  glm::vec2 pegs{-0.12f, 0.36f};  // foot pegs
  float torsoPitch = 40;          // forward lean of the rider, degrees
  glm::vec3 paint{0.85f, 0.1f, 0.1f};
  glm::vec3 accent{0.95f, 0.95f, 0.95f};
  glm::vec3 jacket{0.15f, 0.15f, 0.18f};
  glm::vec3 helmet{0.9f, 0.9f, 0.92f};
};

const BikeStyle& StyleOf(int index);

struct PartNode {
  std::string name;
  glm::vec3 position{0.0f};
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 scale{1.0f};
  std::string mesh;  // empty: a pivot only
  glm::vec4 color{1.0f};
  std::vector<PartNode> children;
};

// The BikeVisual tree of bike `index`.
PartNode BikeTree(int index);

}  // namespace art
