// Scenes, the build order, asynchronous loads and prefabs. A scene is built by a list
// of steps (plain functions that create objects); a synchronous load runs them all at
// the end of the frame, an asynchronous one runs one step per frame and reports its
// progress. A prefab is a named factory that builds a fresh object tree.
// Depends on game_object.h.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.h"

namespace lw {

class Scene {
 public:
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  std::size_t objectCount() const { return objects_.size(); }

 private:
  friend class Engine;
  std::string name_;
  int buildIndex_ = -1;
  bool staging_ = false;  // being built by an asynchronous load, not yet running
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> awaitingActivation_;  // made while staging
};

// One step of a scene's build; objects it creates go into the scene being built.
using SceneStep = std::function<void()>;

struct SceneDef {
  std::string name;
  std::function<std::vector<SceneStep>()> steps;  // called once per load
};

// Progress of an asynchronous load: 0 to 0.9 while building, 1 once the scene is in.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  const std::string& sceneName() const { return sceneName_; }

 private:
  friend class Engine;
  float progress_ = 0;
  bool done_ = false;
  std::string sceneName_;
};

struct Prefab {
  std::string name;
  std::function<GameObject*()> build;  // creates the tree and returns its root
  explicit operator bool() const { return static_cast<bool>(build); }
};

// Process-wide prefab registry, so scenes and tuning files can name templates.
class Prefabs {
 public:
  static void Register(Prefab prefab);
  static Prefab Get(const std::string& name);  // empty when unknown (logged)
  static bool Has(const std::string& name);
  static void Clear();
};

// Static shortcuts the game uses to load scenes.
class SceneManager {
 public:
  static void LoadScene(const std::string& name);
  static void LoadScene(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  static Scene& GetActiveScene();
  static int sceneCountInBuildSettings();
};

}  // namespace lw
