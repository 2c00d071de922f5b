// The engine: owns the scenes and their objects, runs the lifecycle and the frame loop,
// and calls the back-end systems. One engine is current at a time (tests make their
// own); a new engine puts all class-wide state back to its program-start value
// (class_state.h). Depends on the rest of core/.
//
// One frame, in order (Frame), phase by phase (FramePhase in engine_system.h):
//   PollInput    1. systems' BeginFrame (window events, input poll, a bot's input)
//   UpdateClock  2. time update: frame time capped at 1/3 s, times the time scale
//   Dispatch     3. systems' Dispatch (UI layout, pointers, navigation: click handlers),
//                   then work posted from other threads, then the app lifecycle events
//                   posted since the last frame (behaviours, then systems). All see this
//                   frame's time, so a delay <= 0 or a next-frame wait started there runs
//                   next frame.
//   FixedSteps   4. Start of behaviours that became active since the last Start pass
//                5. fixed steps of 0.02 s while scaled time is owed: FixedUpdate, then
//                   systems' FixedStep (physics step, trigger and contact callbacks)
//   Update       6. Start of behaviours made during the fixed steps
//                7. Update
//                8. delayed calls due, timed removals due, then routines due (next
//                   frame, seconds, until)
//                9. LateUpdate
//   Render      10. systems' Render (cameras, then UI)
//               11. routines waiting for the end of the frame
//   Commit      12. deferred removals
//               13. a step of an asynchronous load, or a pending scene switch
//               14. systems' EndFrame (store commit)
// Start also runs before the first fixed step (4) so no behaviour sees FixedUpdate or
// Update before its Start.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/app_lifecycle.h"
#include "platform/core/engine_system.h"
#include "platform/core/scene.h"

namespace lw {

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The current engine; calling it with none is a fault (logged, then the program stops).
  static Engine& current();
  static bool HasCurrent();

  // Runs one frame; realDelta is the time the clock advanced since the last frame.
  void Frame(double realDelta);

  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);
  const std::vector<EngineSystem*>& systems() const { return systems_; }  // in frame order
  // The phase running now (Idle between frames).
  FramePhase phase() const { return phase_; }

  // Scenes.
  void SetBuildOrder(std::vector<SceneDef> scenes);
  int sceneCount() const { return static_cast<int>(buildOrder_.size()); }
  int SceneIndex(const std::string& name) const;  // -1 when not in the build order
  const SceneDef* SceneAt(int index) const;
  void LoadScene(const std::string& name);  // at the end of this frame
  void LoadScene(int buildIndex);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  // Builds a scene now, outside any frame (start-up and tests).
  bool LoadSceneImmediate(const std::string& name);
  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }
  const std::vector<std::string>& sceneHistory() const { return sceneHistory_; }
  bool sceneChangePending() const;

  // Objects.
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
  GameObject* Instantiate(const Prefab& prefab, const glm::vec3& position,
                          const glm::quat& rotation, Transform* parent = nullptr);
  // Inside a build, new objects wait for its end before Awake/OnEnable, so a builder can
  // set fields first. Builds nest; scene steps and prefabs run inside one.
  void BeginBuild();
  void EndBuild();
  // Removal happens at the end of the frame (or after `delay` seconds of game time).
  void Destroy(Object* object, float delay = 0);
  void DontDestroyOnLoad(GameObject* object);

  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  // What FindGameObjectsWithTag finds (in the order the objects were made), from a list kept
  // for that tag instead of a walk over every object: for a tag looked up every frame (the
  // traffic on a busy road). The first look at a tag fills its list; from then on an
  // object joins it at the first look after it was made and whenever it becomes active,
  // with the tag it has then (a prefab's or builder's tag is set by both), and leaves it
  // when removed. Up to kTagLists tags; more fall back to the walk.
  std::vector<GameObject*> TaggedObjects(std::string_view tag);
  std::size_t TaggedCount(std::string_view tag);
  static constexpr std::size_t kTagLists = 8;
  // Active objects of the running scenes (active scene, then those kept across loads).
  void ForEachActiveObject(const std::function<bool(GameObject*)>& visit) const;
  template <class T>
  T* FindObjectOfType() const {
    T* found = nullptr;
    ForEachActiveObject([&](GameObject* go) {
      for (const auto& c : go->components()) {
        if (auto* t = ComponentCast<T>(c.get()); t && !t->IsRemovalPending()) {
          if (auto* b = ComponentCast<Behaviour>(c.get()); b && !b->enabled()) continue;
          found = t;
          return false;
        }
      }
      return true;
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    ForEachActiveObject([&](GameObject* go) {
      for (const auto& c : go->components()) {
        if (auto* t = ComponentCast<T>(c.get()); t && !t->IsRemovalPending()) {
          if (auto* b = ComponentCast<Behaviour>(c.get()); b && !b->enabled()) continue;
          out.push_back(t);
        }
      }
      return true;
    });
    return out;
  }

  // The app lifecycle (app_lifecycle.h), main thread only: handed on at the start of the
  // next frame. The first of the two background events sends OnApplicationPause(true) to
  // the running behaviours, the first foreground one OnApplicationPause(false); a focus
  // change sends OnApplicationFocus. Every event then reaches each system's OnAppEvent;
  // Terminating also asks to quit.
  void PostAppEvent(AppEvent event) { appEvents_.push_back(event); }
  bool inBackground() const { return inBackground_; }
  bool focused() const { return focused_; }

  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  std::size_t behaviourCount() const;
  std::size_t routineCount() const { return routines_.size(); }

 private:
  friend class GameObject;
  friend class Behaviour;
  friend class Transform;

  struct DelayedCall {
    Behaviour* owner = nullptr;
    std::string name;
    double due = 0;
    std::int64_t frame = 0;
    float rate = -1;  // < 0: once
    std::function<void()> call;
    bool cancelled = false;
  };
  struct TimedRemoval {
    Ref<Object> target;
    double due = 0;
  };
  struct PendingLoad {
    int index = -1;
    bool async = false;
    std::shared_ptr<AsyncOperation> op;
    std::vector<SceneStep> steps;
    std::size_t nextStep = 0;
    std::unique_ptr<Scene> staging;
  };

  struct TagList {
    std::string tag;
    std::vector<std::pair<std::uint64_t, Ref<GameObject>>> objects;  // by instance id
  };
  TagList* KeptTagList(std::string_view tag);  // brought up to date; null: none free
  void ListByTag(GameObject* go);

  // Lifecycle.
  void Attached(GameObject* go, Component* c);
  void RefreshActivation(GameObject* go, bool parentActive);
  void UpdateBehaviourState(Behaviour* b);
  void AwakenBatch(const std::vector<GameObject*>& batch);
  void RunPhase(FramePhase phase, double realDelta);
  void RunStarts();
  void DeliverAppEvents();
  template <class F>
  void ForEachRunning(F&& call);
  template <class F>
  void ForEachRunningIn(int list, std::uint8_t phase, F&& call);
  void Enlist(Behaviour* b);
  void Delist(Behaviour* b);
  void CompactLists();
  template <class F>
  void ForEachSystem(F&& call);

  // Routines and delayed calls.
  RoutineId StartRoutine(Behaviour* owner, Routine routine, std::string name);
  void StopRoutines(Behaviour* owner, std::string_view name, bool all);
  void StopRoutine(RoutineId id);
  void RunRoutines(bool endOfFrame);
  void PurgeRoutines();
  void AddDelayedCall(DelayedCall call);
  void CancelDelayedCalls(Behaviour* owner, std::string_view name, bool all);
  bool HasDelayedCall(const Behaviour* owner, std::string_view name) const;
  void RunDelayedCalls();
  void StopEverything(Behaviour* b);

  // Removal and scenes.
  void MarkForRemoval(Object* object);
  void ProcessRemovals();
  void RemoveNow(GameObject* go);
  void RemoveComponentNow(Component* c);
  void MoveSubtree(GameObject* go, Scene* to);
  void OnParentChanged(GameObject* go);
  void RequestLoad(int index, bool async, std::shared_ptr<AsyncOperation> op);
  void AdvanceLoading();
  void SwitchTo(std::unique_ptr<Scene> scene);
  std::unique_ptr<Scene> NewScene(int index, bool staging);
  void UnloadActive();
  void DiscardPending();

  std::vector<EngineSystem*> systems_;
  FramePhase phase_ = FramePhase::Idle;
  std::vector<SceneDef> buildOrder_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  Scene* buildTarget_ = nullptr;
  int buildDepth_ = 0;
  std::vector<GameObject*> buildQueue_;
  std::optional<PendingLoad> pending_;
  bool buildingStep_ = false;                   // a staged scene's build step is running
  std::optional<PendingLoad> requestedInStep_;  // a load asked for by that step
  std::vector<std::string> sceneHistory_;

  // Behaviours in creation order, null once removed: all of them, then per phase those
  // whose class overrides the phase's callback (kFixedList, …). Holes are closed at the
  // end of a frame once there are enough of them.
  enum : int { kAllList, kFixedList, kUpdateList, kLateList, kListCount };
  std::vector<Behaviour*> lists_[kListCount];
  std::size_t listHoles_ = 0;
  std::vector<Behaviour*> pendingStarts_;
  std::vector<std::unique_ptr<RoutineState>> routines_;
  std::uint64_t nextRoutineId_ = 1;
  std::vector<DelayedCall> delayed_;
  std::vector<TimedRemoval> timedRemovals_;
  std::vector<Object*> removals_;
  std::vector<TagList> tagLists_;
  std::vector<Ref<GameObject>> madeSinceLook_;  // while tags are kept: objects made since
  bool quitRequested_ = false;
  std::vector<AppEvent> appEvents_;
  bool inBackground_ = false;
  bool focused_ = true;
  bool shuttingDown_ = false;
};

// Shortcuts for game code.
inline void Destroy(Object* object, float delay = 0) { Engine::current().Destroy(object, delay); }
inline void DontDestroyOnLoad(GameObject* go) { Engine::current().DontDestroyOnLoad(go); }
inline GameObject* Instantiate(const Prefab& prefab, const glm::vec3& position,
                               const glm::quat& rotation, Transform* parent = nullptr) {
  return Engine::current().Instantiate(prefab, position, rotation, parent);
}
inline GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr) {
  return Engine::current().Instantiate(prefab, parent);
}
inline GameObject* NewGameObject(std::string name, Transform* parent = nullptr) {
  return Engine::current().CreateGameObject(std::move(name), parent);
}
template <class T>
T* FindObjectOfType() {
  return Engine::current().FindObjectOfType<T>();
}
template <class T>
std::vector<T*> FindObjectsOfType() {
  return Engine::current().FindObjectsOfType<T>();
}

class Application {
 public:
  static void Quit() { Engine::current().RequestQuit(); }
};

}  // namespace lw
