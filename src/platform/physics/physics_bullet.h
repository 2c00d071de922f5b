// The Bullet side of the physics world: the collision configuration, broadphase, solver
// and dynamics world, set up the way our own integration needs them (no gravity or
// damping of Bullet's own, deterministic pairs, split impulses), and the layer matrix
// its broadphase filters pairs by. Solids only: triggers never enter Bullet.
// Depends on Bullet and physics_proxy.h.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/physics_proxy.h"

namespace lw::physics_detail {

class BulletScene {
 public:
  // afterSubStep runs at the end of every Bullet step (its internal tick).
  BulletScene(void (*afterSubStep)(btDynamicsWorld*, btScalar), void* tickContext);
  ~BulletScene();
  BulletScene(const BulletScene&) = delete;
  BulletScene& operator=(const BulletScene&) = delete;

  btDiscreteDynamicsWorld* dynamics() const { return world_.get(); }
  btDbvtBroadphase* broadphase() const { return broadphase_.get(); }
  btCollisionDispatcher* dispatcher() const { return dispatcher_.get(); }

  // A proxy's Bullet object in or out, with the group and mask of its kind.
  void Add(Proxy* p);
  void Remove(Proxy* p);
  // Wakes the dynamic bodies whose bounds touch the object's.
  void WakeNear(const btCollisionObject* o);
  int objectCount() const { return world_->getNumCollisionObjects(); }

  // Layers that ignore each other (0..31; bad ones are logged and left alone).
  void SetIgnoreLayers(int a, int b, bool ignore);
  bool IgnoresLayers(int a, int b) const;
  bool anyIgnoredLayers() const { return anyIgnoredLayers_; }
  bool LayersPair(const Proxy* a, const Proxy* b) const;
  // Set when the matrix or a followed layer changed: RefreshPairs rebuilds every pair.
  bool pairsDirty = false;
  void RefreshPairs(const std::vector<std::unique_ptr<Proxy>>& proxies);

 private:
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::uint32_t ignoreLayers_[32] = {};
  bool anyIgnoredLayers_ = false;
};

}  // namespace lw::physics_detail
