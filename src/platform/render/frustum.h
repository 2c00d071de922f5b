// A camera's view volume as six planes (from its view-projection matrix), for skipping
// what it cannot see before the GL sees it. Depends on GLM.
#pragma once

#include <array>
#include <glm/glm.hpp>

namespace lw {

struct Frustum {
  std::array<glm::vec4, 6> planes;  // inward normals, normalised: dot(n, p) + w >= 0 inside

  explicit Frustum(const glm::mat4& viewProjection) {
    const glm::mat4 t = glm::transpose(viewProjection);
    planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
  }
  // Whether any of the sphere at `c` with radius `r` may be inside.
  bool Sees(const glm::vec3& c, float r) const {
    for (const glm::vec4& p : planes) {
      if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    }
    return true;
  }
};

}  // namespace lw
