// The world's face: PhysicsWorld's own methods (the step hook, settings, counts), ray
// casts, the Physics shortcuts and the layer names.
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

// Rays shorter than this along z look for static shapes in our sorted list; longer ones
// walk Bullet's broadphase tree.
constexpr float kShortAlongZ = 128;

// Walks Bullet's broadphase along the ray and tests each candidate's shapes exactly.
class RayWalk final : public btBroadphaseRayCallback {
 public:
  // Static shapes only (bodies are walked by RaycastMoving, which skips the caster's).
  RayWalk(const glm::vec3& from, const glm::vec3& dir, float length, int layerMask, RayHit* nearest,
          std::vector<RayHit>* all)
      : from_(from),
        dir_(dir),
        length_(length),
        maxT_(length),
        layerMask_(layerMask),
        nearest_(nearest),
        all_(all) {
    // Bullet's box test multiplies by the inverse direction, so a zero component gets a huge
    // inverse instead of a division by zero. A ray along (0, 0, -1) gives inverses (large, large,
    // -1) and signs 0, 0, 1.
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    // Since dir has unit length, this limit is in world units. It stays at the full length after a
    // hit; only maxT_ shrinks.
    m_lambda_max = length;
  }
  // A hit does not end the walk, because candidates do not come in order of distance and a later
  // one may be nearer.
  bool process(const btBroadphaseProxy* proxy) override {
    Visit(ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
    return true;
  }
  // Bodies are looked up in the moving list (Bullet's bounds of a coasting body lag).
  void Visit(Proxy* p) {
    // A dead proxy can still be listed until the next flush, so it is passed over here. A static
    // has exactly one part, hence parts[0].
    if (p && !p->dead && p->kind == Kind::Static) Test(p, p->parts[0], p->placement);
  }

 private:
  void Test(Proxy* p, const Part& part, const Placement& at) {
    Collider* c = part.collider;
    // The collider is null once it has left the world. Masking with 31 keeps the shift within
    // 0..31: layer 8 tests bit 256 of the mask.
    if (!c || !(layerMask_ & (1 << (c->gameObject()->layer & 31)))) return;
    float t = 0;
    glm::vec3 normal(0.0f);
    // Nothing below compares t with an earlier hit, so keeping the nearest one rests on RayShape
    // refusing hits beyond maxT_.
    if (!RayShape(part.desc, at, from_, dir_, maxT_, t, normal)) return;
    // t is a distance along the unit direction, and the fraction is its share of the ray: t = 5 on
    // a ray of length 20 gives 0.25.
    RayHit hit{t / length_, from_ + dir_ * t, normal, p, c};
    if (all_) all_->push_back(hit);
    if (nearest_) {
      *nearest_ = hit;
      // Shortens the ray for the candidates still to come. When only all_ is given, maxT_ keeps
      // the full length, so shapes behind the first hit are reported too.
      maxT_ = t;
    }
  }

  glm::vec3 from_, dir_;
  float length_, maxT_;
  int layerMask_;
  RayHit* nearest_;
  std::vector<RayHit>* all_;
};

}  // namespace

// Casts in up to three passes, statics, then moving bodies, then triggers if wanted, all writing
// to the same nearest and all. The caller must give at least one of the two, since without nearest
// the result is read from all.
bool World::CastRay(const glm::vec3& from, const glm::vec3& to, int layerMask, bool hitTriggers,
                    const Proxy* ignoreBody, RayHit* nearest, std::vector<RayHit>* all) {
  const float length = glm::length(to - from);
  // Written as a negation so that a NaN length is refused along with zero. The caller's nearest is
  // left untouched in that case.
  if (!(length > 0)) return false;
  const glm::vec3 dir = (to - from) / length;
  // The reset matters for the result: a proxy still null after the passes means that nothing was
  // hit.
  if (nearest) *nearest = RayHit{};
  // The list may already hold the caller's entries, so success is judged by its growth, not by its
  // being non-empty.
  const std::size_t before = all ? all->size() : 0;
  RayWalk walk(from, dir, length, layerMask, nearest, all);
  // Bounds are grown a little, so that a ray along the seam of two boxes laid end to end
  // finds both whichever way their bounds were rounded.
  constexpr float kSlack = 1e-3f;
  index_.ProcessIndex();
  // Only the extent along z counts: a ray from z 100 to z 228 uses the sorted list, one to z 229
  // the tree, and one running 500 units purely along x still uses the list.
  if (std::abs(to.z - from.z) <= kShortAlongZ) {
    // Most rays (wheels, sensors, looking down at the road) are short along the road:
    // the sorted list of static shapes finds their candidates quickly.
    const Aabb ray = Aabb{glm::min(from, to), glm::max(from, to)}.Grown(kSlack);
    // The query yields whatever overlaps the ray's bounding box, which for a slanted ray includes
    // shapes well off its line. Visit runs the exact test on each.
    index_.QueryStaticSolids(ray, [&walk](Proxy* p, const Aabb&) { walk.Visit(p); });
  } else {
    const btVector3 slack(kSlack, kSlack, kSlack);
    bullet_.broadphase()->rayTest(ToBt(from), ToBt(to), walk, -slack, slack);
  }
  // During a step the moving list is used as it stands instead of being refreshed under the
  // running step.
  if (!busy_) index_.RefreshMoving();
  // ignoreBody matters in this pass alone, as the static pass never looks at bodies.
  index_.RaycastMoving(from, dir, length, layerMask, ignoreBody, nearest, all);
  if (hitTriggers) index_.RaycastTriggers(from, dir, length, layerMask, nearest, all);
  return nearest ? nearest->proxy != nullptr : all->size() > before;
}

}  // namespace physics_detail

// ---------------------------------------------------------------------------------------
// PhysicsWorld

using physics_detail::Event;
using physics_detail::World;

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<World>(this)) {
  // The earlier world is not destroyed or emptied here; it merely stops being the one that
  // current() and the Physics shortcuts reach.
  if (World::current) Log::Warning("a second PhysicsWorld was made; it replaces the current one");
  World::current = impl_.get();
  impl_->AdoptExisting();
}

PhysicsWorld::~PhysicsWorld() {
  // A world that was replaced must not clear the pointer, which by then belongs to its successor.
  if (World::current == impl_.get()) World::current = nullptr;
  if (Engine::HasCurrent()) Engine::current().RemoveSystem(this);
}

PhysicsWorld* PhysicsWorld::current() { return World::current ? World::current->owner() : nullptr; }

// Runs the step, then delivers its events, then ends the step. A call that arrives while the world
// is busy does nothing, so a step cannot start inside another.
void PhysicsWorld::FixedStep(float dt) {
  if (impl_->busy()) return;
  impl_->Step(dt);
  // Delivered from a buffer of its own: callbacks cannot reach the step's list.
  std::vector<Event>& events = impl_->pairs().spareEvents();
  // The swap leaves the step's list with the emptied spare buffer. Clearing after delivery keeps
  // that so, and both vectors keep their capacity from step to step.
  events.swap(impl_->pairs().events());
  impl_->dispatch().Deliver(events);
  events.clear();
  impl_->EndStep();
}

glm::vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(const glm::vec3& g) {
  // A single NaN or infinite component would spread into everything computed from gravity, so the
  // whole vector is refused.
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
  // An out-of-range count still takes effect after the warning, at the nearest limit: 0 becomes 1
  // and 40 becomes 16.
  impl_->subSteps = std::clamp(count, 1, 16);
}

void PhysicsWorld::SyncTransforms() { impl_->SyncTransforms(); }

namespace {

// Direction and length of a query, or false when there is nothing to cast.
bool PrepareRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                glm::vec3& to, float& length) {
  // The direction need not have unit length. From the origin along (0, 0, 4) with maxDistance 50,
  // the end is (0, 0, 50), unless kMaxRayDistance is smaller.
  const float dirLength = glm::length(direction);
  // The negated comparisons also refuse NaN. An infinite maxDistance passes and is cut to
  // kMaxRayDistance below.
  if (!(dirLength > 1e-12f) || !std::isfinite(dirLength) || !(maxDistance > 0)) return false;
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z))
    return false;
  length = std::min(maxDistance, Physics::kMaxRayDistance);
  to = origin + direction / dirLength * length;
  return true;
}

// Needs the same length the ray was cast with, because the fraction is turned back into a
// distance: 0.25 of 20 gives 5.
RaycastHit ToHit(const physics_detail::RayHit& h, float length) {
  RaycastHit out;
  out.point = h.point;
  out.normal = h.normal;
  out.distance = h.fraction * length;
  out.collider = h.collider;
  Rigidbody* rb = h.proxy ? h.proxy->rigidbody : nullptr;
  out.rigidbody = rb;
  // With a body, transform is the body's while gameObject remains the collider's, so the two can
  // belong to different objects when the collider sits on a child.
  out.transform = rb ? rb->transform() : h.collider->transform();
  out.gameObject = h.collider->gameObject();
  return out;
}

}  // namespace

// On a miss or an unusable ray, hit keeps its old contents, so callers must check the result
// first. hit may be null when only the answer matters.
bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit,
                           float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  glm::vec3 to;
  float length = 0;
  if (!PrepareRay(origin, direction, maxDistance, to, length)) return false;
  // Applies pending component changes first, so the ray sees colliders added or removed since the
  // last step. During a step they have to wait.
  if (!impl_->busy()) impl_->FlushIfDirty();
  const bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal
                               ? impl_->queriesHitTriggers
                               : triggers == QueryTriggerInteraction::Collide;
  physics_detail::RayHit nearest;
  // No body is ignored, so a ray starting within or beside the caller's own body can report that
  // body.
  if (!impl_->CastRay(origin, to, layerMask, hitTriggers, nullptr, &nearest, nullptr)) return false;
  if (hit) *hit = ToHit(nearest, length);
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
  std::vector<physics_detail::RayHit> hits;
  impl_->CastRay(origin, to, layerMask, hitTriggers, nullptr, nullptr, &hits);
  // Hits arrive grouped by pass, not by distance. The stable sort puts the nearest first and, at
  // equal fractions, keeps statics before bodies and bodies before triggers.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
  out.reserve(hits.size());
  for (const auto& h : hits) out.push_back(ToHit(h, length));
  return out;
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  impl_->bullet().SetIgnoreLayers(layer1, layer2, ignore);
}
bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
  return impl_->bullet().IgnoresLayers(layer1, layer2);
}
bool PhysicsWorld::queriesHitTriggers() const { return impl_->queriesHitTriggers; }
void PhysicsWorld::SetQueriesHitTriggers(bool hit) { impl_->queriesHitTriggers = hit; }
int PhysicsWorld::bodyCount() const { return impl_->bodyCount(); }
int PhysicsWorld::objectCount() const { return impl_->objectCount(); }
long PhysicsWorld::stepCount() const { return impl_->stepCount; }
int PhysicsWorld::lastSubSteps() const { return impl_->stepper().lastSubSteps(); }

// ---------------------------------------------------------------------------------------
// Physics shortcuts

namespace {

// The flag is shared by all callers, so only the first shortcut used without a world is named in
// the log, and later ones fail silently.
PhysicsWorld* WorldOrWarn(const char* what) {
  PhysicsWorld* w = PhysicsWorld::current();
  if (!w) {
    static bool warned = false;
    if (!warned) Log::Warning(std::string(what) + ": no PhysicsWorld is running");
    warned = true;
  }
  return w;
}

}  // namespace

glm::vec3 Physics::gravity() {
  PhysicsWorld* w = PhysicsWorld::current();
  // Without a world, callers get ordinary earth gravity and no warning.
  return w ? w->gravity() : glm::vec3(0, -9.81f, 0);
}
void Physics::SetGravity(const glm::vec3& g) {
  if (PhysicsWorld* w = WorldOrWarn("Physics::SetGravity")) w->SetGravity(g);
}
bool Physics::queriesHitTriggers() {
  PhysicsWorld* w = PhysicsWorld::current();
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

// hit is written only on success; without a world or on a miss it keeps its old contents.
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
  // The setting is kept by the world, so a call made before one exists is lost.
  if (PhysicsWorld* w = WorldOrWarn("Physics::IgnoreLayerCollision")) {
    w->IgnoreLayerCollision(layer1, layer2, ignore);
  }
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  PhysicsWorld* w = PhysicsWorld::current();
  return w && w->GetIgnoreLayerCollision(layer1, layer2);
}
void Physics::SyncTransforms() {
  if (PhysicsWorld* w = PhysicsWorld::current()) w->SyncTransforms();
}

// ---------------------------------------------------------------------------------------
// Layers

namespace {

// Built on first use, so it does not depend on the order of static initialisation. Returned by
// reference because SetLayerName writes into it; layers not named here start empty.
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

// Must list the same layers that LayerNames fills in, or a built-in name could be overwritten.
bool BuiltIn(int layer) {
  return layer == 0 || layer == 1 || layer == 2 || layer == 4 || layer == 5;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so without this check an empty name would match the first
  // of them.
  if (name.empty()) return -1;
  if (name == "IgnoreRaycast") return kIgnoreRaycastLayer;  // the spelling without the space
  const auto& names = LayerNames();
  // If two layers share a name, the lower number wins.
  for (int i = 0; i < kLayerCount; ++i) {
    if (names[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return LayerNames()[static_cast<std::size_t>(layer)];
}

// Names become bits: "Default" (0) and "Water" (4) give 1 | 16 = 17. Unknown names are skipped
// with a warning, and a list with no known name gives 0, which matches no layer.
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
  // Duplicates are not checked. An empty name makes the layer unnamed again, so NameToLayer no
  // longer finds it.
  LayerNames()[static_cast<std::size_t>(layer)] = std::string(name);
  return true;
}

}  // namespace lw
