// SmoothFollow: eased yaw and height behind the target.
#include "controls/smooth_follow.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"

namespace {

// Moves `from` toward `to` by the fraction t, the shorter way round (degrees).
float LerpAngle(float from, float to, float t) {
  float delta = std::fmod(to - from, 360.0f);
  if (delta > 180) delta -= 360;
  if (delta < -180) delta += 360;
  return from + delta * t;
}

}  // namespace

void SmoothFollow::LateUpdate() {
  if (!target) return;
  const float dt = lw::Time::deltaTime();
  const float wantedYaw = target->eulerAngles().y;
  const float wantedHeight = target->position().y + height;
  const float yaw = LerpAngle(transform()->eulerAngles().y, wantedYaw,
                              std::clamp(rotationDamping * dt, 0.0f, 1.0f));
  const float y0 = transform()->position().y;
  const float currentHeight = y0 + (wantedHeight - y0) * std::clamp(heightDamping * dt, 0.0f, 1.0f);
  const float r = glm::radians(yaw);
  const glm::vec3 back(std::sin(r), 0, std::cos(r));
  glm::vec3 p = target->position() - back * distance;
  p.y = currentHeight;
  transform()->SetPosition(p);
  transform()->LookAt(target->position());
}
