// The physics world's frame: its parts made in order, one fixed step as their sequence
// (flush, placement, wheels, integration and sub-steps, the moving list, the trigger
// search, the events), and what the components reach through World's static face.
#include "platform/physics/physics_world.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_internal.h"

namespace lw::physics_detail {

World* World::current = nullptr;

namespace {

// Every live world, for the components' destructors.
std::vector<World*>& AllWorlds() {
  static std::vector<World*> all;
  return all;
}

// Bullet's tick callback is a plain function, so the world is found again through the user info
// pointer.
void AfterSubStepThunk(btDynamicsWorld* world, btScalar) {
  static_cast<World*>(world->getWorldUserInfo())->stepper().AfterSubStep();
}

}  // namespace

// The world joins the list only once its parts are built, so Forget cannot reach a registry that
// does not exist yet.
World::World(PhysicsWorld* owner)
    : owner_(owner),
      bullet_(&AfterSubStepThunk, this),
      registry_(*this),
      builder_(*this),
      index_(*this),
      pairs_(*this),
      sync_(*this),
      stepper_(*this) {
  AllWorlds().push_back(this);
}

// Leaving the list comes first: a Forget call made during the teardown no longer reaches this
// registry.
World::~World() {
  auto& all = AllWorlds();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  builder_.ReleaseAll();
  registry_.DetachAll();
  pairs_.Clear();
  index_.Clear();
}

// Asks every live world, not just the current one, so no registry keeps a pointer to a destroyed
// component.
void World::Forget(const Collider* c) {
  for (World* w : AllWorlds()) w->registry_.Forget(c);
}

void World::Forget(const Rigidbody* rb) {
  for (World* w : AllWorlds()) w->registry_.Forget(rb);
}

bool World::InWorld(const Collider* c) {
  return c && c->world_ && !c->IsRemovalPending() && c->gameObject()->activeInHierarchy();
}

void World::AdoptExisting() {
  if (!Engine::HasCurrent()) return;
  Engine::current().ForEachActiveObject([this](GameObject* go) {
    for (Behaviour* b : go->behaviours()) {
      if (!b->isActiveAndEnabled() || b->IsRemovalPending()) continue;
      // A component that already has a world is skipped, so it is neither added twice nor taken
      // from another world.
      if (auto* c = dynamic_cast<Collider*>(b); c && !c->world_) Add(c);
      if (auto* rb = dynamic_cast<Rigidbody*>(b); rb && !rb->world_) Add(rb);
      if (auto* w = dynamic_cast<WheelCollider*>(b); w && !w->world_) Add(w);
    }
    return true;
  });
}

Collider* PartCollider(const Proxy* p, int index) {
  if (!p || p->parts.empty()) return nullptr;
  // An index outside the parts falls back to the first one: with 3 parts, both -1 and 3 give part
  // 0.
  if (index < 0 || index >= static_cast<int>(p->parts.size())) index = 0;
  return p->parts[static_cast<std::size_t>(index)].collider;
}

void World::Step(float dt) {
  busy_ = true;
  ++stepCount;
  pairs_.BeginStep();
  builder_.Flush();
  // Runs after the flush so that newly built proxies are placed too; only pending or unwatched
  // statics are looked at unless layers are followed.
  sync_.SyncScene(true, false);
  index_.RefreshMoving();
  // Wheels go before Run so that their forces count in this step's integration.
  stepper_.RunWheels(dt);
  stepper_.Run(dt);
  index_.UpdateMoving(true);
  index_.FindTriggerPairs();
  pairs_.MakeEvents();
}

void World::SyncTransforms() {
  if (busy_) return;
  builder_.Flush();
  // Passing false leaves kinematic move targets for the next step to glide to; true looks at every
  // static, pending or not.
  sync_.SyncScene(false, true);
  index_.RefreshMoving();
}

}  // namespace lw::physics_detail
