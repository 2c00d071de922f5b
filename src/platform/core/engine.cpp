#include "platform/core/engine.h"

#include <algorithm>
#include <map>
#include <unordered_set>
#include <utility>

#include "platform/core/dispatcher.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace lw {
namespace {

Engine* current = nullptr;

bool IsDue(const RoutineWait& w) {
  const std::int64_t frame = Time::frameCount();
  switch (w.kind) {
    case WaitKind::NextFrame: return frame > w.frame;
    case WaitKind::Seconds: return frame > w.frame && Time::time() >= w.until;
    case WaitKind::SecondsRealtime: return frame > w.frame && Time::unscaledTime() >= w.until;
    case WaitKind::Until: return frame > w.frame && (!w.condition || w.condition());
    case WaitKind::EndOfFrame:
    case WaitKind::None: return false;
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Engine set-up

Engine::Engine() {
  if (current) Log::Warning("a second engine was made while one is current; it replaces it");
  current = this;
  Time::Reset();
  active_ = NewScene(-1, false);
  active_->name_ = "Untitled";
  persistent_ = std::make_unique<Scene>();
  persistent_->name_ = "DontDestroyOnLoad";
}

Engine::~Engine() {
  shuttingDown_ = true;
  // Objects leave as on a removal: OnDisable, then OnDestroy, so listeners unsubscribe.
  UnloadActive();
  for (GameObject* root : persistent_->GetRootGameObjects()) MarkForRemoval(root);
  ProcessRemovals();
  DiscardPending();
  if (current == this) current = nullptr;
}

Engine& Engine::Current() {
  if (!current) {
    // Game code reached the engine before one was made: make one rather than crash.
    Log::Error("no engine is running; making a default one");
    static Engine fallback;
  }
  return *current;
}

bool Engine::HasCurrent() { return current != nullptr; }

void Engine::AddSystem(EngineSystem* system) {
  if (system && std::find(systems_.begin(), systems_.end(), system) == systems_.end()) {
    systems_.push_back(system);
  }
}

void Engine::RemoveSystem(EngineSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

std::size_t Engine::behaviourCount() const {
  return static_cast<std::size_t>(
      std::count_if(behaviours_.begin(), behaviours_.end(), [](Behaviour* b) { return b; }));
}

// ---------------------------------------------------------------------------------------
// The frame

template <class F>
void Engine::ForEachRunning(F&& call) {
  // Index loop: behaviours made during the pass are appended and wait for their Start.
  const std::size_t n = behaviours_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->enabledState_ && b->started_ && !b->IsRemovalPending()) call(b);
  }
}

template <class F>
void Engine::ForEachSystem(F&& call) {
  // A copy: a system may add or remove systems from its hook.
  for (EngineSystem* s : std::vector<EngineSystem*>(systems_)) call(s);
}

const char* FramePhaseName(FramePhase phase) {
  switch (phase) {
    case FramePhase::Idle: return "Idle";
    case FramePhase::PollInput: return "PollInput";
    case FramePhase::UpdateClock: return "UpdateClock";
    case FramePhase::Dispatch: return "Dispatch";
    case FramePhase::FixedSteps: return "FixedSteps";
    case FramePhase::Update: return "Update";
    case FramePhase::Render: return "Render";
    case FramePhase::Commit: return "Commit";
  }
  return "?";
}

// The frame order, written once: the phases in this list, each as RunPhase spells it out.
void Engine::Frame(double realDelta) {
  static constexpr FramePhase kOrder[] = {
      FramePhase::PollInput, FramePhase::UpdateClock, FramePhase::Dispatch,
      FramePhase::FixedSteps, FramePhase::Update, FramePhase::Render, FramePhase::Commit};
  for (FramePhase p : kOrder) {
    phase_ = p;
    RunPhase(p, realDelta);
  }
  phase_ = FramePhase::Idle;
}

void Engine::RunPhase(FramePhase phase, double realDelta) {
  switch (phase) {
    case FramePhase::Idle:
      break;
    case FramePhase::PollInput:
      ForEachSystem([](EngineSystem* s) { s->BeginFrame(); });
      break;
    case FramePhase::UpdateClock:
      Time::BeginFrame(realDelta);
      break;
    case FramePhase::Dispatch:
      ForEachSystem([](EngineSystem* s) { s->Dispatch(); });
      MainThread::RunPending();
      DeliverAppEvents();
      break;
    case FramePhase::FixedSteps:
      RunStarts();
      while (Time::fixedTime() + Time::kFixedDeltaTime <= Time::time() + 1e-9) {
        Time::AdvanceFixedTime();
        Time::BeginFixedStep();
        ForEachRunning([](Behaviour* b) { b->FixedUpdate(); });
        ForEachSystem([](EngineSystem* s) { s->FixedStep(Time::kFixedDeltaTime); });
        Time::EndFixedStep();
      }
      break;
    case FramePhase::Update:
      RunStarts();
      ForEachRunning([](Behaviour* b) { b->Update(); });
      RunDelayedCalls();
      RunRoutines(false);
      ForEachRunning([](Behaviour* b) { b->LateUpdate(); });
      break;
    case FramePhase::Render:
      ForEachSystem([](EngineSystem* s) { s->Render(); });
      RunRoutines(true);
      break;
    case FramePhase::Commit:
      ProcessRemovals();
      AdvanceLoading();
      ForEachSystem([](EngineSystem* s) { s->EndFrame(); });
      break;
  }
}

void Engine::DeliverAppEvents() {
  if (appEvents_.empty()) return;
  std::vector<AppEvent> events;
  events.swap(appEvents_);
  for (const AppEvent e : events) {
    Log::Info("app: " + std::string(AppEventName(e)));
    // Will and Did come in pairs; the game hears of each stay in the background once.
    if (EntersBackground(e) && !inBackground_) {
      inBackground_ = true;
      ForEachRunning([](Behaviour* b) { b->OnApplicationPause(true); });
    } else if (EntersForeground(e) && inBackground_) {
      inBackground_ = false;
      ForEachRunning([](Behaviour* b) { b->OnApplicationPause(false); });
    } else if ((e == AppEvent::FocusLost || e == AppEvent::FocusGained) &&
               focused_ != (e == AppEvent::FocusGained)) {
      focused_ = e == AppEvent::FocusGained;
      ForEachRunning([this](Behaviour* b) { b->OnApplicationFocus(focused_); });
    }
    for (EngineSystem* s : std::vector<EngineSystem*>(systems_)) s->OnAppEvent(e);
    if (e == AppEvent::Terminating) RequestQuit();
  }
}

void Engine::RunStarts() {
  if (pendingStarts_.empty()) return;
  std::vector<Behaviour*> batch;
  batch.swap(pendingStarts_);
  for (Behaviour* b : batch) {
    if (!b) continue;
    b->startQueued_ = false;
    if (b->started_ || b->IsRemovalPending()) continue;
    // Disabled again before its Start: it is queued anew when re-enabled.
    if (!b->enabledState_) continue;
    b->started_ = true;
    b->Start();
  }
}

// ---------------------------------------------------------------------------------------
// Lifecycle

GameObject* Engine::CreateGameObject(std::string name, Transform* parent) {
  Scene* scene = parent ? parent->gameObject()->scene_ : (buildTarget_ ? buildTarget_ : active_.get());
  auto owned = std::unique_ptr<GameObject>(new GameObject());
  GameObject* go = owned.get();
  go->name = std::move(name);
  go->scene_ = scene;
  auto transform = std::unique_ptr<Transform>(new Transform());
  transform->gameObject_ = go;
  go->transform_ = transform.get();
  go->components_.push_back(std::move(transform));
  scene->objects_.push_back(std::move(owned));
  if (parent) {
    go->transform_->parent_ = parent;
    parent->children_.push_back(go->transform_);
  }
  if (scene->staging_) {
    go->awaitingBuild_ = true;
    scene->awaitingActivation_.push_back(go);
  } else if (buildDepth_ > 0) {
    go->awaitingBuild_ = true;
    buildQueue_.push_back(go);
  } else {
    go->activeInHierarchy_ = go->activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
  }
  return go;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  Engine::Current().Attached(this, c);
}

void Engine::Attached(GameObject* go, Component* c) {
  auto* b = dynamic_cast<Behaviour*>(c);
  if (!b) return;
  go->behaviours_.push_back(b);
  behaviours_.push_back(b);
  if (!go->awaitingBuild_) UpdateBehaviourState(b);
}

void Engine::BeginBuild() { buildDepth_++; }

void Engine::EndBuild() {
  if (buildDepth_ == 0) return;
  if (--buildDepth_ > 0) return;
  std::vector<GameObject*> batch;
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
    if (parent && members.count(parent->gameObject())) continue;
    RefreshActivation(go, !parent || parent->gameObject()->activeInHierarchy_);
  }
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (awaitingBuild_) return;
  Transform* parent = transform_->parent();
  Engine::Current().RefreshActivation(this, !parent || parent->gameObject()->activeInHierarchy_);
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
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      stack.emplace_back((*it)->gameObject(), g->activeInHierarchy_);
  }
  for (auto [g, was] : changed) {
    const std::vector<Behaviour*> list = g->behaviours_;  // a callback may add more
    for (Behaviour* b : list) {
      UpdateBehaviourState(b);
      if (was && !g->activeInHierarchy_) StopEverything(b);
    }
  }
}

void Engine::UpdateBehaviourState(Behaviour* b) {
  GameObject* go = b->gameObject();
  if (go->awaitingBuild_ || b->IsRemovalPending()) return;
  if (go->activeInHierarchy_ && !b->awoken_) {
    b->awoken_ = true;
    b->Awake();
  }
  const bool want = go->activeInHierarchy_ && b->enabled_ && !b->IsRemovalPending();
  if (want && !b->enabledState_) {
    b->enabledState_ = true;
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
  Engine::Current().UpdateBehaviourState(this);
}

void GameObject::OnParentChanged() { Engine::Current().OnParentChanged(this); }

void Engine::OnParentChanged(GameObject* go) {
  Transform* parent = go->transform_->parent_;
  Scene* target = parent ? parent->gameObject()->scene_ : go->scene_;
  if (target != go->scene_) MoveSubtree(go, target);
  RefreshActivation(go, !parent || parent->gameObject()->activeInHierarchy_);
}

void Engine::MoveSubtree(GameObject* go, Scene* to) {
  Scene* from = go->scene_;
  if (from == to) return;
  std::vector<GameObject*> subtree{go};
  for (std::size_t i = 0; i < subtree.size(); ++i) {
    for (Transform* c : subtree[i]->transform_->children_) subtree.push_back(c->gameObject());
  }
  for (GameObject* g : subtree) {
    auto it = std::find_if(from->objects_.begin(), from->objects_.end(),
                           [g](const auto& p) { return p.get() == g; });
    if (it == from->objects_.end()) continue;
    to->objects_.push_back(std::move(*it));
    from->objects_.erase(it);
    g->scene_ = to;
  }
}

// ---------------------------------------------------------------------------------------
// Routines and delayed calls

RoutineId Behaviour::StartCoroutine(Routine routine, std::string name) {
  return Engine::Current().StartRoutine(this, std::move(routine), std::move(name));
}
void Behaviour::StopCoroutine(std::string_view name) {
  Engine::Current().StopRoutines(this, name, false);
}
void Behaviour::StopCoroutine(RoutineId id) { Engine::Current().StopRoutine(id); }
void Behaviour::StopAllCoroutines() { Engine::Current().StopRoutines(this, {}, true); }

void Behaviour::Invoke(std::string name, float delay, std::function<void()> call) {
  Engine::DelayedCall d;
  d.owner = this;
  d.name = std::move(name);
  d.due = Time::time() + std::max(0.0f, delay);
  d.frame = Time::frameCount();
  d.call = std::move(call);
  Engine::Current().AddDelayedCall(std::move(d));
}

void Behaviour::InvokeRepeating(std::string name, float delay, float rate,
                                std::function<void()> call) {
  Engine::DelayedCall d;
  d.owner = this;
  d.name = std::move(name);
  d.due = Time::time() + std::max(0.0f, delay);
  d.frame = Time::frameCount();
  d.rate = std::max(rate, 0.0f);
  d.call = std::move(call);
  Engine::Current().AddDelayedCall(std::move(d));
}

void Behaviour::CancelInvoke(std::string_view name) {
  Engine::Current().CancelDelayedCalls(this, name, false);
}
void Behaviour::CancelInvoke() { Engine::Current().CancelDelayedCalls(this, {}, true); }
bool Behaviour::IsInvoking(std::string_view name) const {
  return Engine::Current().HasDelayedCall(this, name);
}

void Behaviour::OnMessage(std::string name, MessageHandler handler) {
  messages_[std::move(name)] = std::move(handler);
}

bool Behaviour::ReceiveMessage(std::string_view name, const std::any& arg) {
  auto it = messages_.find(std::string(name));
  if (it == messages_.end()) return false;
  MessageHandler handler = it->second;  // the handler may replace itself
  handler(arg);
  return true;
}

RoutineId Engine::StartRoutine(Behaviour* owner, Routine routine, std::string name) {
  if (!routine.Valid()) return {};
  if (!owner->gameObject()->activeInHierarchy_ || owner->IsRemovalPending()) {
    Log::Warning("routine '" + name + "' not started: object '" + owner->gameObject()->name +
                 "' is inactive");
    return {};
  }
  auto state = std::make_unique<RoutineState>();
  RoutineState* s = state.get();
  s->id = nextRoutineId_++;
  s->owner = owner;
  s->name = std::move(name);
  Routine::Handle h = routine.Release();
  h.promise().state = s;
  s->root = h;
  s->leaf = h;
  routines_.push_back(std::move(state));
  owner->routineCount_++;
  // Like the usual engines, a routine runs at once up to its first wait.
  s->running = true;
  s->leaf.resume();
  s->running = false;
  return RoutineId{s->id};
}

void Engine::StopRoutines(Behaviour* owner, std::string_view name, bool all) {
  if (owner->routineCount_ == 0) return;
  for (auto& s : routines_) {
    if (s->owner == owner && (all || s->name == name)) s->stopped = true;
  }
}

void Engine::StopRoutine(RoutineId id) {
  for (auto& s : routines_) {
    if (s->id == id.value) s->stopped = true;
  }
}

void Engine::RunRoutines(bool endOfFrame) {
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineState* s = routines_[i].get();
    if (s->done || s->stopped || s->running) continue;
    const bool due = endOfFrame ? s->wait.kind == WaitKind::EndOfFrame : IsDue(s->wait);
    if (!due) continue;
    s->wait = RoutineWait{};
    s->running = true;
    s->leaf.resume();
    s->running = false;
  }
  PurgeRoutines();
}

void Engine::PurgeRoutines() {
  auto finished = [](const std::unique_ptr<RoutineState>& s) {
    return (s->done || s->stopped) && !s->running;
  };
  auto first = std::find_if(routines_.begin(), routines_.end(), finished);
  if (first == routines_.end()) return;
  // Compacted in place (no copy of the whole list), the finished ones set aside.
  std::vector<std::unique_ptr<RoutineState>> drop;
  auto out = first;
  for (auto it = first; it != routines_.end(); ++it) {
    if (finished(*it)) {
      drop.push_back(std::move(*it));
    } else {
      *out++ = std::move(*it);
    }
  }
  routines_.erase(out, routines_.end());
  for (auto& s : drop) {
    s->owner->routineCount_--;
    // Destroying the root frame also destroys any child routine it was awaiting.
    s->root.destroy();
  }
}

void Engine::AddDelayedCall(DelayedCall call) {
  Behaviour* owner = call.owner;
  if (!owner->gameObject()->activeInHierarchy_ || owner->IsRemovalPending()) {
    Log::Warning("delayed call '" + call.name + "' dropped: object '" + owner->gameObject()->name +
                 "' is inactive");
    return;
  }
  owner->invokeCount_++;
  delayed_.push_back(std::move(call));
}

void Engine::CancelDelayedCalls(Behaviour* owner, std::string_view name, bool all) {
  if (owner->invokeCount_ == 0) return;
  for (auto& d : delayed_) {
    if (d.owner == owner && (all || d.name == name)) d.cancelled = true;
  }
}

bool Engine::HasDelayedCall(const Behaviour* owner, std::string_view name) const {
  if (owner->invokeCount_ == 0) return false;
  return std::any_of(delayed_.begin(), delayed_.end(), [&](const DelayedCall& d) {
    return d.owner == owner && !d.cancelled && d.name == name;
  });
}

void Engine::RunDelayedCalls() {
  const std::size_t n = delayed_.size();
  for (std::size_t i = 0; i < n; ++i) {
    DelayedCall& d = delayed_[i];
    if (d.cancelled || Time::frameCount() <= d.frame || Time::time() < d.due) continue;
    std::function<void()> call = d.call;  // the list may grow while it runs
    if (d.rate > 0) {
      d.due += d.rate;
      d.frame = Time::frameCount();
    } else {
      d.cancelled = true;
    }
    call();
  }
  auto gone = [](const DelayedCall& d) { return d.cancelled; };
  for (auto& d : delayed_) {
    if (d.cancelled) d.owner->invokeCount_--;
  }
  delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), gone), delayed_.end());

  // Removals asked for with a delay.
  if (!timedRemovals_.empty()) {
    std::vector<TimedRemoval> due;
    std::vector<TimedRemoval> later;
    for (auto& r : timedRemovals_) (Time::time() >= r.due ? due : later).push_back(r);
    timedRemovals_ = std::move(later);
    for (auto& r : due) {
      if (Object* o = r.target.get()) MarkForRemoval(o);
    }
  }
}

void Engine::StopEverything(Behaviour* b) {
  StopRoutines(b, {}, true);
  CancelDelayedCalls(b, {}, true);
}

// ---------------------------------------------------------------------------------------
// Removal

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
  behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr),
                    behaviours_.end());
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
    for (auto& r : routines_) {
      if (isGone(r->owner)) r->stopped = true;
    }
  }
  const bool anyCalls =
      std::any_of(gone.begin(), gone.end(), [](const Behaviour* b) { return b->invokeCount_; });
  if (anyCalls) {
    for (auto& d : delayed_) {
      if (isGone(d.owner)) d.cancelled = true;
    }
  }
  // The lists are in creation order and what goes is mostly young (traffic, effects), so
  // they are searched from the back.
  for (std::vector<Behaviour*>* list : {&behaviours_, &pendingStarts_}) {
    std::size_t left = gone.size();
    for (auto it = list->rbegin(); it != list->rend() && left; ++it) {
      if (*it && isGone(*it)) {
        *it = nullptr;
        --left;
      }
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
      if (std::less<const GameObject*>()(g, lowest) ||
          std::less<const GameObject*>()(highest, g)) {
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
    std::replace(behaviours_.begin(), behaviours_.end(), b, static_cast<Behaviour*>(nullptr));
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

void Engine::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  if (go->transform_->parent_) {
    Log::Warning("'" + go->name + "' is kept across loads with its whole tree (its root)");
    go = go->transform_->root()->gameObject();
  }
  MoveSubtree(go, persistent_.get());
}

// ---------------------------------------------------------------------------------------
// Finding

void Engine::ForEachActiveObject(const std::function<bool(GameObject*)>& visit) const {
  for (const Scene* s : {active_.get(), persistent_.get()}) {
    // By index: a visitor may create objects.
    for (std::size_t i = 0; i < s->objects_.size(); ++i) {
      GameObject* go = s->objects_[i].get();
      if (go->activeInHierarchy_ && !go->awaitingBuild_ && !visit(go)) return;
    }
  }
}

GameObject* Engine::Find(std::string_view name) const {
  GameObject* found = nullptr;
  ForEachActiveObject([&](GameObject* go) {
    if (go->name != name) return true;
    found = go;
    return false;
  });
  return found;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  ForEachActiveObject([&](GameObject* go) {
    if (go->tag != tag) return true;
    found = go;
    return false;
  });
  return found;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  ForEachActiveObject([&](GameObject* go) {
    if (go->tag == tag) out.push_back(go);
    return true;
  });
  return out;
}

GameObject* GameObject::Find(std::string_view name) { return Engine::Current().Find(name); }
GameObject* GameObject::FindWithTag(std::string_view tag) {
  return Engine::Current().FindWithTag(tag);
}
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  return Engine::Current().FindGameObjectsWithTag(tag);
}

void GameObject::SendMessage(std::string_view message, const std::any& arg) const {
  if (!activeInHierarchy_) return;
  std::vector<Behaviour*> list;
  for (Behaviour* b : behaviours_) {
    if (!b->IsRemovalPending()) list.push_back(b);
  }
  for (Behaviour* b : list) b->ReceiveMessage(message, arg);
}

void GameObject::BroadcastMessage(std::string_view message, const std::any& arg) const {
  SendMessage(message, arg);
  const std::vector<Transform*> children = transform_->children();
  for (Transform* c : children) c->gameObject()->BroadcastMessage(message, arg);
}

// ---------------------------------------------------------------------------------------
// Instantiation

GameObject* Engine::Instantiate(const Prefab& prefab, Transform* parent) {
  if (!prefab) {
    Log::Error("instantiate: empty prefab '" + prefab.name + "'");
    return nullptr;
  }
  BeginBuild();
  GameObject* root = prefab.build();
  if (root && parent) root->transform()->SetParent(parent, false);
  EndBuild();
  return root;
}

GameObject* Engine::Instantiate(const Prefab& prefab, const glm::vec3& position,
                                const glm::quat& rotation, Transform* parent) {
  if (!prefab) {
    Log::Error("instantiate: empty prefab '" + prefab.name + "'");
    return nullptr;
  }
  BeginBuild();
  GameObject* root = prefab.build();
  if (root) {
    if (parent) root->transform()->SetParent(parent, false);
    root->transform()->SetPosition(position);
    root->transform()->SetRotation(rotation);
  }
  EndBuild();
  return root;
}

// ---------------------------------------------------------------------------------------
// Scenes

void Engine::SetBuildOrder(std::vector<SceneDef> scenes) { buildOrder_ = std::move(scenes); }

int Engine::SceneIndex(const std::string& name) const {
  for (std::size_t i = 0; i < buildOrder_.size(); ++i) {
    if (buildOrder_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

const SceneDef* Engine::SceneAt(int index) const {
  if (index < 0 || index >= SceneCount()) return nullptr;
  return &buildOrder_[static_cast<std::size_t>(index)];
}

bool Engine::sceneChangePending() const { return pending_.has_value(); }

void Engine::LoadScene(const std::string& name) {
  const int index = SceneIndex(name);
  if (index < 0) {
    Log::Error("scene '" + name + "' is not in the build order");
    return;
  }
  RequestLoad(index, false, nullptr);
}

void Engine::LoadScene(int buildIndex) {
  if (!SceneAt(buildIndex)) {
    Log::Error("no scene at build index " + std::to_string(buildIndex));
    return;
  }
  RequestLoad(buildIndex, false, nullptr);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName_ = name;
  const int index = SceneIndex(name);
  if (index < 0) {
    Log::Error("scene '" + name + "' is not in the build order");
    return op;
  }
  RequestLoad(index, true, op);
  return op;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  if (!SceneAt(buildIndex)) {
    Log::Error("no scene at build index " + std::to_string(buildIndex));
    return op;
  }
  op->sceneName_ = SceneAt(buildIndex)->name;
  RequestLoad(buildIndex, true, op);
  return op;
}

void Engine::RequestLoad(int index, bool async, std::shared_ptr<AsyncOperation> op) {
  PendingLoad load;
  load.index = index;
  load.async = async;
  load.op = std::move(op);
  // The staged scene a running build step fills cannot be thrown away under it: the new
  // request waits until that step returns.
  if (buildingStep_) {
    requestedInStep_ = std::move(load);
    return;
  }
  // A newer request replaces one still under way.
  DiscardPending();
  pending_ = std::move(load);
}

std::unique_ptr<Scene> Engine::NewScene(int index, bool staging) {
  auto scene = std::make_unique<Scene>();
  scene->buildIndex_ = index;
  if (const SceneDef* def = SceneAt(index)) scene->name_ = def->name;
  scene->staging_ = staging;
  return scene;
}

void Engine::AdvanceLoading() {
  if (!pending_) return;
  PendingLoad& load = *pending_;
  const SceneDef* def = SceneAt(load.index);
  if (!load.async) {
    std::vector<SceneStep> steps = def->steps ? def->steps() : std::vector<SceneStep>{};
    auto scene = NewScene(load.index, false);
    pending_.reset();
    UnloadActive();
    SwitchTo(std::move(scene));
    BeginBuild();
    buildTarget_ = active_.get();
    for (auto& step : steps) step();
    buildTarget_ = nullptr;
    EndBuild();
    for (EngineSystem* s : std::vector<EngineSystem*>(systems_)) s->OnSceneLoaded();
    return;
  }
  if (!load.staging) {
    load.staging = NewScene(load.index, true);
    load.steps = def->steps ? def->steps() : std::vector<SceneStep>{};
  }
  if (load.nextStep < load.steps.size()) {
    // One step a frame, so a loading screen can show the progress.
    buildTarget_ = load.staging.get();
    buildingStep_ = true;
    BeginBuild();
    load.steps[load.nextStep++]();
    EndBuild();
    buildingStep_ = false;
    buildTarget_ = nullptr;
    if (requestedInStep_) {
      PendingLoad next = std::move(*requestedInStep_);
      requestedInStep_.reset();
      RequestLoad(next.index, next.async, std::move(next.op));
      return;
    }
    if (load.op) {
      load.op->progress_ = 0.9f * static_cast<float>(load.nextStep) /
                           static_cast<float>(load.steps.size());
    }
    return;
  }
  PendingLoad done = std::move(*pending_);
  pending_.reset();
  UnloadActive();
  std::unique_ptr<Scene> scene = std::move(done.staging);
  scene->staging_ = false;
  std::vector<GameObject*> waiting;
  waiting.swap(scene->awaitingActivation_);
  SwitchTo(std::move(scene));
  AwakenBatch(waiting);
  if (done.op) {
    done.op->progress_ = 1.0f;
    done.op->done_ = true;
  }
  for (EngineSystem* s : std::vector<EngineSystem*>(systems_)) s->OnSceneLoaded();
}

void Engine::UnloadActive() {
  // OnDestroy may make new objects in the scene being unloaded; they go too.
  for (int pass = 0; pass < 16 && !active_->objects_.empty(); ++pass) {
    for (GameObject* root : active_->GetRootGameObjects()) MarkForRemoval(root);
    ProcessRemovals();
  }
  timedRemovals_.clear();
}

void Engine::DiscardPending() {
  if (!pending_) return;
  if (pending_->staging) {
    // Never awoken, so no callbacks: only the engine's lists must forget them.
    for (auto& go : pending_->staging->objects_) {
      for (Behaviour* b : go->behaviours_) {
        std::replace(behaviours_.begin(), behaviours_.end(), b, static_cast<Behaviour*>(nullptr));
      }
      for (auto& c : go->components_) c->Invalidate();
      go->Invalidate();
    }
    behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr),
                      behaviours_.end());
  }
  pending_.reset();
}

void Engine::SwitchTo(std::unique_ptr<Scene> scene) {
  active_ = std::move(scene);
  Time::ResetSceneTime();
  sceneHistory_.push_back(active_->name_);
  Log::Info("scene " + active_->name_ + " loaded");
}

bool Engine::LoadSceneImmediate(const std::string& name) {
  const int index = SceneIndex(name);
  if (index < 0) {
    Log::Error("scene '" + name + "' is not in the build order");
    return false;
  }
  RequestLoad(index, false, nullptr);
  AdvanceLoading();
  return true;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (const auto& go : objects_) {
    if (!go->transform()->parent()) out.push_back(go.get());
  }
  return out;
}

// ---------------------------------------------------------------------------------------
// Prefabs and the scene shortcuts

namespace {
std::map<std::string, Prefab>& PrefabRegistry() {
  static std::map<std::string, Prefab> registry;
  return registry;
}
}  // namespace

void Prefabs::Register(Prefab prefab) {
  std::string name = prefab.name;
  PrefabRegistry()[name] = std::move(prefab);
}

Prefab Prefabs::Get(const std::string& name) {
  auto it = PrefabRegistry().find(name);
  if (it == PrefabRegistry().end()) {
    Log::Error("no prefab named '" + name + "'");
    return Prefab{name, nullptr};
  }
  return it->second;
}

bool Prefabs::Has(const std::string& name) { return PrefabRegistry().count(name) > 0; }
void Prefabs::Clear() { PrefabRegistry().clear(); }

void SceneManager::LoadScene(const std::string& name) { Engine::Current().LoadScene(name); }
void SceneManager::LoadScene(int buildIndex) { Engine::Current().LoadScene(buildIndex); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  return Engine::Current().LoadSceneAsync(name);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  return Engine::Current().LoadSceneAsync(buildIndex);
}
Scene& SceneManager::GetActiveScene() { return Engine::Current().activeScene(); }
int SceneManager::sceneCountInBuildSettings() { return Engine::Current().SceneCount(); }

// ---------------------------------------------------------------------------------------
// Component shortcuts

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name; }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(std::string_view t) const { return gameObject_->tag == t; }

}  // namespace lw
