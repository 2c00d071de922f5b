// Plain value types of the physics module: force and detection modes, body constraints,
// bounds, rays and their hits, contact points and the collision record handed to contact
// callbacks, and the named layers with their masks. Depends on GLM and core/object.h.
#pragma once

#include <glm/glm.hpp>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"

namespace lw {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// How AddForce/AddTorque amounts are read: Force and Acceleration are spread over the
// next fixed step (Force is divided by the mass), Impulse and VelocityChange apply whole.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Discrete bodies rely on the physics sub-steps; the three continuous modes also sweep
// the body's shape along its motion so that fast bodies cannot pass through thin walls.
enum class CollisionDetectionMode {
  Discrete,
  Continuous,
  ContinuousDynamic,
  ContinuousSpeculative
};

// Whether a query reports triggers; UseGlobal follows Physics::queriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Axes a body may not move along or turn about (world axes), combined with |.
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
  FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// An axis-aligned box in world space.
struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 size{0.0f};

  glm::vec3 extents() const { return size * 0.5f; }
  glm::vec3 min() const { return center - size * 0.5f; }
  glm::vec3 max() const { return center + size * 0.5f; }
  bool Contains(const glm::vec3& p) const;
  bool Intersects(const Bounds& other) const;
  void Encapsulate(const glm::vec3& p);
};

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0, 0, 1};
  glm::vec3 GetPoint(float distance) const;  // along the normalised direction
};

// A ray cast result. The handles read empty once their targets are removed, so a hit may
// be kept across frames.
struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0;
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;    // the collider's body; empty for a static collider
  Ref<Transform> transform;    // the body's transform, else the collider's
  Ref<GameObject> gameObject;  // the collider's object
};

struct ContactPoint {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // points from the other collider toward this one
  float separation = 0;    // negative while the shapes overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What a contact callback receives about the other side. Valid during the call only.
struct Collision {
  Collider* collider = nullptr;  // the other collider
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  Rigidbody* rigidbody = nullptr;  // the other body; null for a static collider
  // Velocity of the other body minus this one's, taken before the step that made the
  // contact (the solver has already changed them by the time the callback runs).
  glm::vec3 relativeVelocity{0.0f};
  glm::vec3 impulse{0.0f};             // total impulse the solver applied on this side
  std::vector<ContactPoint> contacts;  // empty in OnCollisionExit

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const {
    return contacts.at(static_cast<size_t>(index));
  }
};

// Layers 0..31 with names. Built in: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
// 4 "Water", 5 "UI"; the others can be named by the game.
struct LayerMask {
  static constexpr int kLayerCount = 32;
  static constexpr int kIgnoreRaycastLayer = 2;

  int value = 0;

  static int NameToLayer(std::string_view name);  // -1 when no layer has that name
  static std::string LayerToName(int layer);      // empty when unnamed or out of range
  // Mask of the named layers; unknown names are logged and skipped.
  static int GetMask(std::initializer_list<std::string_view> names);
  // Names a user layer (3 and 6..31); false (logged) for built-in or out-of-range layers.
  static bool SetLayerName(int layer, std::string_view name);
};

}  // namespace lw
