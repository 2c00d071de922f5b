// Objects made, components attached, builds, activation down the hierarchy and a
// behaviour's Awake/OnEnable/OnDisable; re-parenting across scenes.
#include <algorithm>
#include <unordered_set>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace lw {

// Builds objects and keeps two flags in step down the hierarchy: whether an object is active, and
// whether each behaviour has been told so. A new object either gets its active flag at once or
// waits, marked awaitingBuild_, in the queue of the running build or of its staging scene. Waiting
// objects get no callbacks until AwakenBatch clears the mark. Activation, attaching, enabling and
// re-parenting all end in UpdateBehaviourState, which compares the wanted state with the last one
// reported and calls Awake, OnEnable or OnDisable on a difference.
GameObject* Engine::CreateGameObject(std::string name, Transform* parent) {
  Scene* scene =
      parent ? parent->gameObject()->scene_ : (buildTarget_ ? buildTarget_ : active_.get());
  auto owned = std::unique_ptr<GameObject>(new GameObject());
  GameObject* go = owned.get();
  go->name = std::move(name);
  go->scene_ = scene;
  auto transform = std::unique_ptr<Transform>(new Transform());
  transform->gameObject_ = go;
  transform->typeId_ = component_type::Of<Transform>();
  go->transform_ = transform.get();
  go->components_.push_back(std::move(transform));
  scene->objects_.push_back(std::move(owned));
  if (!tagLists_.empty()) {
    // Its tag is not set yet: seen at the next look. With no look for long (a menu), the
    // older ones are seen now, the last few kept back for their tags to be set.
    constexpr std::size_t kBatch = 4096, kKeptBack = 64;
    // At 4096 entries the first 4032 are listed and the newest 64 stay.
    if (madeSinceLook_.size() >= kBatch) {
      for (std::size_t i = 0; i + kKeptBack < madeSinceLook_.size(); ++i) {
        if (GameObject* made = madeSinceLook_[i].get()) ListByTag(made);
      }
      madeSinceLook_.erase(madeSinceLook_.begin(), madeSinceLook_.end() - kKeptBack);
    }
    madeSinceLook_.emplace_back(go);
  }
  if (parent) {
    go->transform_->parent_ = parent;
    parent->children_.push_back(go->transform_);
  }
  // Staging is tested before the build depth, so a staged object never enters buildQueue_ and the
  // end of a build does not wake it.
  if (scene->staging_) {
    go->awaitingBuild_ = true;
    scene->awaitingActivation_.push_back(go);
  } else if (buildDepth_ > 0) {
    go->awaitingBuild_ = true;
    buildQueue_.push_back(go);
  } else {
    go->activeInHierarchy_ =
        go->activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
  }
  return go;
}

// The owner is set and the component stored before Attached, because that call can run Awake and
// OnEnable straight away.
void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  Engine::current().Attached(this, c);
}

void Engine::Attached(GameObject* go, Component* c) {
  auto* b = dynamic_cast<Behaviour*>(c);
  if (!b) return;
  go->behaviours_.push_back(b);
  // Enlisted even while inactive; the frame passes skip it until it is enabled and started.
  Enlist(b);
  if (!go->awaitingBuild_) UpdateBehaviourState(b);
}

void Engine::BeginBuild() { buildDepth_++; }

void Engine::EndBuild() {
  if (buildDepth_ == 0) return;
  if (--buildDepth_ > 0) return;
  std::vector<GameObject*> batch;
  // Swapped out first, so a build begun inside an Awake fills an empty queue of its own.
  batch.swap(buildQueue_);
  AwakenBatch(batch);
}

// Objects of a finished build get their callbacks root first, down each tree, so a
// child made before its parent still sees the parent's state.
void Engine::AwakenBatch(const std::vector<GameObject*>& batch) {
  std::unordered_set<GameObject*> members(batch.begin(), batch.end());
  for (GameObject* go : batch) go->awaitingBuild_ = false;
  for (GameObject* go : batch) {
    if (go->IsRemovalPending()) continue;
    Transform* parent = go->transform_->parent_;
    // A parent in the same batch reaches this object in its own walk.
    if (parent && members.count(parent->gameObject())) continue;
    RefreshActivation(go, !parent || parent->gameObject()->activeInHierarchy_);
  }
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // During a build only the wish is stored; AwakenBatch works out the result.
  if (awaitingBuild_) return;
  Transform* parent = transform_->parent();
  Engine::current().RefreshActivation(this, !parent || parent->gameObject()->activeInHierarchy_);
}

// The whole subtree's flags change first, then the callbacks run root first: an Awake or
// OnEnable that looks among its children sees them already active.
void Engine::RefreshActivation(GameObject* go, bool parentActive) {
  if (go->awaitingBuild_) return;
  std::vector<std::pair<GameObject*, bool>> changed;  // object, was active
  std::vector<std::pair<GameObject*, bool>> stack{{go, parentActive}};
  while (!stack.empty()) {
    auto [g, above] = stack.back();
    stack.pop_back();
    if (g->awaitingBuild_) continue;
    changed.emplace_back(g, g->activeInHierarchy_);
    g->activeInHierarchy_ = above && g->activeSelf_;
    const auto& children = g->transform_->children_;
    // Pushed in reverse because the stack pops the last first: children A, B, C go in as C, B, A
    // and are visited A, B, C.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      stack.emplace_back((*it)->gameObject(), g->activeInHierarchy_);
  }
  for (auto [g, was] : changed) {
    if (!was && g->activeInHierarchy_ && !tagLists_.empty()) ListByTag(g);
    const std::vector<Behaviour*> list = g->behaviours_;  // a callback may add more
    for (Behaviour* b : list) {
      UpdateBehaviourState(b);
      // Reached only when the object itself turns inactive, after OnDisable; SetEnabled(false)
      // does not come through here.
      if (was && !g->activeInHierarchy_) StopEverything(b);
    }
  }
}

void Engine::UpdateBehaviourState(Behaviour* b) {
  GameObject* go = b->gameObject();
  if (go->awaitingBuild_ || b->IsRemovalPending()) return;
  if (go->activeInHierarchy_ && !b->awoken_) {
    // Set before the call, so an Awake that toggles its own object cannot run twice.
    b->awoken_ = true;
    b->Awake();
  }
  // Worked out after Awake, which may have disabled the behaviour, deactivated the object or asked
  // for removal.
  const bool want = go->activeInHierarchy_ && b->enabled_ && !b->IsRemovalPending();
  if (want && !b->enabledState_) {
    b->enabledState_ = true;
    // One queue entry at most: toggling before the Start pass does not add a second.
    if (!b->started_ && !b->startQueued_) {
      b->startQueued_ = true;
      pendingStarts_.push_back(b);
    }
    b->OnEnable();
  } else if (!want && b->enabledState_) {
    b->enabledState_ = false;
    b->OnDisable();
  }
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Engine::current().UpdateBehaviourState(this);
}

void GameObject::OnParentChanged() { Engine::current().OnParentChanged(this); }

void Engine::OnParentChanged(GameObject* go) {
  Transform* parent = go->transform_->parent_;
  // An object left without a parent stays in the scene it is in.
  Scene* target = parent ? parent->gameObject()->scene_ : go->scene_;
  if (target != go->scene_) MoveSubtree(go, target);
  // Needed within one scene too, since the new parent may differ in being active.
  RefreshActivation(go, !parent || parent->gameObject()->activeInHierarchy_);
}

void Engine::MoveSubtree(GameObject* go, Scene* to) {
  Scene* from = go->scene_;
  if (from == to) return;
  std::vector<GameObject*> subtree{go};
  // Walks by index because the vector grows as children are appended.
  for (std::size_t i = 0; i < subtree.size(); ++i) {
    for (Transform* c : subtree[i]->transform_->children_) subtree.push_back(c->gameObject());
  }
  for (GameObject* g : subtree) {
    auto it = std::find_if(from->objects_.begin(), from->objects_.end(),
                           [g](const auto& p) { return p.get() == g; });
    if (it == from->objects_.end()) continue;
    // Only ownership moves; the object keeps its address, so pointers to it stay valid.
    to->objects_.push_back(std::move(*it));
    from->objects_.erase(it);
    g->scene_ = to;
  }
}

}  // namespace lw
