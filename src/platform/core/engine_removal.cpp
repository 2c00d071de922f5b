// Removal: Destroy marks an object (and its subtree) pending; the end of the frame runs
// OnDisable and OnDestroy, then frees it and makes its handles read empty.
#include <algorithm>
#include <functional>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace lw {

void Engine::Destroy(Object* object, float delay) {
  if (!object) return;
  if (dynamic_cast<Transform*>(object)) {
    Log::Error("a transform cannot be removed on its own; remove its object");
    return;
  }
  if (delay > 0) {
    timedRemovals_.push_back({Ref<Object>(object), Time::time() + delay});
    return;
  }
  MarkForRemoval(object);
}

void Engine::MarkForRemoval(Object* object) {
  if (object->IsRemovalPending()) return;
  object->MarkRemovalPending();
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    // The whole subtree is pending, so it stops being updated this frame.
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      g->MarkRemovalPending();
      for (auto& c : g->components_) c->MarkRemovalPending();
      for (Transform* t : g->transform_->children_) stack.push_back(t->gameObject());
    }
  }
  removals_.push_back(object);
}

void Engine::ProcessRemovals() {
  // OnDestroy may remove further objects; they go in the same pass.
  while (!removals_.empty()) {
    std::vector<Object*> batch;
    batch.swap(removals_);
    for (Object* o : batch) {
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        RemoveNow(go);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        RemoveComponentNow(c);
      }
    }
  }
  PurgeRoutines();
  // Holes cost the passes a null check each; closing them moves every later entry.
  std::size_t entries = 0;
  for (const auto& list : lists_) entries += list.size();
  if (listHoles_ > 0 && listHoles_ * 8 >= entries) CompactLists();
}

namespace {

void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (Transform* t : go->transform()->children()) CollectSubtree(t->gameObject(), out);
}

}  // namespace

void Engine::RemoveNow(GameObject* go) {
  std::vector<GameObject*> subtree;
  CollectSubtree(go, subtree);
  for (GameObject* g : subtree) {
    // By index: a callback may add a behaviour to the object on its way out.
    for (std::size_t i = 0; i < g->behaviours_.size(); ++i) {
      Behaviour* b = g->behaviours_[i];
      StopEverything(b);
      if (b->enabledState_) {
        b->enabledState_ = false;
        b->OnDisable();
      }
    }
  }
  for (GameObject* g : subtree) {
    for (std::size_t i = 0; i < g->behaviours_.size(); ++i) {
      if (g->behaviours_[i]->awoken_) g->behaviours_[i]->OnDestroy();
    }
  }
  go->transform_->DetachFromParent();
  // No callback runs from here on, so the engine's lists forget the whole subtree in one
  // pass each rather than one pass per behaviour (a vehicle has a dozen of them).
  std::vector<Behaviour*> gone;
  for (GameObject* g : subtree) {
    for (auto& c : g->components_) c->Invalidate();
    gone.insert(gone.end(), g->behaviours_.begin(), g->behaviours_.end());
    g->Invalidate();
  }
  std::sort(gone.begin(), gone.end());
  auto isGone = [&gone](const Behaviour* b) {
    return !gone.empty() && b >= gone.front() && b <= gone.back() &&
           std::binary_search(gone.begin(), gone.end(), b);
  };
  const bool anyRoutines =
      std::any_of(gone.begin(), gone.end(), [](const Behaviour* b) { return b->routineCount_; });
  if (anyRoutines) {
    for (Behaviour* b : gone) {
      for (RoutineState* r : b->ownRoutines_) r->stopped = true;
    }
  }
  const bool anyCalls =
      std::any_of(gone.begin(), gone.end(), [](const Behaviour* b) { return b->invokeCount_; });
  if (anyCalls) {
    for (auto& d : delayed_) {
      if (isGone(d.owner)) d.cancelled = true;
    }
  }
  // Each behaviour knows its places in the engine's lists; only the short list of starts
  // still to run is searched.
  for (Behaviour* b : gone) Delist(b);
  if (!pendingStarts_.empty()) {
    for (auto it = pendingStarts_.rbegin(); it != pendingStarts_.rend(); ++it) {
      if (*it && isGone(*it)) *it = nullptr;
    }
  }
  // Routines of the removed behaviours end before their frames' owners are freed.
  PurgeRoutines();
  if (anyCalls) {
    for (auto& d : delayed_) {
      if (d.cancelled && d.owner && d.owner->IsRemovalPending()) {
        d.owner->invokeCount_--;
        d.owner = nullptr;
      }
    }
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                  [](const DelayedCall& d) { return d.owner == nullptr; }),
                   delayed_.end());
  }
  // The objects leave their scenes' lists in one pass per scene and are freed in the
  // subtree's order, as they would be one by one.
  std::vector<std::pair<const GameObject*, std::size_t>> order;  // object, subtree index
  for (std::size_t i = 0; i < subtree.size(); ++i) order.emplace_back(subtree[i], i);
  std::sort(order.begin(), order.end());
  std::vector<std::unique_ptr<GameObject>> freed(subtree.size());
  std::vector<Scene*> scenes;
  for (GameObject* g : subtree) {
    if (std::find(scenes.begin(), scenes.end(), g->scene_) == scenes.end()) {
      scenes.push_back(g->scene_);
    }
  }
  const GameObject* lowest = order.front().first;
  const GameObject* highest = order.back().first;
  for (Scene* s : scenes) {
    auto& list = s->objects_;
    std::size_t left = subtree.size();
    auto firstHole = list.end();
    for (auto p = list.end(); p != list.begin() && left;) {
      --p;
      const GameObject* g = p->get();
      if (std::less<const GameObject*>()(g, lowest) || std::less<const GameObject*>()(highest, g)) {
        continue;
      }
      auto it = std::lower_bound(order.begin(), order.end(),
                                 std::pair<const GameObject*, std::size_t>(g, 0));
      if (it == order.end() || it->first != g) continue;
      freed[it->second] = std::move(*p);
      firstHole = p;  // the lowest so far
      --left;
    }
    list.erase(std::remove(firstHole, list.end(), nullptr), list.end());
    auto& waiting = s->awaitingActivation_;
    if (!waiting.empty()) {
      for (GameObject* g : subtree) {
        waiting.erase(std::remove(waiting.begin(), waiting.end(), g), waiting.end());
      }
    }
  }
  if (!buildQueue_.empty()) {
    for (GameObject* g : subtree) {
      buildQueue_.erase(std::remove(buildQueue_.begin(), buildQueue_.end(), g), buildQueue_.end());
    }
  }
  for (auto& g : freed) g.reset();
}

void Engine::RemoveComponentNow(Component* c) {
  GameObject* go = c->gameObject();
  if (!go) return;
  auto* b = dynamic_cast<Behaviour*>(c);
  if (b) {
    StopEverything(b);
    if (b->enabledState_) {
      b->enabledState_ = false;
      b->OnDisable();
    }
    if (b->awoken_) b->OnDestroy();
    Delist(b);
    std::replace(pendingStarts_.begin(), pendingStarts_.end(), b, static_cast<Behaviour*>(nullptr));
    auto& own = go->behaviours_;
    own.erase(std::remove(own.begin(), own.end(), b), own.end());
    PurgeRoutines();
    for (auto& d : delayed_) {
      if (d.owner == b) d.owner = nullptr;
    }
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                  [](const DelayedCall& d) { return d.owner == nullptr; }),
                   delayed_.end());
  }
  c->Invalidate();
  auto& list = go->components_;
  auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);
}

}  // namespace lw
