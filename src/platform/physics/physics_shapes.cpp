// Shapes and mass of the physics world: what a collider's shape is built from, the Bullet
// shapes (and the shrunk copies fast bodies sweep), where a collider sits under its body,
// and a body's centre of mass and inertia from its colliders.
#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics_internal.h"

namespace lw::physics_detail {

namespace {

constexpr float kMinHalfExtent = 0.005f;
constexpr float kMaxCoreMargin = 0.1f;

float MaxComponent(const glm::vec3& v) { return std::max(v.x, std::max(v.y, v.z)); }

// The shape of a key, shrunk by `shrink` on every side; sets the volume and core margin.
std::unique_ptr<btConvexShape> MakeShape(const ShapeKey& k, float shrink, float* volume,
                                         float* coreMargin) {
  switch (k.type) {
    case Collider::Shape::Box: {
      const glm::vec3 h = glm::max(glm::abs(k.dims * k.scale) * 0.5f, glm::vec3(kMinHalfExtent));
      if (volume) *volume = 8 * h.x * h.y * h.z;
      if (coreMargin)
        *coreMargin = std::min(kMaxCoreMargin, 0.5f * std::min(h.x, std::min(h.y, h.z)));
      return std::make_unique<btBoxShape>(
          ToBt(glm::max(h - shrink, glm::vec3(kMinHalfExtent * 0.5f))));
    }
    case Collider::Shape::Sphere: {
      const float r = std::max(std::abs(k.dims.x) * MaxComponent(k.scale), kMinHalfExtent);
      if (volume) *volume = 4.18879f * r * r * r;
      if (coreMargin) *coreMargin = std::min(kMaxCoreMargin, 0.5f * r);
      return std::make_unique<btSphereShape>(std::max(r - shrink, kMinHalfExtent * 0.5f));
    }
    case Collider::Shape::Capsule: {
      const int dir = std::clamp(static_cast<int>(k.dims.z), 0, 2);
      const float across = dir == 0   ? std::max(k.scale.y, k.scale.z)
                           : dir == 1 ? std::max(k.scale.x, k.scale.z)
                                      : std::max(k.scale.x, k.scale.y);
      const float r = std::max(std::abs(k.dims.x) * across, kMinHalfExtent);
      const float cylinder = std::max(0.0f, std::abs(k.dims.y) * k.scale[dir] - 2 * r);
      if (volume) *volume = 3.14159265f * r * r * cylinder + 4.18879f * r * r * r;
      if (coreMargin) *coreMargin = std::min(kMaxCoreMargin, 0.5f * r);
      const float rr = std::max(r - shrink, kMinHalfExtent * 0.5f);
      if (dir == 0) return std::make_unique<btCapsuleShapeX>(rr, cylinder);
      if (dir == 2) return std::make_unique<btCapsuleShapeZ>(rr, cylinder);
      return std::make_unique<btCapsuleShape>(rr, cylinder);
    }
  }
  return nullptr;
}

}  // namespace

ShapeKey KeyOf(const Collider* c) {
  ShapeKey k;
  k.type = c->shape();
  k.center = c->center;
  k.trigger = c->isTrigger;
  k.scale = glm::abs(c->transform()->lossyScale());
  switch (c->shape()) {
    case Collider::Shape::Box:
      k.dims = static_cast<const BoxCollider*>(c)->size;
      break;
    case Collider::Shape::Sphere:
      k.dims = {static_cast<const SphereCollider*>(c)->radius, 0, 0};
      break;
    case Collider::Shape::Capsule: {
      auto* cap = static_cast<const CapsuleCollider*>(c);
      k.dims = {cap->radius, cap->height, static_cast<float>(cap->direction)};
      break;
    }
  }
  return k;
}

void RelativePose(const Collider* c, const Transform* bodyT, glm::vec3& pos, glm::quat& rot) {
  glm::vec3 p = c->center;
  glm::quat q{1, 0, 0, 0};
  const Transform* t = c->transform();
  while (t && t != bodyT) {
    p = t->localPosition() + t->localRotation() * (t->localScale() * p);
    q = t->localRotation() * q;
    t = t->parent();
  }
  if (t == bodyT) {
    pos = bodyT->lossyScale() * p;
    rot = glm::normalize(q);
  } else {  // not below the body after all (it will be regrouped next step)
    pos = glm::vec3(0.0f);
    rot = glm::quat(1, 0, 0, 0);
  }
}

bool SameChain(const std::vector<const Transform*>& chain, const Transform* t) {
  std::size_t i = 0;
  for (; t; t = t->parent(), ++i) {
    if (i >= chain.size() || chain[i] != t) return false;
  }
  return i == chain.size();
}

std::vector<const Transform*> ChainOf(const Transform* t) {
  std::vector<const Transform*> chain;
  for (; t; t = t->parent()) chain.push_back(t);
  return chain;
}

bool Finite(float f) { return std::isfinite(f); }

bool World::FillPart(Part& part, Collider* c, bool forBody, const Transform* bodyT) {
  part.collider = c;
  part.key = KeyOf(c);
  if (part.key.type == Collider::Shape::Capsule) {
    const int dir = static_cast<int>(part.key.dims.z);
    if (dir < 0 || dir > 2) {
      Log::Warning("CapsuleCollider on '" + c->gameObject()->name +
                   "': direction must be 0, 1 or 2; using 1 (Y)");
      static_cast<CapsuleCollider*>(c)->direction = 1;
      part.key.dims.z = 1;
    }
  }
  part.shape = MakeShape(part.key, 0, &part.volume, &part.coreMargin);
  if (forBody) {
    part.core = MakeShape(part.key, part.coreMargin, nullptr, nullptr);
    RelativePose(c, bodyT, part.relPos, part.relRot);
  } else {
    part.relPos = c->transform()->TransformPoint(c->center);
    part.relRot = c->transform()->rotation();
  }
  part.chain = ChainOf(c->transform());
  c->part_ = 0;
  return part.shape != nullptr;
}

void World::UpdateMassProperties(Proxy* p) {
  Rigidbody* rb = p->rigidbody;
  float total = 0;
  for (const Part& part : p->parts) total += part.volume;
  glm::vec3 centroid(0.0f);
  glm::mat3 inertia(0.0f);
  if (total > 0) {
    for (const Part& part : p->parts) centroid += part.relPos * (part.volume / total);
    for (const Part& part : p->parts) {
      const float share = part.volume / total;
      btVector3 local;
      part.shape->calculateLocalInertia(share, local);
      const glm::mat3 r = glm::mat3_cast(part.relRot);
      inertia += r *
                 glm::mat3(glm::vec3(local.x(), 0, 0), glm::vec3(0, local.y(), 0),
                           glm::vec3(0, 0, local.z())) *
                 glm::transpose(r);
      const glm::vec3 d = part.relPos - centroid;
      inertia += share * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
    }
  } else {
    inertia = glm::mat3(1.0f / 6.0f);  // a unit cube
  }
  rb->autoCenterOfMass_ = centroid;
  p->com = rb->centerOfMass();
  const glm::vec3 unit =
      glm::max(glm::vec3(inertia[0][0], inertia[1][1], inertia[2][2]), glm::vec3(1e-6f));
  rb->inertia_ = unit * std::max(rb->mass, 1e-6f);
  if (p->compound) {
    for (std::size_t i = 0; i < p->parts.size(); ++i) {
      const btTransform t = ToBt(p->parts[i].relPos - p->com, p->parts[i].relRot);
      if (static_cast<int>(i) < p->compound->getNumChildShapes()) {
        p->compound->updateChildTransform(static_cast<int>(i), t, false);
      } else {
        p->compound->addChildShape(t, p->parts[i].shape.get());
      }
    }
    p->compound->recalculateLocalAabb();
  }
  p->minCoreMargin = kMaxCoreMargin;
  for (const Part& part : p->parts) p->minCoreMargin = std::min(p->minCoreMargin, part.coreMargin);
  if (p->object && !p->kinematic) {
    p->rigid()->setMassProps(std::max(rb->mass, 1e-6f), ToBt(rb->inertia_));
    p->rigid()->updateInertiaTensor();
    p->appliedMass = rb->mass;
  }
}

}  // namespace lw::physics_detail
