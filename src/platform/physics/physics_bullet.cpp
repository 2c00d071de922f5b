#include "platform/physics/physics_bullet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace lw::physics_detail {

namespace {

class LayerFilter final : public btOverlapFilterCallback {
 public:
  explicit LayerFilter(const BulletScene* scene) : scene_(scene) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
    if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
    return scene_->LayersPair(ProxyOf(static_cast<btCollisionObject*>(p0->m_clientObject)),
                              ProxyOf(static_cast<btCollisionObject*>(p1->m_clientObject)));
  }

 private:
  const BulletScene* scene_;
};

// Boxes laid end to end (road segments) meet at internal edges. A round shape sliding
// across such a seam touches the next box's edge with a tilted normal and is thrown up
// or stopped. Contacts with a static box therefore take the normal of the box face
// nearest to the one computed: an edge normal becomes the top face's normal.
bool SnapToBoxFace(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                   const btCollisionObjectWrapper* w1, int, int) {
  const bool boxIsB = w1->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE &&
                      w1->getCollisionObject()->isStaticObject();
  const bool boxIsA = !boxIsB && w0->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE &&
                      w0->getCollisionObject()->isStaticObject();
  if (!boxIsA && !boxIsB) return false;
  const btMatrix3x3& basis = (boxIsB ? w1 : w0)->getWorldTransform().getBasis();
  // The box's outward normal at the contact.
  const btVector3 outward = boxIsB ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
  const btVector3 local = basis.transpose() * outward;
  const int axis = local.absolute().maxAxis();
  if (std::abs(local[axis]) > 0.9999f) return false;  // already a face normal
  btVector3 face(0, 0, 0);
  face[axis] = local[axis] > 0 ? 1 : -1;
  const btVector3 snapped = basis * face;
  cp.m_normalWorldOnB = boxIsB ? snapped : -snapped;
  cp.m_distance1 = (cp.m_positionWorldOnA - cp.m_positionWorldOnB).dot(cp.m_normalWorldOnB);
  return false;
}

// Bullet keeps a pair for every two bodies whose bounds, fattened by its broadphase
// margin, overlap: traffic gliding a few centimetres above the road pairs with it all the
// way. A pair that has never been looked at closely (no algorithm yet) and whose actual
// bounds are apart is left alone; once looked at, it always is, so its contact points
// are kept up to date (and end when the bodies part).
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
  if (!pair.m_algorithm) {
    const btBroadphaseProxy* a = pair.m_pProxy0;
    const btBroadphaseProxy* b = pair.m_pProxy1;
    if (!TestAabbAgainstAabb2(a->m_aabbMin, a->m_aabbMax, b->m_aabbMin, b->m_aabbMax)) return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Bullet predicts the motion of every body, asleep or coasting; only those it steps need
// it. Damping is ours (Bullet's is 0), so it is left out too.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void predictUnconstraintMotion(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
      body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
  }
};

}  // namespace

BulletScene::BulletScene(void (*afterSubStep)(btDynamicsWorld*, btScalar), void* tickContext) {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                           config_.get());
  // Gravity, drag and forces are integrated by us before each step.
  world_->setGravity(btVector3(0, 0, 0));
  world_->setForceUpdateAllAabbs(false);
  world_->getDispatchInfo().m_deterministicOverlappingPairs = true;
  // Push overlaps apart without adding velocity (Baumgarte over short sub-steps would
  // bounce a landing body back up, with restitution 0).
  world_->getSolverInfo().m_splitImpulse = 1;
  world_->getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
  filter_ = std::make_unique<LayerFilter>(this);
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  dispatcher_->setNearCallback(&NearCallback);
  world_->setInternalTickCallback(afterSubStep, tickContext, false);
  gContactAddedCallback = &SnapToBoxFace;
}

BulletScene::~BulletScene() = default;

void BulletScene::Add(Proxy* p) {
  if (!p->object || p->object->getBroadphaseHandle()) return;
  switch (p->kind) {
    case Kind::Body:
      if (!p->compound) {
        p->group = kDynamic;
        p->mask = kQuery;
      } else if (p->kinematic) {
        p->group = kKinematic;
        p->mask = kDynamic | kQuery;
      } else {
        p->group = kDynamic;
        p->mask = kSolid | kQuery;
      }
      world_->addRigidBody(p->rigid(), p->group, p->mask);
      break;
    case Kind::Static:
      p->group = kStatic;
      p->mask = kDynamic | kQuery;
      world_->addCollisionObject(p->object.get(), p->group, p->mask);
      break;
    case Kind::Trigger:
      break;  // ours alone
  }
}

void BulletScene::Remove(Proxy* p) {
  if (!p->object || !p->object->getBroadphaseHandle()) return;
  if (p->kind == Kind::Body) {
    world_->removeRigidBody(p->rigid());
  } else {
    world_->removeCollisionObject(p->object.get());
  }
}

namespace {

class WakeCallback final : public btBroadphaseAabbCallback {
 public:
  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (auto* b = btRigidBody::upcast(o); b && !b->isStaticOrKinematicObject()) b->activate(true);
    return true;
  }
};

}  // namespace

void BulletScene::WakeNear(const btCollisionObject* o) {
  if (!o || !o->getBroadphaseHandle()) return;
  WakeCallback wake;
  const btBroadphaseProxy* h = o->getBroadphaseHandle();
  broadphase_->aabbTest(h->m_aabbMin, h->m_aabbMax, wake);
}

void BulletScene::SetIgnoreLayers(int a, int b, bool ignore) {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) {
    Log::Warning("IgnoreLayerCollision: layers must be 0..31 (got " + std::to_string(a) + ", " +
                 std::to_string(b) + ")");
    return;
  }
  const std::uint32_t bitB = 1u << b, bitA = 1u << a;
  const bool was = (ignoreLayers_[a] & bitB) != 0;
  if (was == ignore) return;
  if (ignore) {
    ignoreLayers_[a] |= bitB;
    ignoreLayers_[b] |= bitA;
  } else {
    ignoreLayers_[a] &= ~bitB;
    ignoreLayers_[b] &= ~bitA;
  }
  anyIgnoredLayers_ = std::any_of(std::begin(ignoreLayers_), std::end(ignoreLayers_),
                                  [](std::uint32_t row) { return row != 0; });
  pairsDirty = true;
}

bool BulletScene::IgnoresLayers(int a, int b) const {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
  return (ignoreLayers_[a] & (1u << b)) != 0;
}

bool BulletScene::LayersPair(const Proxy* a, const Proxy* b) const {
  if (!anyIgnoredLayers_ || !a || !b) return true;
  return !IgnoresLayers(a->layer, b->layer);
}

void BulletScene::RefreshPairs(const std::vector<std::unique_ptr<Proxy>>& proxies) {
  pairsDirty = false;
  // Layers are followed only while some are ignored: bring them up to date first.
  for (auto& p : proxies) {
    if (p->kind == Kind::Body) {
      if (p->rigidbody) p->layer = p->rigidbody->gameObject()->layer;
    } else if (Collider* c = p->parts.empty() ? nullptr : p->parts[0].collider) {
      p->layer = c->gameObject()->layer;
    }
  }
  // Removing and re-adding in order rebuilds every broadphase pair under the new matrix.
  for (auto& p : proxies) Remove(p.get());
  for (auto& p : proxies) Add(p.get());
}

}  // namespace lw::physics_detail
