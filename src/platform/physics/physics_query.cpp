// The world's face: PhysicsWorld's own methods (the step hook and the delivery of the
// step's events to behaviours), ray casts, the Physics shortcuts and the layer names.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_world.h"

namespace lw {

namespace physics_detail {
namespace {

class RayCallback final : public btCollisionWorld::RayResultCallback {
 public:
  RayCallback(const btVector3& from, const btVector3& to, int layerMask, bool hitTriggers, bool all,
              const Proxy* ignoreBody)
      : from_(from), to_(to), layerMask_(layerMask), all_(all), ignoreBody_(ignoreBody) {
    m_collisionFilterGroup = kQuery;
    m_collisionFilterMask = kSolid | (hitTriggers ? (kStaticTrigger | kBodyTrigger) : 0);
    // The default caster is off by up to 5 cm on boxes; GJK is exact there.
    m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!RayResultCallback::needsCollision(proxy)) return false;
    const Proxy* p = World::ProxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (!p || p->dead) return false;
    return !ignoreBody_ || (p != ignoreBody_ && p->body != ignoreBody_);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    Proxy* p = World::ProxyOf(r.m_collisionObject);
    const int index =
        p && p->kind == Kind::Body && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
    Collider* c = World::PartCollider(p, index);
    if (!c || !(layerMask_ & (1 << (c->gameObject()->layer & 31)))) return m_closestHitFraction;
    RayHit hit;
    hit.fraction = r.m_hitFraction;
    hit.point = ToGlm(from_.lerp(to_, r.m_hitFraction));
    const btVector3 n =
        normalInWorld ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hit.normal = ToGlm(n.normalized());
    hit.proxy = p;
    hit.collider = c;
    m_collisionObject = r.m_collisionObject;
    if (all_) {
      hits.push_back(hit);
      return m_closestHitFraction;
    }
    hits.assign(1, hit);
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
  std::vector<RayHit> hits;

 private:
  btVector3 from_, to_;
  int layerMask_;
  bool all_;
  const Proxy* ignoreBody_;
};

}  // namespace

std::vector<RayHit> World::CastRay(const glm::vec3& from, const glm::vec3& to, int layerMask,
                                   bool hitTriggers, bool all, const Proxy* ignoreBody) {
  RayCallback cb(ToBt(from), ToBt(to), layerMask, hitTriggers, all, ignoreBody);
  world_->rayTest(ToBt(from), ToBt(to), cb);
  std::stable_sort(cb.hits.begin(), cb.hits.end(),
                   [](const RayHit& a, const RayHit& b) { return a.fraction < b.fraction; });
  return std::move(cb.hits);
}

}  // namespace physics_detail

// ---------------------------------------------------------------------------------------
// PhysicsWorld

using physics_detail::Event;
using physics_detail::World;

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<World>(this)) {
  if (World::current) Log::Warning("a second PhysicsWorld was made; it replaces the current one");
  World::current = impl_.get();
  impl_->AdoptExisting();
}

PhysicsWorld::~PhysicsWorld() {
  if (World::current == impl_.get()) World::current = nullptr;
  if (Engine::HasCurrent()) Engine::Current().RemoveSystem(this);
}

PhysicsWorld* PhysicsWorld::Current() { return World::current ? World::current->owner() : nullptr; }

void PhysicsWorld::FixedStep(float dt) {
  if (impl_->busy()) return;
  impl_->Step(dt);
  std::vector<Event> events;
  events.swap(impl_->events());
  Deliver(events);
  impl_->EndStep();
}

glm::vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(const glm::vec3& g) {
  if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) {
    Log::Warning("SetGravity: not a finite vector; gravity unchanged");
    return;
  }
  impl_->gravity = g;
}

int PhysicsWorld::subSteps() const { return impl_->subSteps; }

void PhysicsWorld::SetSubSteps(int count) {
  if (count < 1 || count > 16) {
    Log::Warning("SetSubSteps: " + std::to_string(count) + " is outside 1..16; clamped");
  }
  impl_->subSteps = std::clamp(count, 1, 16);
}

void PhysicsWorld::SyncTransforms() { impl_->SyncTransforms(); }

namespace {

// Direction and length of a query, or false when there is nothing to cast.
bool PrepareRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                glm::vec3& to, float& length) {
  const float dirLength = glm::length(direction);
  if (!(dirLength > 1e-12f) || !std::isfinite(dirLength) || !(maxDistance > 0)) return false;
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z))
    return false;
  length = std::min(maxDistance, Physics::kMaxRayDistance);
  to = origin + direction / dirLength * length;
  return true;
}

RaycastHit ToHit(const physics_detail::RayHit& h, float length) {
  RaycastHit out;
  out.point = h.point;
  out.normal = h.normal;
  out.distance = h.fraction * length;
  out.collider = h.collider;
  Rigidbody* rb = h.proxy ? h.proxy->rigidbody : nullptr;
  out.rigidbody = rb;
  out.transform = rb ? rb->transform() : h.collider->transform();
  out.gameObject = h.collider->gameObject();
  return out;
}

}  // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit,
                           float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  glm::vec3 to;
  float length = 0;
  if (!PrepareRay(origin, direction, maxDistance, to, length)) return false;
  if (!impl_->busy()) impl_->FlushIfDirty();
  const bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal
                               ? impl_->queriesHitTriggers
                               : triggers == QueryTriggerInteraction::Collide;
  auto hits = impl_->CastRay(origin, to, layerMask, hitTriggers, false, nullptr);
  if (hits.empty()) return false;
  if (hit) *hit = ToHit(hits.front(), length);
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin,
                                                 const glm::vec3& direction, float maxDistance,
                                                 int layerMask, QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> out;
  glm::vec3 to;
  float length = 0;
  if (!PrepareRay(origin, direction, maxDistance, to, length)) return out;
  if (!impl_->busy()) impl_->FlushIfDirty();
  const bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal
                               ? impl_->queriesHitTriggers
                               : triggers == QueryTriggerInteraction::Collide;
  for (const auto& h : impl_->CastRay(origin, to, layerMask, hitTriggers, true, nullptr)) {
    out.push_back(ToHit(h, length));
  }
  return out;
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  impl_->SetIgnoreLayers(layer1, layer2, ignore);
}
bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
  return impl_->IgnoresLayers(layer1, layer2);
}
bool PhysicsWorld::queriesHitTriggers() const { return impl_->queriesHitTriggers; }
void PhysicsWorld::SetQueriesHitTriggers(bool hit) { impl_->queriesHitTriggers = hit; }
int PhysicsWorld::bodyCount() const { return impl_->BodyCount(); }
int PhysicsWorld::objectCount() const { return impl_->ObjectCount(); }
long PhysicsWorld::stepCount() const { return impl_->stepCount; }

// Each side of a pair hears about the other: the behaviours on its collider's object,
// then those on its body's object. Objects made inactive by an earlier callback are
// skipped; nothing is freed during a fixed step, so the raw pointers stay good.
void PhysicsWorld::Deliver(const std::vector<Event>& events) {
  std::vector<Behaviour*> receivers;
  auto gather = [&receivers](Collider* self, Rigidbody* body) {
    receivers.clear();
    GameObject* objects[2] = {self->gameObject(), body ? body->gameObject() : nullptr};
    if (objects[1] == objects[0]) objects[1] = nullptr;
    for (GameObject* go : objects) {
      if (!go || !go->activeInHierarchy()) continue;
      for (const auto& comp : go->components()) {
        if (auto* b = dynamic_cast<Behaviour*>(comp.get()); b && !b->IsRemovalPending()) {
          receivers.push_back(b);
        }
      }
    }
  };
  auto alive = [](Behaviour* b) {
    return !b->IsRemovalPending() && b->gameObject()->activeInHierarchy();
  };

  for (const Event& e : events) {
    Collider* a = e.colliderA.get();
    Collider* b = e.colliderB.get();
    if (!a || !b) continue;
    if (e.enter()) {
      if (!World::InWorld(a) || !World::InWorld(b)) continue;
      if (e.delivered) *e.delivered = true;
    } else if (!e.wasDelivered) {
      continue;
    }
    for (int side = 0; side < 2; ++side) {
      Collider* self = side == 0 ? a : b;
      Collider* other = side == 0 ? b : a;
      Rigidbody* selfBody = (side == 0 ? e.bodyA : e.bodyB).get();
      Rigidbody* otherBody = (side == 0 ? e.bodyB : e.bodyA).get();
      if (!e.colliderA.get() || !e.colliderB.get()) break;
      gather(self, selfBody);
      if (receivers.empty()) continue;
      switch (e.type) {
        case Event::Type::TriggerEnter:
          for (Behaviour* r : receivers) {
            if (alive(r)) r->OnTriggerEnter(other);
          }
          break;
        case Event::Type::TriggerExit:
          for (Behaviour* r : receivers) {
            if (alive(r)) r->OnTriggerExit(other);
          }
          break;
        case Event::Type::CollisionEnter:
        case Event::Type::CollisionExit: {
          Collision c;
          c.collider = other;
          c.gameObject = other->gameObject();
          c.transform = other->transform();
          c.rigidbody = otherBody;
          c.relativeVelocity = side == 0 ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
          c.impulse = side == 0 ? e.impulseOnA : -e.impulseOnA;
          c.contacts = e.points;
          if (side == 1) {
            for (ContactPoint& p : c.contacts) {
              std::swap(p.thisCollider, p.otherCollider);
              p.normal = -p.normal;
            }
          }
          const bool enter = e.type == Event::Type::CollisionEnter;
          for (Behaviour* r : receivers) {
            if (!alive(r)) continue;
            if (enter) {
              r->OnCollisionEnter(c);
            } else {
              r->OnCollisionExit(c);
            }
          }
          break;
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------------------
// Physics shortcuts

namespace {

PhysicsWorld* WorldOrWarn(const char* what) {
  PhysicsWorld* w = PhysicsWorld::Current();
  if (!w) {
    static bool warned = false;
    if (!warned) Log::Warning(std::string(what) + ": no PhysicsWorld is running");
    warned = true;
  }
  return w;
}

}  // namespace

glm::vec3 Physics::gravity() {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w ? w->gravity() : glm::vec3(0, -9.81f, 0);
}
void Physics::SetGravity(const glm::vec3& g) {
  if (PhysicsWorld* w = WorldOrWarn("Physics::SetGravity")) w->SetGravity(g);
}
bool Physics::queriesHitTriggers() {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w && w->queriesHitTriggers();
}
void Physics::SetQueriesHitTriggers(bool hit) {
  if (PhysicsWorld* w = WorldOrWarn("Physics::SetQueriesHitTriggers"))
    w->SetQueriesHitTriggers(hit);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld* w = WorldOrWarn("Physics::Raycast");
  return w && w->Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld* w = WorldOrWarn("Physics::Raycast");
  return w && w->Raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
  PhysicsWorld* w = WorldOrWarn("Physics::RaycastAll");
  return w ? w->RaycastAll(origin, direction, maxDistance, layerMask, triggers)
           : std::vector<RaycastHit>{};
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (PhysicsWorld* w = WorldOrWarn("Physics::IgnoreLayerCollision")) {
    w->IgnoreLayerCollision(layer1, layer2, ignore);
  }
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w && w->GetIgnoreLayerCollision(layer1, layer2);
}
void Physics::SyncTransforms() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->SyncTransforms();
}

// ---------------------------------------------------------------------------------------
// Layers

namespace {

std::array<std::string, LayerMask::kLayerCount>& LayerNames() {
  static std::array<std::string, LayerMask::kLayerCount> names = [] {
    std::array<std::string, LayerMask::kLayerCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}

bool BuiltIn(int layer) {
  return layer == 0 || layer == 1 || layer == 2 || layer == 4 || layer == 5;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  if (name == "IgnoreRaycast") return kIgnoreRaycastLayer;  // the spelling without the space
  const auto& names = LayerNames();
  for (int i = 0; i < kLayerCount; ++i) {
    if (names[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return LayerNames()[static_cast<std::size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (std::string_view name : names) {
    const int layer = NameToLayer(name);
    if (layer < 0) {
      Log::Warning("LayerMask::GetMask: no layer named '" + std::string(name) + "'");
      continue;
    }
    mask |= 1 << layer;
  }
  return mask;
}

bool LayerMask::SetLayerName(int layer, std::string_view name) {
  if (layer < 0 || layer >= kLayerCount || BuiltIn(layer)) {
    Log::Warning("LayerMask::SetLayerName: layer " + std::to_string(layer) +
                 " is built in or out of range");
    return false;
  }
  LayerNames()[static_cast<std::size_t>(layer)] = std::string(name);
  return true;
}

}  // namespace lw
