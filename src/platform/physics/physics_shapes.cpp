// Shapes and mass of the physics world: what a collider's shape is built from, the Bullet
// shapes (and the shrunk copies fast bodies sweep), where a collider sits under its body,
// and a body's centre of mass and inertia from its colliders.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics_internal.h"

namespace lw::physics_detail {

namespace {

constexpr float kMinHalfExtent = 0.005f;
// Upper limit of the shrink for core shapes, and the value a body without parts ends up with.
constexpr float kMaxCoreMargin = 0.1f;

float MaxComponent(const glm::vec3& v) { return std::max(v.x, std::max(v.y, v.z)); }

// What a key describes, resolved: the shape's size with scale applied and the minimum
// sizes enforced.
ShapeDesc Describe(const ShapeKey& k) {
  ShapeDesc d;
  d.type = k.type;
  switch (k.type) {
    case Collider::Shape::Box:
      // The size may be negative and is made positive here: size 2 at scale 3 gives a half extent
      // of 3.
      d.half = glm::max(glm::abs(k.dims * k.scale) * 0.5f, glm::vec3(kMinHalfExtent));
      break;
    case Collider::Shape::Sphere:
      // The largest axis scale counts for all axes, since a sphere has one radius: 0.5 at scale
      // (1, 2, 3) becomes 1.5.
      d.radius = std::max(std::abs(k.dims.x) * MaxComponent(k.scale), kMinHalfExtent);
      break;
    case Collider::Shape::Capsule: {
      // Keeps the scale index below within the vector for any direction; FillPart corrects such a
      // key before it gets here.
      const int dir = std::clamp(static_cast<int>(k.dims.z), 0, 2);
      const float across = dir == 0   ? std::max(k.scale.y, k.scale.z)
                           : dir == 1 ? std::max(k.scale.x, k.scale.z)
                                      : std::max(k.scale.x, k.scale.y);
      d.radius = std::max(std::abs(k.dims.x) * across, kMinHalfExtent);
      // The height includes both round ends: height 2 with radius 0.5 leaves a half line of 0.5. A
      // height below the diameter gives 0, which is a sphere.
      d.halfLine = 0.5f * std::max(0.0f, std::abs(k.dims.y) * k.scale[dir] - 2 * d.radius);
      d.axis = dir;
      break;
    }
  }
  return d;
}

float VolumeOf(const ShapeDesc& d) {
  switch (d.type) {
    case Collider::Shape::Box:
      return 8 * d.half.x * d.half.y * d.half.z;
    case Collider::Shape::Sphere:
      return 4.18879f * d.radius * d.radius * d.radius;
    case Collider::Shape::Capsule:
      return 3.14159265f * d.radius * d.radius * 2 * d.halfLine +
             4.18879f * d.radius * d.radius * d.radius;
  }
  return 0;
}

// Half the thinnest half extent, up to the limit, so a core keeps at least half its thickness: a
// slab with half extent 0.05 gets 0.025, a large box 0.1.
float CoreMarginOf(const ShapeDesc& d) {
  const float least =
      d.type == Collider::Shape::Box ? std::min(d.half.x, std::min(d.half.y, d.half.z)) : d.radius;
  return std::min(kMaxCoreMargin, 0.5f * least);
}

// The Bullet shape of a description, shrunk by `shrink` on every side.
std::unique_ptr<btConvexShape> MakeShape(const ShapeDesc& d, float shrink) {
  switch (d.type) {
    case Collider::Shape::Box:
      return std::make_unique<btBoxShape>(
          ToBt(glm::max(d.half - shrink, glm::vec3(kMinHalfExtent * 0.5f))));
    case Collider::Shape::Sphere:
      return std::make_unique<btSphereShape>(std::max(d.radius - shrink, kMinHalfExtent * 0.5f));
    case Collider::Shape::Capsule: {
      const float r = std::max(d.radius - shrink, kMinHalfExtent * 0.5f);
      // The line between the end centres keeps its length: the smaller radius already draws the
      // ends in by the shrink.
      const float cylinder = 2 * d.halfLine;
      if (d.axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (d.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
  }
  return nullptr;
}

}  // namespace

// Takes the values as the component holds them, without minimum sizes, because Unchanged later
// compares them with the component's fields bit for bit. Describe applies the limits.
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

// Climbs from the collider to the body, carrying the centre through each local scale, rotation and
// position in turn. The body's own world scale comes last, as Bullet's transforms carry none: a
// child at x = 1 under a body of scale 2 lands at x = 2.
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

// Walks the parents against the stored chain without building a new one. The final length check
// catches a chain that has lost its topmost parents.
bool SameChain(const std::vector<const Transform*>& chain, const Transform* t) {
  std::size_t i = 0;
  for (; t; t = t->parent(), ++i) {
    if (i >= chain.size() || chain[i] != t) return false;
  }
  return i == chain.size();
}

// Own transform first, root last; null gives an empty chain.
std::vector<const Transform*> ChainOf(const Transform* t) {
  std::vector<const Transform*> chain;
  for (; t; t = t->parent()) chain.push_back(t);
  return chain;
}

std::size_t BodyBuilder::ShapeCacheHash::operator()(const ShapeCacheKey& k) const {
  std::size_t h = static_cast<std::size_t>(k.type);
  for (float f : {k.a.x, k.a.y, k.a.z, k.shrink}) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    h = h * 1000003u ^ bits;
  }
  return h;
}

// The outputs are filled before the cache is searched, so a hit sets them too; null skips one. The
// key uses resolved sizes, so a box of size 2 at scale 1 and one of size 1 at scale 2 share a
// shape.
std::shared_ptr<btConvexShape> BodyBuilder::SharedShape(const ShapeKey& k, float shrink,
                                                        float* volume, float* coreMargin,
                                                        ShapeDesc* desc) {
  const ShapeDesc d = Describe(k);
  if (volume) *volume = VolumeOf(d);
  if (coreMargin) *coreMargin = CoreMarginOf(d);
  if (desc) *desc = d;
  ShapeCacheKey key{static_cast<int>(d.type), d.half, shrink};
  if (d.type == Collider::Shape::Sphere) key.a = {d.radius, 0, 0};
  if (d.type == Collider::Shape::Capsule) {
    key.a = {d.radius, d.halfLine, static_cast<float>(d.axis)};
  }
  auto it = shapes_.find(key);
  if (it != shapes_.end()) return it->second;
  // Shapes nobody uses any more go when the cache grows (a scene of many odd sizes).
  if (shapes_.size() >= 512) {
    for (auto i = shapes_.begin(); i != shapes_.end();) {
      // A use count of 1 means only the cache still holds the shape. If all are in use nothing
      // goes, and the cache grows past 512.
      i = i->second.use_count() == 1 ? shapes_.erase(i) : std::next(i);
    }
  }
  std::shared_ptr<btConvexShape> shape = MakeShape(d, shrink);
  shapes_.emplace(key, shape);
  return shape;
}

bool BodyBuilder::FillPart(Part& part, Collider* c, bool forBody, const Transform* bodyT) {
  part.collider = c;
  part.key = KeyOf(c);
  if (part.key.type == Collider::Shape::Capsule) {
    const int dir = static_cast<int>(part.key.dims.z);
    if (dir < 0 || dir > 2) {
      Log::Warning("CapsuleCollider on '" + c->gameObject()->name +
                   "': direction must be 0, 1 or 2; using 1 (Y)");
      // Written back to the component as well as the key: otherwise Unchanged would find them
      // different and the warning would return at each refill.
      static_cast<CapsuleCollider*>(c)->direction = 1;
      part.key.dims.z = 1;
    }
  }
  // Must come before the core, which is shrunk by the margin this call fills in.
  part.shape = SharedShape(part.key, 0, &part.volume, &part.coreMargin, &part.desc);
  if (forBody) {
    part.core = SharedShape(part.key, part.coreMargin, nullptr, nullptr, nullptr);
    RelativePose(c, bodyT, part.relPos, part.relRot);
  } else {
    // No sweep core here, and the pose is in world space instead of relative to a body.
    part.core.reset();
    part.relPos = c->transform()->TransformPoint(c->center);
    part.relRot = c->transform()->rotation();
  }
  part.chain = ChainOf(c->transform());
  // Index of the body's transform in the chain. Without a body it stays at the chain's length, so
  // that every level's position and rotation counts.
  part.bodyLevel = part.chain.size();
  for (std::size_t i = 0; forBody && i < part.chain.size(); ++i) {
    if (part.chain[i] == bodyT) part.bodyLevel = i;
  }
  Note(part);
  c->part_ = 0;
  return part.shape != nullptr;
}

namespace {

// Bit for bit: cheaper than comparing float by float, and a value set to itself counts as
// unchanged even if it is not a number.
template <class T>
bool Same(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// Compares the live component and its parents with what KeyOf and Note recorded; a part never
// noted counts as changed.
bool Unchanged(const Part& part) {
  const Collider* c = part.collider;
  if (!c || !part.noted) return false;
  const ShapeKey& k = part.key;
  if (c->isTrigger != k.trigger || !Same(c->center, k.center)) return false;
  switch (c->shape()) {
    case Collider::Shape::Box:
      if (!Same(static_cast<const BoxCollider*>(c)->size, k.dims)) return false;
      break;
    case Collider::Shape::Sphere:
      if (!Same(static_cast<const SphereCollider*>(c)->radius, k.dims.x)) return false;
      break;
    case Collider::Shape::Capsule: {
      auto* cap = static_cast<const CapsuleCollider*>(c);
      if (!Same(cap->radius, k.dims.x) || !Same(cap->height, k.dims.y) ||
          static_cast<float>(cap->direction) != k.dims.z)
        return false;
      break;
    }
  }
  // The chain starts at the collider's own transform (noted with it), which saves reaching
  // it through the collider's object.
  const Transform* t = part.head[0].t;
  const std::size_t n = part.chain.size();
  for (std::size_t i = 0; i < n; ++i, t = t->parent()) {
    const Part::Local& was = i < Part::kInline ? part.head[i] : part.tail[i - Part::kInline];
    // The pointer test comes first: if the chain has become shorter, t is null here and must not
    // be read.
    if (t != was.t || !Same(t->localScale(), was.scale)) return false;
    // Scale matters at every level because it shapes the collider, but position and rotation only
    // below the body. With the chain child, body, root, moving the body changes nothing in the
    // part.
    if (i < part.bodyLevel &&
        (!Same(t->localPosition(), was.pos) || !Same(t->localRotation(), was.rot))) {
      return false;
    }
  }
  // A parent added above the old root leaves t set, which counts as a change.
  return t == nullptr;
}

// Needs the chain filled first. The first kInline levels go into the part itself, deeper ones into
// the tail, which is resized each time so no old levels remain.
void Note(Part& part) {
  const std::size_t n = part.chain.size();
  part.tail.resize(n > Part::kInline ? n - Part::kInline : 0);
  for (std::size_t i = 0; i < n; ++i) {
    const Transform* t = part.chain[i];
    (i < Part::kInline ? part.head[i] : part.tail[i - Part::kInline]) = {
        t, t->localPosition(), t->localRotation(), t->localScale()};
  }
  part.noted = true;
}

// Treats all parts as equally dense, so each one's share of the mass is its share of the volume.
// Inertia is worked out for a total mass of 1 and scaled by the real mass at the end.
void BodyBuilder::UpdateMassProperties(Proxy* p) {
  Rigidbody* rb = p->rigidbody;
  float total = 0;
  for (const Part& part : p->parts) total += part.volume;
  glm::vec3 centroid(0.0f);
  glm::mat3 inertia(0.0f);
  if (total > 0) {
    // Volumes 1 and 3 at x = 0 and x = 4 put the centroid at x = 3.
    for (const Part& part : p->parts) centroid += part.relPos * (part.volume / total);
    for (const Part& part : p->parts) {
      const float share = part.volume / total;
      btVector3 local;
      part.shape->calculateLocalInertia(share, local);
      const glm::mat3 r = glm::mat3_cast(part.relRot);
      // Turns the part's own inertia into the body's axes.
      inertia += r *
                 glm::mat3(glm::vec3(local.x(), 0, 0), glm::vec3(0, local.y(), 0),
                           glm::vec3(0, 0, local.z())) *
                 glm::transpose(r);
      const glm::vec3 d = part.relPos - centroid;
      // Parallel axis theorem: a share of 0.5 lying 1 away along x adds 0.5 about y and z and
      // nothing about x.
      inertia += share * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
    }
  } else {
    inertia = glm::mat3(1.0f / 6.0f);  // a unit cube
  }
  rb->autoCenterOfMass_ = centroid;
  p->com = rb->centerOfMass();
  // Only the diagonal is kept, as Bullet takes inertia as three values along the body's axes. The
  // floor matters because Bullet reads a zero as never turning about that axis.
  const glm::vec3 unit =
      glm::max(glm::vec3(inertia[0][0], inertia[1][1], inertia[2][2]), glm::vec3(1e-6f));
  rb->inertia_ = unit * std::max(rb->mass, 1e-6f);
  if (p->compound) {
    for (std::size_t i = 0; i < p->parts.size(); ++i) {
      // Bullet puts a body's origin at its centre of mass, so child shapes are placed relative to
      // that.
      const btTransform t = ToBt(p->parts[i].relPos - p->com, p->parts[i].relRot);
      if (static_cast<int>(i) < p->compound->getNumChildShapes()) {
        // Child i must stay part i, since the sweeps use one index for both. False puts off the
        // bounds, which are recalculated once after the loop.
        p->compound->updateChildTransform(static_cast<int>(i), t, false);
      } else {
        p->compound->addChildShape(t, p->parts[i].shape.get());
      }
    }
    p->compound->recalculateLocalAabb();
  }
  // The smallest margin of the parts decides how short a motion SweepBack may skip.
  p->minCoreMargin = kMaxCoreMargin;
  for (const Part& part : p->parts) p->minCoreMargin = std::min(p->minCoreMargin, part.coreMargin);
  if (p->object && !p->kinematic) {
    // Bullet takes mass 0 for a static body, hence the floor. setMassProps sets only the local
    // inertia; the world tensor has to be updated after it.
    p->rigid()->setMassProps(std::max(rb->mass, 1e-6f), ToBt(rb->inertia_));
    p->rigid()->updateInertiaTensor();
    p->appliedMass = rb->mass;
  }
}

}  // namespace lw::physics_detail
