// Placement of an object: local position, rotation (quaternion) and scale relative to
// its parent, the world placement derived from them, and the parent/child hierarchy.
// Axes follow the usual game-engine convention: +Y up, +Z forward, +X right; Euler
// angles are degrees, applied Z, then X, then Y. Depends on GLM and component.h.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace lw {

enum class Space { Self, World };

class Transform;

// Told when a watched transform, or one above it, changes placement, scale or parent (a
// system that keeps copies of resting objects looks again only at those). Watchers must
// not change the hierarchy from the call.
class TransformWatcher {
 public:
  virtual void TransformChanged(Transform* t) = 0;

 protected:
  ~TransformWatcher() = default;
};

glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& q);  // each angle in [0, 360)

class Transform final : public Component {
 public:
  // World placement.
  glm::vec3 position() const;
  void SetPosition(const glm::vec3& world);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& world);
  glm::vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  void SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
  glm::vec3 lossyScale() const;

  // Local placement (relative to the parent).
  const glm::vec3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    changed();
  }
  const glm::quat& localRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& q);
  glm::vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
  void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }
  const glm::vec3& localScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    changed();
  }

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  // Moves by `delta`, along the object's own axes (Self) or the world axes.
  void Translate(const glm::vec3& delta, Space space = Space::Self);
  // Rotates by Euler degrees about the object's own axes (Self) or the world axes.
  void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
  void Rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
  void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
  void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& world) const;
  glm::mat4 localToWorldMatrix() const;

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // Re-parents; keeps the world placement when worldPositionStays (as the usual engines).
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  Transform* root();
  // A direct child by name, or a path "a/b/c"; includes inactive children.
  Transform* Find(std::string_view path) const;
  // Any descendant by name, depth first; includes inactive ones.
  Transform* FindDeep(std::string_view name) const;
  bool IsChildOf(const Transform* other) const;
  int GetSiblingIndex() const;
  // Moves this among its siblings (clamped to their range); later siblings draw over
  // earlier ones in a UI.
  void SetSiblingIndex(int index);

  // One watcher at a time per transform, counted: Watch returns false when another one
  // watches it already. Unwatch before the transform or the watcher goes.
  bool Watch(TransformWatcher* watcher);
  void Unwatch(TransformWatcher* watcher);

 private:
  friend class Engine;
  friend class GameObject;
  void DetachFromParent();
  void AttachTo(Transform* parent);
  void changed() {
    if (watchedBelow_ > 0) NotifyWatchers();
  }
  void NotifyWatchers();

  glm::vec3 localPosition_{0, 0, 0};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  TransformWatcher* watcher_ = nullptr;
  int watches_ = 0;       // of watcher_ on this transform
  int watchedBelow_ = 0;  // watches on this transform and all below it
};

}  // namespace lw
