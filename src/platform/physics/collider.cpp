/*
 * Measures shapes in world space and enters or leaves the physics world as a component is switched
 * on and off. OnEnable registers with the current world; OnDisable and the destructor leave
 * through world_, the one the collider is registered with. bounds() works from the live transform
 * and does not consult the world. The box tests count touching faces as overlap.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <array>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/rigidbody.h"

namespace lw {

bool Bounds::Contains(const glm::vec3& p) const {
  const glm::vec3 lo = min(), hi = max();
  return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
  const glm::vec3 lo = min(), hi = max(), olo = o.min(), ohi = o.max();
  return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z &&
         hi.z >= olo.z;
}

// Works on corners, then converts back: a box from 0 to 2 given a point at 5 on that axis gets
// centre 2.5 and size 5.
void Bounds::Encapsulate(const glm::vec3& p) {
  const glm::vec3 lo = glm::min(min(), p), hi = glm::max(max(), p);
  center = (lo + hi) * 0.5f;
  size = hi - lo;
}

glm::vec3 Ray::GetPoint(float distance) const {
  const float len = glm::length(direction);
  return len > 0 ? origin + direction / len * distance : origin;
}

Collider::~Collider() {
  if (world_) world_->Remove(this);
  physics_detail::World::Forget(this);
}

void Collider::OnEnable() {
  if (auto* world = physics_detail::World::current) {
    world->Add(this);
  } else {
    static bool warned = false;
    if (!warned)
      Log::Warning("a Collider became active with no PhysicsWorld; nothing will touch it");
    warned = true;
  }
}

void Collider::OnDisable() {
  if (world_) world_->Remove(this);
}

Rigidbody* Collider::attachedRigidbody() const {
  return physics_detail::AttachedBody(this, world_);
}

Bounds Collider::bounds() const {
  const Transform* t = transform();
  const glm::vec3 scale = glm::abs(t->lossyScale());
  const glm::vec3 c = t->TransformPoint(center);
  const glm::mat3 r = glm::mat3_cast(t->rotation());
  glm::vec3 half(0.0f);
  switch (shape_) {
    case Shape::Box: {
      // The absolute rotation columns add up how far the turned half sides reach along the world
      // axes: a unit cube turned 45 degrees about Y has half extents of about 0.707, 0.5 and
      // 0.707.
      const glm::vec3 h = glm::abs(static_cast<const BoxCollider*>(this)->size * scale) * 0.5f;
      const glm::mat3 a(glm::abs(r[0]), glm::abs(r[1]), glm::abs(r[2]));
      half = a * h;
      break;
    }
    case Shape::Sphere: {
      // The largest scale keeps the sphere round: radius 0.5 at scale (1, 3, 2) becomes 1.5.
      half = glm::vec3(std::abs(static_cast<const SphereCollider*>(this)->radius) *
                       std::max(scale.x, std::max(scale.y, scale.z)));
      break;
    }
    case Shape::Capsule: {
      auto* cap = static_cast<const CapsuleCollider*>(this);
      const int dir = std::clamp(cap->direction, 0, 2);
      std::array<float, 3> s{scale.x, scale.y, scale.z};
      float across = 0;
      for (int i = 0; i < 3; ++i) {
        if (i != dir) across = std::max(across, s[static_cast<std::size_t>(i)]);
      }
      const float radius = std::abs(cap->radius) * across;
      // The radius comes off because height includes the caps: height 2 with radius 0.5 leaves
      // 0.5. A height under twice the radius leaves 0, a plain sphere.
      const float halfLine =
          std::max(0.0f, std::abs(cap->height) * s[static_cast<std::size_t>(dir)] * 0.5f - radius);
      half = glm::abs(r[dir]) * halfLine + glm::vec3(radius);
      break;
    }
  }
  return Bounds{c, half * 2.0f};
}

}  // namespace lw
