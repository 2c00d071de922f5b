// The sine-driven props.
#include "framework/trignometric_motion.h"

#include <cmath>

#include "platform/core/time.h"

namespace {

// Time counts from the level load, so props with equal frequencies move in step, whenever each was
// started.
float SceneTime() { return static_cast<float>(lw::Time::timeSinceLevelLoad()); }

glm::vec3 Wave(const glm::vec3& start, const glm::vec3& amount, const glm::vec3& frequency) {
  const float t = SceneTime();
  return {start.x + amount.x * std::sin(t * frequency.x),
          start.y + amount.y * std::sin(t * frequency.y),
          start.z + amount.z * std::sin(t * frequency.z)};
}

}  // namespace

void TrignometricMovement::Start() { StartPosition = transform()->position(); }

void TrignometricMovement::Update() {
  const float t = SceneTime();
  const float dx = Distance.x * std::sin(t * Frequency.x);
  const float dy = Distance.y * std::sin(t * Frequency.y);
  // Beginning again from StartPosition keeps the offsets from adding up over frames; z keeps its
  // starting value in each mode.
  Position = StartPosition;
  if (movementMode == MovementMode::Horizontal || movementMode == MovementMode::Diagonal) {
    Position.x += dx;
  }
  if (movementMode == MovementMode::Vertical || movementMode == MovementMode::Diagonal) {
    Position.y += dy;
  }
  transform()->SetPosition(Position);
}

void TrignometricRotation::Start() { startingRotation = transform()->eulerAngles(); }

void TrignometricRotation::Update() {
  Rotation = Wave(startingRotation, Speed, Frequency);
  transform()->Rotate(Rotation, lw::Space::Self);
}

void TrignometricScale::Start() { startingScale = transform()->localScale(); }

void TrignometricScale::Update() {
  ThisScale = Wave(startingScale, Speed, Frequency);
  transform()->SetLocalScale(ThisScale);
}
