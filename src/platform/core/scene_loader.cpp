// Scene loading: the build order, synchronous loads at the end of the frame, asynchronous
// ones one build step a frame into a staged scene, and the objects kept across loads.
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace lw {

void Engine::SetBuildOrder(std::vector<SceneDef> scenes) { buildOrder_ = std::move(scenes); }

// The first match wins when names repeat; -1 means unknown.
int Engine::SceneIndex(const std::string& name) const {
  for (std::size_t i = 0; i < buildOrder_.size(); ++i) {
    if (buildOrder_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

const SceneDef* Engine::SceneAt(int index) const {
  if (index < 0 || index >= sceneCount()) return nullptr;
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
    // For an unknown scene the caller still gets an operation, which stays at progress 0 and not
    // done.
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

// Only records the request; AdvanceLoading does the loading. One request is held at a time, so the
// latest wins.
void Engine::RequestLoad(int index, bool async, std::shared_ptr<AsyncOperation> op) {
  PendingLoad load;
  load.index = index;
  load.async = async;
  load.op = std::move(op);
  // The staged scene a running build step fills cannot be thrown away under it: the new
  // request waits until that step returns.
  if (buildingStep_) {
    // AdvanceLoading issues this again once the step is over; a second request from the same step
    // overwrites it.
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

// Completes a synchronous load in a single call. An asynchronous one runs one step per call into
// its staged scene, and the call after the last step swaps that scene in, so 3 steps take 4 calls;
// with no steps the first call already swaps.
void Engine::AdvanceLoading() {
  if (!pending_) return;
  PendingLoad& load = *pending_;
  const SceneDef* def = SceneAt(load.index);
  if (!load.async) {
    std::vector<SceneStep> steps = def->steps ? def->steps() : std::vector<SceneStep>{};
    auto scene = NewScene(load.index, false);
    // Steps and scene are taken out before this reset, which ends the life of load. Clearing
    // pending_ first also lets a load requested from OnDestroy or a build step stand as a new
    // request.
    pending_.reset();
    UnloadActive();
    SwitchTo(std::move(scene));
    BeginBuild();
    buildTarget_ = active_.get();
    for (auto& step : steps) step();
    buildTarget_ = nullptr;
    EndBuild();
    // Loops over a copy, so a system may change systems_ from OnSceneLoaded.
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
      // RequestLoad discards pending_, so load is dead after it and the function must return at
      // once.
      PendingLoad next = std::move(*requestedInStep_);
      requestedInStep_.reset();
      RequestLoad(next.index, next.async, std::move(next.op));
      return;
    }
    if (load.op) {
      // With 4 steps the third gives 0.9 * 3 / 4 = 0.675; the value 1 is left for the swap.
      load.op->progress_ =
          0.9f * static_cast<float>(load.nextStep) / static_cast<float>(load.steps.size());
    }
    return;
  }
  // Moved out whole so that pending_ is free before callbacks run, and a load they request is kept
  // for a later call.
  PendingLoad done = std::move(*pending_);
  pending_.reset();
  UnloadActive();
  std::unique_ptr<Scene> scene = std::move(done.staging);
  scene->staging_ = false;
  std::vector<GameObject*> waiting;
  // Taken out before SwitchTo so the objects awaken only once their scene is the active one.
  waiting.swap(scene->awaitingActivation_);
  SwitchTo(std::move(scene));
  AwakenBatch(waiting);
  // Marked done after awakening, before the systems hear of the load.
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
      for (Behaviour* b : go->behaviours_) Delist(b);
      // Empties the handles taken during the build before the reset below destroys the staged
      // objects.
      for (auto& c : go->components_) c->Invalidate();
      go->Invalidate();
    }
  }
  pending_.reset();
}

void Engine::SwitchTo(std::unique_ptr<Scene> scene) {
  // Frees the previous scene, so callers run UnloadActive first to let its objects go through
  // removal.
  active_ = std::move(scene);
  Time::ResetSceneTime();
  sceneHistory_.push_back(active_->name_);
  Log::Info("scene " + active_->name_ + " loaded");
}

// Loads within the call instead of waiting for the end of the frame, replacing a load still
// pending.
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

// Moves the tree out of the active scene, which is the one UnloadActive empties.
void Engine::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  if (go->transform_->parent_) {
    Log::Warning("'" + go->name + "' is kept across loads with its whole tree (its root)");
    go = go->transform_->root()->gameObject();
  }
  MoveSubtree(go, persistent_.get());
}

void SceneManager::LoadScene(const std::string& name) { Engine::current().LoadScene(name); }
void SceneManager::LoadScene(int buildIndex) { Engine::current().LoadScene(buildIndex); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  return Engine::current().LoadSceneAsync(name);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  return Engine::current().LoadSceneAsync(buildIndex);
}
Scene& SceneManager::GetActiveScene() { return Engine::current().activeScene(); }
int SceneManager::sceneCountInBuildSettings() { return Engine::current().sceneCount(); }

}  // namespace lw
