// Body building: the proxies that stand for colliders and bodies in the world. A flush
// rebuilds only what the registry queued (a collider or body coming or going, a shape
// edited, a collider moved in the hierarchy): a body is one compound of its solid
// colliders with its triggers riding on it, a collider without a body a static shape or
// trigger. Shapes of one size are shared; mass and inertia come from the solid parts.
// Doomed proxies are retired at the flush and freed once nothing points at them.
// Depends on physics_proxy.h.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/physics/physics_proxy.h"

namespace lw::physics_detail {

class World;

class BodyBuilder {
 public:
  explicit BodyBuilder(World& world) : w_(world) {}

  void MarkDirty() { dirty_ = true; }
  bool dirty() const { return dirty_; }
  void Flush();
  void Doom(Proxy* p);  // its component left: retired at the next flush
  void UpdateMassProperties(Proxy* p);
  void ReleaseAll();  // out of Bullet, for a world that goes

  // Every proxy in the order it was made; bodies and statics (statics and triggers
  // without a body) list some of them, in the same order.
  const std::vector<std::unique_ptr<Proxy>>& proxies() const { return proxies_; }
  const std::vector<Proxy*>& bodies() const { return bodies_; }
  const std::vector<Proxy*>& statics() const { return statics_; }
  int bodyCount() const;
  int triggerCount() const { return triggerCount_; }

 private:
  void Regroup(Collider* c);
  void Rebuild(Rigidbody* rb);
  void BuildBody(Rigidbody* rb, const std::vector<Collider*>& solids,
                 const std::vector<Collider*>& triggers);
  void BuildStatic(Collider* c);
  void Retire(Proxy* p);
  bool FillPart(Part& part, Collider* c, bool forBody, const Transform* bodyT);
  std::shared_ptr<btConvexShape> SharedShape(const ShapeKey& k, float shrink, float* volume,
                                             float* coreMargin, ShapeDesc* desc);

  World& w_;
  std::vector<std::unique_ptr<Proxy>> proxies_;
  std::vector<Proxy*> bodies_;
  std::vector<Proxy*> statics_;
  std::vector<Proxy*> doomed_;
  std::uint64_t nextSerial_ = 0;
  int triggerCount_ = 0;
  bool retiredWaiting_ = false;  // retired proxies still to be freed
  bool dirty_ = false;

  struct ShapeCacheKey {
    int type;
    glm::vec3 a;
    float shrink;
    bool operator==(const ShapeCacheKey&) const = default;
  };
  struct ShapeCacheHash {
    std::size_t operator()(const ShapeCacheKey& k) const;
  };
  std::unordered_map<ShapeCacheKey, std::shared_ptr<btConvexShape>, ShapeCacheHash> shapes_;
};

}  // namespace lw::physics_detail
