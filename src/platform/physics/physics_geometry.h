// Inside the physics module: the plain geometry of collider shapes (boxes, spheres,
// capsules) that the module works out itself rather than through Bullet: world bounds,
// exact overlap tests for the trigger search and exact ray hits. Bullet's ray tests drift
// on long boxes (hits centimetres off, or missed) and its overlap tests run GJK/EPA even for
// two boxes; these are closed-form. Depends on GLM and collider.h.
#pragma once

#include <glm/glm.hpp>

#include "platform/physics/collider.h"

namespace lw::physics_detail {

// A shape about its own centre, in its own axes, scale applied.
struct ShapeDesc {
  Collider::Shape type = Collider::Shape::Box;
  glm::vec3 half{0.5f};  // box: half extents
  float radius = 0;      // sphere, capsule
  float halfLine = 0;    // capsule: half the length of the segment between its cap centres
  int axis = 1;          // capsule: the segment's axis, 0 = x, 1 = y, 2 = z
};

// Where a shape is: its centre and its axes (the columns of rot) in world space.
struct Placement {
  glm::vec3 pos{0.0f};
  glm::mat3 rot{1.0f};
};

struct Aabb {
  glm::vec3 lo{0.0f};
  glm::vec3 hi{0.0f};

  bool Overlaps(const Aabb& o) const {
    return lo.x <= o.hi.x && hi.x >= o.lo.x && lo.y <= o.hi.y && hi.y >= o.lo.y && lo.z <= o.hi.z &&
           hi.z >= o.lo.z;
  }
  void Add(const Aabb& o) {
    lo = glm::min(lo, o.lo);
    hi = glm::max(hi, o.hi);
  }
  Aabb Shifted(const glm::vec3& d) const { return {lo + d, hi + d}; }
  Aabb Grown(float by) const { return {lo - glm::vec3(by), hi + glm::vec3(by)}; }
};

Aabb BoundsOf(const ShapeDesc& s, const Placement& at);

enum class Overlap { No, Yes, Unknown };
// Whether two shapes touch or overlap (touching counts). Unknown for capsule against box,
// which the caller settles with GJK.
Overlap TestOverlap(const ShapeDesc& a, const Placement& pa, const ShapeDesc& b,
                    const Placement& pb);

// The first point where the ray origin + t * dir (dir of unit length, 0 <= t <= maxT)
// enters the shape: t and the outward normal there. A ray that starts inside the shape,
// or only grazes it, does not hit it.
bool RayShape(const ShapeDesc& s, const Placement& at, const glm::vec3& origin,
              const glm::vec3& dir, float maxT, float& t, glm::vec3& normal);

}  // namespace lw::physics_detail
