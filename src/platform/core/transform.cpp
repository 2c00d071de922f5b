/*
 * Stores placement relative to the parent and derives world values on request by walking up the
 * parent chain, with no cache to keep fresh. World setters convert their input into the parent's
 * space and store the local result. Setters end in changed(), which reaches watchers through
 * counts that each ancestor keeps for its subtree. DetachFromParent and AttachTo must therefore
 * move those counts together with the child links.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"

namespace lw {
namespace {

// Maps any finite angle into [0, 360): -90 becomes 270. Values within 1e-4 of a full turn become
// 0, so rounding noise around zero doesn't read as 359.9999.
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f - 1e-4f) d = 0;
  return d;
}

}  // namespace

glm::quat QuatFromEuler(const glm::vec3& d) {
  const glm::vec3 r = glm::radians(d);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 EulerFromQuat(const glm::quat& q) {
  // R = Ry * Rx * Rz; m(row, col) is M[col][row] in GLM's column-major storage.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // For R = Ry * Rx * Rz this element is -sin(x), which gives x on its own.
  const float m12 = m[2][1];
  float x, y, z;
  // Rounding can push the element slightly past 1, where asin would return NaN.
  x = std::asin(std::clamp(-m12, -1.0f, 1.0f));
  // Near x = ±90 degrees cos(x) vanishes, and with it both arguments of each atan2 below.
  if (std::abs(m12) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {  // gimbal lock: put all of the turn into y
    // With z taken as 0, the first column is (cos y, 0, -sin y), so y can still be read from it.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::vec3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const glm::vec3& world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  changed();
}

glm::quat Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const glm::quat& world) {
  const glm::quat q = glm::normalize(world);
  // World is parent * local, so the parent's inverse goes on the left. Normalizing again keeps
  // rounding errors from building up in the stored quaternion.
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q;
  changed();
}

void Transform::SetLocalRotation(const glm::quat& q) {
  localRotation_ = glm::normalize(q);
  changed();
}

// Multiplies scales axis by axis and ignores rotations, so below a rotated parent with uneven
// scale it is only an approximation.
glm::vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::Translate(const glm::vec3& delta, Space space) {
  if (space == Space::Self) {
    // The delta is turned but not scaled: its length is in world units whatever the object's
    // scale.
    SetPosition(position() + rotation() * delta);
  } else {
    SetPosition(position() + delta);
  }
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
  const glm::quat turn = QuatFromEuler(eulerDegrees);
  if (space == Space::Self) {
    // A turn multiplied on the right acts about the object's own axes; on the left, as in the
    // World branch, about the world's.
    SetLocalRotation(localRotation_ * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space space) {
  // An axis of almost no length has no direction, and normalizing it would give NaN.
  if (glm::length(axis) < 1e-6f) return;
  const glm::vec3 a = glm::normalize(axis);
  if (space == Space::Self) {
    SetLocalRotation(localRotation_ * glm::angleAxis(glm::radians(degrees), a));
  } else {
    SetRotation(glm::angleAxis(glm::radians(degrees), a) * rotation());
  }
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
  if (glm::length(axis) < 1e-6f) return;
  const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  // Swings the offset from the pivot, then turns the object by the same amount so that it keeps
  // its side to the pivot. A watcher hears of both setters.
  SetPosition(point + turn * (position() - point));
  SetRotation(turn * rotation());
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
  const glm::vec3 dir = worldTarget - position();
  if (glm::length(dir) < 1e-6f) return;
  const glm::vec3 f = glm::normalize(dir);
  glm::vec3 r = glm::cross(worldUp, f);
  // The view runs along worldUp, so their cross product is no use as a right axis. Looking
  // straight up with the default up takes +Z instead: r becomes -X and u becomes +Z.
  if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);
  r = glm::normalize(r);
  const glm::vec3 u = glm::cross(f, r);
  // The columns are where local +X, +Y and +Z end up in the world.
  SetRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

// Scales, rotates, then translates at each level up to the root; localToWorldMatrix multiplies in
// the same order.
glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  const glm::vec3 p = localPosition_ + localRotation_ * (localScale_ * local);
  return parent_ ? parent_->TransformPoint(p) : p;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  // Undoes the ancestors first, root downwards, then this level in the reverse order of
  // TransformPoint.
  const glm::vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  const glm::vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
  // An axis scaled to zero can't be undone; its coordinate comes back as 0 rather than infinity.
  auto safe = [](float s) { return std::abs(s) < 1e-12f ? 0.0f : 1.0f / s; };
  return unrotated * glm::vec3(safe(localScale_.x), safe(localScale_.y), safe(localScale_.z));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return rotation() * local; }

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
  return glm::inverse(rotation()) * world;
}

glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                glm::scale(glm::mat4(1), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * m : m;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  // IsChildOf walks up from the new parent; a cycle would make every such walk endless.
  if (parent && parent->IsChildOf(this)) return;  // would make a cycle
  // Read before detaching, since these values depend on the old parent chain.
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  const glm::vec3 worldScale = lossyScale();
  DetachFromParent();
  AttachTo(parent);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1);
    auto div = [](float a, float b) { return std::abs(b) < 1e-12f ? a : a / b; };
    // A world scale of 2 under a parent scale of 4 is stored as 0.5. If the parent scale is zero,
    // the world number is stored unchanged.
    localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
  }
  changed();  // a new parent is a new chain, wherever it stays
  gameObject()->OnParentChanged();
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  // The ancestors lose this whole subtree's watches. This must run while parent_ still leads to
  // them.
  for (Transform* t = parent_; t; t = t->parent_) t->watchedBelow_ -= watchedBelow_;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::AttachTo(Transform* parent) {
  parent_ = parent;
  if (!parent_) return;
  parent_->children_.push_back(this);
  for (Transform* t = parent_; t; t = t->parent_) t->watchedBelow_ += watchedBelow_;
}

// The same watcher may call this repeatedly, and each successful call needs its own Unwatch. Two
// watches on a grandchild add 2 to its own count and to that of every ancestor.
bool Transform::Watch(TransformWatcher* watcher) {
  if (!watcher || (watcher_ && watcher_ != watcher)) return false;
  watcher_ = watcher;
  ++watches_;
  for (Transform* t = this; t; t = t->parent_) ++t->watchedBelow_;
  return true;
}

void Transform::Unwatch(TransformWatcher* watcher) {
  if (!watcher || watcher_ != watcher || watches_ == 0) return;
  if (--watches_ == 0) watcher_ = nullptr;
  for (Transform* t = this; t; t = t->parent_) --t->watchedBelow_;
}

// Walks down only into the branches that hold watched transforms.
void Transform::NotifyWatchers() {
  // Reports this transform before its descendants, so parents are heard of first.
  if (watches_ > 0) watcher_->TransformChanged(this);
  for (Transform* child : children_) {
    if (child->watchedBelow_ > 0) child->NotifyWatchers();
  }
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// Takes the first child that matches each part and never backtracks: if two children are called
// "a" and only the second holds "b", "a/b" finds nothing. An empty path returns null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : at->children_) {
      if (c->gameObject()->name == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
    // Without the npos check, slash + 1 would wrap to 0 and the last part would be searched for
    // again.
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return at == this ? nullptr : const_cast<Transform*>(at);
}

Transform* Transform::FindDeep(std::string_view name) const {
  for (Transform* c : children_) {
    if (c->gameObject()->name == name) return c;
    // A child's whole subtree is searched before its next sibling, so a deep match can win over a
    // shallower one further on.
    if (Transform* found = c->FindDeep(name)) return found;
  }
  return nullptr;
}

// Starts at this transform, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == other) return true;
  }
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // The range is that of the list without this one. In a, b, c, moving a to 1 gives b, a, c; any
  // larger index puts it last.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

}  // namespace lw
