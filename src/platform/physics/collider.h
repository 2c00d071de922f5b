// Colliders: the shapes of the physics world. A collider belongs to the nearest enabled
// Rigidbody on its object or above it; without one it is static (it may still be moved
// through its transform). Several colliders of one body form one compound shape, each
// at its place under the body and scaled by its object's scale. A trigger collider does
// not collide: it reports OnTriggerEnter/OnTriggerExit instead (a pair of two colliders
// without bodies reports nothing). The fields of a collider on a body are read at every
// fixed step; one without a body rests until its transform (or one above it) changes,
// and edits to its fields are read then, or at Physics::SyncTransforms(). Disabling the
// collider or deactivating its object takes it out of the world.
// Depends on core/ and physics_types.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/physics/physics_types.h"

namespace lw {

namespace physics_detail {
class World;
struct Proxy;
class Registry;
class BodyBuilder;
class PlacementSync;
}  // namespace physics_detail

class Collider : public Behaviour {
 public:
  enum class Shape { Box, Sphere, Capsule };

  bool isTrigger = false;
  glm::vec3 center{0.0f};  // in the object's local frame (scaled with it)

  ~Collider() override;

  Shape shape() const { return shape_; }
  Rigidbody* attachedRigidbody() const;  // the body it moves with, or null
  Bounds bounds() const;                 // world-space box around the shape, now

 protected:
  explicit Collider(Shape shape) : shape_(shape) {}
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class physics_detail::World;
  friend class physics_detail::Registry;
  friend class physics_detail::BodyBuilder;
  friend class physics_detail::PlacementSync;
  Shape shape_;
  physics_detail::World* world_ = nullptr;  // the world it is registered with
  physics_detail::Proxy* proxy_ = nullptr;  // the collision object it is part of
  int part_ = -1;                           // its index in that object
  Rigidbody* owner_ = nullptr;              // the body it belongs to there (last flush)
  std::uint64_t order_ = 0;                 // registration order (compound order)
  std::size_t slot_ = 0;                    // index in the world's list of colliders
  bool queued_ = false;                     // waiting for the world's next flush
};

class BoxCollider final : public Collider {
 public:
  glm::vec3 size{1.0f};
  BoxCollider() : Collider(Shape::Box) {}
};

class SphereCollider final : public Collider {
 public:
  float radius = 0.5f;
  SphereCollider() : Collider(Shape::Sphere) {}
};

// A capsule along one local axis: 0 = X, 1 = Y, 2 = Z. height counts the two caps.
class CapsuleCollider final : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
  CapsuleCollider() : Collider(Shape::Capsule) {}
};

}  // namespace lw
