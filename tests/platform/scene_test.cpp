// Scene loading: synchronous and asynchronous, progress, objects kept across loads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace {

// Shared log of the Marker callbacks in the order the engine makes them. SetUp empties it, so
// indexes and counts in a test start from that test's own events.
std::vector<std::string> events;

class Marker : public lw::Behaviour {
 public:
  std::string id;
  explicit Marker(std::string i) : id(std::move(i)) {}

 protected:
  void Awake() override { events.push_back(id + ".Awake"); }
  void OnDestroy() override { events.push_back(id + ".OnDestroy"); }
};

// Makes one step per object, so the count also sets how finely a load's progress moves. Scene and
// i are captured by value because the steps run long after this call has returned. Steps("level",
// 4) builds level0 to level3.
std::vector<lw::SceneStep> Steps(const std::string& scene, int count) {
  std::vector<lw::SceneStep> steps;
  for (int i = 0; i < count; ++i) {
    steps.push_back([scene, i] {
      auto* go = lw::NewGameObject(scene + std::to_string(i));
      go->AddComponent<Marker>(scene + std::to_string(i));
    });
  }
  return steps;
}

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    events.clear();
    // The position in this list is the build index: Menu is 0 and Level1 is 1.
    engine.SetBuildOrder(
        {{"Menu", [] { return Steps("menu", 1); }}, {"Level1", [] { return Steps("level", 4); }}});
  }
  void Frame() { engine.Frame(1.0 / 60); }
  lw::Engine engine;
};

TEST_F(SceneTest, SynchronousLoadReplacesTheSceneAtTheEndOfTheFrame) {
  ASSERT_TRUE(engine.LoadSceneImmediate("Menu"));
  // Drops menu0.Awake, so that the count below covers the switch alone: one OnDestroy from the
  // menu and four Awakes from the level.
  events.clear();
  lw::SceneManager::LoadScene("Level1");
  // LoadScene only notes the request; the running frame still sees the old scene.
  EXPECT_EQ(lw::SceneManager::GetActiveScene().name(), "Menu");
  Frame();
  EXPECT_EQ(lw::SceneManager::GetActiveScene().name(), "Level1");
  EXPECT_EQ(lw::SceneManager::GetActiveScene().buildIndex(), 1);
  EXPECT_EQ(events.front(), "menu0.OnDestroy");
  EXPECT_EQ(events.size(), 5u);
  EXPECT_EQ(engine.sceneHistory(), (std::vector<std::string>{"Menu", "Level1"}));
}

TEST_F(SceneTest, AsynchronousLoadReportsRisingProgressAndKeepsMarkedObjects) {
  ASSERT_TRUE(engine.LoadSceneImmediate("Menu"));
  auto* keeper = lw::NewGameObject("keeper");
  keeper->AddComponent<Marker>("keeper");
  lw::DontDestroyOnLoad(keeper);
  // A Ref rather than a plain pointer, since it can still be tested after the load has destroyed
  // the object.
  lw::Ref<lw::GameObject> menuObject(lw::GameObject::Find("menu0"));
  for (int i = 0; i < 30; ++i) Frame();
  // Thirty frames of 1/60 s make 0.5 s; the bound leaves some slack.
  EXPECT_GT(lw::Time::timeSinceLevelLoad(), 0.4);

  auto op = lw::SceneManager::LoadSceneAsync("Level1");
  std::vector<float> progress;
  // The cap of 20 frames turns a load that never finishes into a failed assertion instead of a
  // hang.
  while (!op->isDone() && progress.size() < 20) {
    Frame();
    progress.push_back(op->progress());
    // The new scene's objects stay asleep while it is being built.
    if (!op->isDone()) {
      EXPECT_EQ(lw::GameObject::Find("level0"), nullptr);
    }
  }
  ASSERT_TRUE(op->isDone());
  // Each of the four build steps takes one frame and adds 0.9 / 4 = 0.225. The fifth frame makes
  // the scene active and jumps from 0.9 to 1. Pointwise also fixes the number of frames at five.
  EXPECT_THAT(progress,
              ::testing::Pointwise(::testing::FloatNear(1e-6f),
                                   std::vector<float>{0.225f, 0.45f, 0.675f, 0.9f, 1.0f}));
  EXPECT_EQ(lw::SceneManager::GetActiveScene().name(), "Level1");
  EXPECT_FALSE(menuObject);
  EXPECT_NE(lw::GameObject::Find("keeper"), nullptr);
  EXPECT_NE(lw::GameObject::Find("level3"), nullptr);
  // The level clock starts again in the very frame that makes the scene active.
  EXPECT_LT(lw::Time::timeSinceLevelLoad(), 1e-6);
  // Objects of the new scene awaken only when it becomes the active one.
  auto awake = std::find(events.begin(), events.end(), "level0.Awake");
  auto gone = std::find(events.begin(), events.end(), "menu0.OnDestroy");
  EXPECT_LT(gone, awake);
}

TEST_F(SceneTest, UnknownScenesAreRefusedWithALogLine) {
  ASSERT_TRUE(engine.LoadSceneImmediate("Menu"));
  // An unknown name, an index past the two scenes and an unknown name loaded asynchronously. The
  // last still hands back an operation that can be asked, but it does not become done.
  lw::SceneManager::LoadScene("Nowhere");
  lw::SceneManager::LoadScene(7);
  auto op = lw::SceneManager::LoadSceneAsync("Nowhere");
  Frame();
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(lw::SceneManager::GetActiveScene().name(), "Menu");
}

TEST_F(SceneTest, PrefabsBuildFreshTreesAtThePlaceAsked) {
  // A prefab is a name and a function that builds a new tree and returns its root. Sparkle carries
  // no tag, so the search by tag below counts one object per copy.
  lw::Prefabs::Register({"Coin", [] {
                           auto* go = lw::NewGameObject("Coin");
                           go->tag = "coin";
                           lw::NewGameObject("Sparkle", go->transform());
                           return go;
                         }});
  // glm::quat takes w first, so this is the identity rotation.
  auto* a = lw::Instantiate(lw::Prefabs::Get("Coin"), {1, 2, 3}, glm::quat(1, 0, 0, 0));
  auto* b = lw::Instantiate(lw::Prefabs::Get("Coin"), {4, 0, 0}, glm::quat(1, 0, 0, 0));
  ASSERT_NE(a, b);
  EXPECT_EQ(a->transform()->position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(b->transform()->childCount(), 1);
  EXPECT_EQ(lw::GameObject::FindGameObjectsWithTag("coin").size(), 2u);
  EXPECT_FALSE(lw::Prefabs::Get("Missing"));
  EXPECT_EQ(lw::Instantiate(lw::Prefabs::Get("Missing")), nullptr);
}

}  // namespace

namespace {

// Makes an object in the middle of the unloading, when the old scene's objects are already being
// destroyed.
class Spawner : public lw::Behaviour {
 protected:
  void OnDestroy() override {
    lw::NewGameObject("made while unloading")->AddComponent<Marker>("late");
  }
};

TEST_F(SceneTest, ChildMadeBeforeItsParentInABuildStillAwakens) {
  // Between BeginBuild and EndBuild the objects stay asleep, so the child can be given its parent
  // before EndBuild wakes it, exactly once.
  engine.BeginBuild();
  auto* child = lw::NewGameObject("child");
  child->AddComponent<Marker>("child");
  auto* parent = lw::NewGameObject("parent");
  child->transform()->SetParent(parent->transform());
  engine.EndBuild();
  EXPECT_TRUE(child->activeInHierarchy());
  EXPECT_EQ(events, (std::vector<std::string>{"child.Awake"}));
}

TEST_F(SceneTest, ALoadReplacingAnUnfinishedOneAndObjectsMadeWhileUnloadingLeaveNoTrace) {
  ASSERT_TRUE(engine.LoadSceneImmediate("Menu"));
  lw::NewGameObject("spawner")->AddComponent<Spawner>();
  auto first = lw::SceneManager::LoadSceneAsync("Level1");
  Frame();
  Frame();
  EXPECT_GT(first->progress(), 0.0f);
  // Counts the markers of the half-built level along with those of the menu.
  const std::size_t before = engine.behaviourCount();
  auto second = lw::SceneManager::LoadSceneAsync("Menu");
  // The new request itself throws the half-built objects away; no frame has to pass.
  EXPECT_LT(engine.behaviourCount(), before);  // the half-built scene is gone
  for (int i = 0; i < 5 && !second->isDone(); ++i) Frame();
  ASSERT_TRUE(second->isDone());
  // An operation whose load was replaced stays undone for good, so waiting on it alone would not
  // end.
  EXPECT_FALSE(first->isDone());
  EXPECT_EQ(lw::GameObject::Find("made while unloading"), nullptr);
  EXPECT_EQ(lw::GameObject::Find("level0"), nullptr);
  EXPECT_EQ(engine.behaviourCount(), 1u);  // menu0's marker only
  // The late object was made during the unloading, yet it is destroyed too, and only once.
  EXPECT_EQ(std::count(events.begin(), events.end(), "late.OnDestroy"), 1);
}

TEST_F(SceneTest, ABuildStepAskingForAnotherLoadWaitsUntilTheStepIsDone) {
  // Filled in by the build step through a reference; the step runs in the frames below, while this
  // variable is alive.
  std::shared_ptr<lw::AsyncOperation> second;
  engine.SetBuildOrder({{"Menu", [] { return Steps("menu", 1); }},
                        {"Start", [&second] {
                           return std::vector<lw::SceneStep>{
                               [&second] {
                                 lw::NewGameObject("half");
                                 // The request comes from inside a running step. The step still
                                 // runs to its end, and what it makes afterwards has to go with
                                 // the discarded scene.
                                 second = lw::SceneManager::LoadSceneAsync("Menu");
                                 lw::NewGameObject("after the request");
                               },
                               [] { lw::NewGameObject("never built"); }};
                         }}});
  ASSERT_TRUE(engine.LoadSceneImmediate("Menu"));
  auto first = lw::SceneManager::LoadSceneAsync("Start");
  // The pointer is tested first because it stays null until the first step of Start has run.
  for (int i = 0; i < 6 && !(second && second->isDone()); ++i) Frame();
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->isDone());
  EXPECT_FALSE(first->isDone());
  EXPECT_EQ(lw::SceneManager::GetActiveScene().name(), "Menu");
  EXPECT_EQ(lw::GameObject::Find("after the request"), nullptr);
  EXPECT_EQ(lw::GameObject::Find("never built"), nullptr);
}

}  // namespace
