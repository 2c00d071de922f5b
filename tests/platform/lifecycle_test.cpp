// Lifecycle and frame order of behaviours, recorded as callback names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/dispatcher.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_system.h"
#include "platform/window/screen.h"
#include "testkit/test_world.h"

namespace {

// One log for all recorders and systems in these tests, so the order between different objects can
// be compared. It outlives each test and has to be emptied before use.
std::vector<std::string> calls;

class Recorder : public lw::Behaviour {
 public:
  std::string id;
  // Runs inside Update, just after the ".Update" line is logged, so whatever it causes appears
  // later in the log. It repeats every frame until a test clears it.
  std::function<void()> onUpdate;
  explicit Recorder(std::string name) : id(std::move(name)) {}

 protected:
  void Awake() override { calls.push_back(id + ".Awake"); }
  void OnEnable() override { calls.push_back(id + ".OnEnable"); }
  void Start() override { calls.push_back(id + ".Start"); }
  void FixedUpdate() override { calls.push_back(id + ".FixedUpdate"); }
  void Update() override {
    calls.push_back(id + ".Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { calls.push_back(id + ".LateUpdate"); }
  void OnDisable() override { calls.push_back(id + ".OnDisable"); }
  void OnDestroy() override { calls.push_back(id + ".OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { calls.clear(); }
  // 0.02 s frames: exactly one fixed step each.
  void Frame() { engine.Frame(0.02); }
  lw::Engine engine;
};

TEST_F(LifecycleTest, SceneObjectsAwakeTogetherThenStartBeforeFirstUpdate) {
  // A scene is a name and a function that returns its build steps. The objects come from the step,
  // and their Awake is held back until the step is over, which is why the log is still empty at
  // its end.
  engine.SetBuildOrder({{"One", [] {
                           return std::vector<lw::SceneStep>{[] {
                             auto* a = lw::NewGameObject("a");
                             a->AddComponent<Recorder>("A");
                             auto* b = lw::NewGameObject("b");
                             b->AddComponent<Recorder>("B");
                             // Fields set after AddComponent are seen in Awake.
                             EXPECT_TRUE(calls.empty());
                           }};
                         }}});
  ASSERT_TRUE(engine.LoadSceneImmediate("One"));
  // Loading runs Awake and OnEnable object by object, without a frame. Start waits for the first
  // frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
  calls.clear();
  Frame();
  // Each phase runs through all objects before the next phase begins, in the order the objects
  // were made.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"A.Start", "B.Start", "A.FixedUpdate", "B.FixedUpdate",
                                      "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(LifecycleTest, InstantiatedMidFrameStartsNextFrameBeforeItsFirstUpdate) {
  auto* spawner = lw::NewGameObject("spawner")->AddComponent<Recorder>("S");
  // A first frame gets S.Start out of the way, so the next log holds what the spawning causes.
  Frame();
  calls.clear();
  lw::Prefab child{"Child", [] {
                     auto* go = lw::NewGameObject("child");
                     go->AddComponent<Recorder>("C");
                     return go;
                   }};
  spawner->onUpdate = [&] {
    lw::Instantiate(child);
    // Clearing the hook from within destroys the running lambda, so it comes last and no capture
    // is used after it.
    spawner->onUpdate = nullptr;
  };
  Frame();
  // The child awakens inside Instantiate, between S.Update and S.LateUpdate. It has not started
  // yet, so it gets no LateUpdate in this frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"S.FixedUpdate", "S.Update", "C.Awake", "C.OnEnable",
                                             "S.LateUpdate"}));
  calls.clear();
  Frame();
  // C.Start comes ahead of even the spawner's FixedUpdate: pending starts are handled before the
  // fixed steps.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"C.Start", "S.FixedUpdate", "C.FixedUpdate", "S.Update",
                                      "C.Update", "S.LateUpdate", "C.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWaitsForActivationForAwake) {
  lw::GameObject* go = nullptr;
  engine.BeginBuild();
  go = lw::NewGameObject("sleeper");
  go->SetActive(false);
  go->AddComponent<Recorder>("Z");
  engine.EndBuild();
  Frame();
  EXPECT_TRUE(calls.empty());

  go->SetActive(true);
  // Activation runs Awake and OnEnable within the call itself; Start still waits for the next
  // frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"Z.Awake", "Z.OnEnable"}));
  calls.clear();
  Frame();
  EXPECT_EQ(calls.front(), "Z.Start");

  calls.clear();
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"Z.OnDisable", "Z.OnEnable"}));  // no second Awake
}

TEST_F(LifecycleTest, DisabledBehaviourAwakensButNeitherEnablesNorStarts) {
  // The build holds the callbacks back until EndBuild, and by then the behaviour is disabled.
  // Awake depends on the object being active, OnEnable and Start also on the behaviour being
  // enabled.
  engine.BeginBuild();
  auto* r = lw::NewGameObject("x")->AddComponent<Recorder>("D");
  r->SetEnabled(false);
  engine.EndBuild();
  Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"D.Awake"}));
  calls.clear();
  r->SetEnabled(true);
  Frame();
  // OnEnable is logged by SetEnabled, before the frame; the late Start then comes ahead of the
  // first FixedUpdate as usual.
  EXPECT_EQ(calls, (std::vector<std::string>{"D.OnEnable", "D.Start", "D.FixedUpdate", "D.Update",
                                             "D.LateUpdate"}));
}

TEST_F(LifecycleTest, ChildOfInactiveParentFollowsTheParent) {
  auto* parent = lw::NewGameObject("parent");
  parent->SetActive(false);
  auto* child = lw::NewGameObject("child", parent->transform());
  child->AddComponent<Recorder>("K");
  EXPECT_TRUE(calls.empty());
  // The child's own flag was never switched off; it is the parent that makes it inactive.
  // Switching the parent on is therefore enough to awaken it.
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  EXPECT_TRUE(child->activeInHierarchy());
  EXPECT_EQ(calls, (std::vector<std::string>{"K.Awake", "K.OnEnable"}));
}

TEST_F(LifecycleTest, RemovalHappensAtTheEndOfTheFrameAndEmptiesHandles) {
  auto* a = lw::NewGameObject("a");
  auto* rec = a->AddComponent<Recorder>("A");
  auto* child = lw::NewGameObject("child", a->transform());
  child->AddComponent<Recorder>("C");
  lw::Ref<lw::GameObject> handle(a);
  lw::Ref<Recorder> recHandle(rec);
  lw::Ref<lw::GameObject> childHandle(child);
  Frame();
  calls.clear();

  // Destroy marks the whole tree at once but removes it later. The child therefore misses its
  // Update in this same frame, while the handles still hold until the frame ends.
  rec->onUpdate = [&] {
    lw::Destroy(a);
    EXPECT_TRUE(handle);  // still there until the frame ends
  };
  Frame();
  EXPECT_FALSE(handle);
  EXPECT_FALSE(recHandle);
  EXPECT_FALSE(childHandle);
  // Both the handles and the lookup by name must have let go of the object once the frame is over.
  EXPECT_EQ(lw::GameObject::Find("a"), nullptr);
  // The destroying frame's remaining callbacks are skipped, then disable before destroy.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"A.FixedUpdate", "C.FixedUpdate", "A.Update", "A.OnDisable",
                                      "C.OnDisable", "A.OnDestroy", "C.OnDestroy"}));
}

TEST_F(LifecycleTest, DelayedRemovalWaitsForGameTime) {
  auto* a = lw::NewGameObject("a");
  lw::Ref<lw::GameObject> handle(a);
  // Four frames make 0.08 s, short of the delay, and six make 0.12 s, past it. The fifth lands on
  // 0.1 s, where rounding could decide either way, so it is not checked.
  lw::Destroy(a, 0.1f);
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_TRUE(handle);
  for (int i = 0; i < 2; ++i) Frame();
  EXPECT_FALSE(handle);
}

TEST_F(LifecycleTest, RemovingABehaviourAloneLeavesItsObject) {
  auto* go = lw::NewGameObject("a");
  auto* r = go->AddComponent<Recorder>("A");
  Frame();
  calls.clear();
  lw::Destroy(r);
  Frame();
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  // No FixedUpdate or Update is logged: a behaviour marked for removal gets no more frame
  // callbacks, just its two closing ones.
  EXPECT_EQ(calls, (std::vector<std::string>{"A.OnDisable", "A.OnDestroy"}));
  EXPECT_NE(lw::GameObject::Find("a"), nullptr);
}

TEST_F(LifecycleTest, FindingSeesActiveObjectsOnly) {
  auto* a = lw::NewGameObject("bike");
  a->tag = "Player";
  auto* b = lw::NewGameObject("car");
  b->tag = "Traffic Car";
  auto* c = lw::NewGameObject("car2");
  c->tag = "Traffic Car";
  c->AddComponent<Recorder>("R");
  EXPECT_EQ(lw::GameObject::FindWithTag("Player"), a);
  EXPECT_EQ(lw::GameObject::FindGameObjectsWithTag("Traffic Car").size(), 2u);
  EXPECT_EQ(lw::FindObjectOfType<Recorder>(), c->GetComponent<Recorder>());
  // The lookups below change without a frame in between, so they go by the current state of the
  // object.
  c->SetActive(false);
  EXPECT_EQ(lw::GameObject::FindGameObjectsWithTag("Traffic Car").size(), 1u);
  EXPECT_EQ(lw::FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(lw::GameObject::Find("car2"), nullptr);
  EXPECT_NE(a->transform()->Find("nothing"), a->transform());
}

TEST_F(LifecycleTest, ComponentsAreFoundAmongParentsAndChildren) {
  auto* root = lw::NewGameObject("root");
  auto* mid = lw::NewGameObject("mid", root->transform());
  auto* leaf = lw::NewGameObject("leaf", mid->transform());
  auto* r = mid->AddComponent<Recorder>("M");
  EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), r);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), r);
  // Find follows a path of names separated by slashes, while FindDeep takes a single name and
  // looks further down than the direct children.
  EXPECT_EQ(root->transform()->Find("mid/leaf"), leaf->transform());
  EXPECT_EQ(root->transform()->FindDeep("leaf"), leaf->transform());
  mid->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
  // The argument includes inactive objects, which the search otherwise passes over.
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), r);
}

class Listener : public lw::Behaviour {
 public:
  std::vector<std::string> got;
  // Registering in the constructor means the handler is ready as soon as AddComponent returns. The
  // any_cast throws if the sender passes something other than an int.
  Listener() {
    OnMessage("Boost", [this](const std::any& arg) {
      got.push_back("Boost:" + std::to_string(std::any_cast<int>(arg)));
    });
  }
};

TEST_F(LifecycleTest, NamedMessagesReachOnlyRegisteredHandlers) {
  auto* root = lw::NewGameObject("root");
  auto* l1 = root->AddComponent<Listener>();
  root->AddComponent<Recorder>("ignores");
  auto* child = lw::NewGameObject("child", root->transform());
  auto* l2 = child->AddComponent<Listener>();
  root->SendMessage("Boost", 1);
  // Neither component has a handler for this name, and the message passes without effect.
  root->SendMessage("Unknown");
  // SendMessage stays on the object, while BroadcastMessage also reaches its children. The root's
  // listener thus hears 1 and 2, the child's listener just 2.
  root->BroadcastMessage("Boost", 2);
  EXPECT_EQ(l1->got, (std::vector<std::string>{"Boost:1", "Boost:2"}));
  EXPECT_EQ(l2->got, (std::vector<std::string>{"Boost:2"}));
}

}  // namespace

namespace {

// Writes to the same log as the recorders, so the engine's calls to systems can be placed between
// the callbacks of behaviours.
class RecordingSystem : public lw::EngineSystem {
 public:
  void BeginFrame() override { calls.push_back("sys.BeginFrame"); }
  void Dispatch() override { calls.push_back("sys.Dispatch"); }
  void FixedStep(float) override { calls.push_back("sys.FixedStep"); }
  void Render() override { calls.push_back("sys.Render"); }
  void EndFrame() override { calls.push_back("sys.EndFrame"); }
  void OnSceneLoaded() override { calls.push_back("sys.OnSceneLoaded"); }
};

// Loops without end and logs twice per round: once when the next frame resumes it and once at the
// end of that frame. It reads the recorder's id after each wait, so the recorder must live as long
// as the routine runs.
lw::Routine Phases(Recorder* r) {
  for (;;) {
    co_await lw::NextFrame();
    calls.push_back(r->id + ".routine");
    co_await lw::EndOfFrame();
    calls.push_back(r->id + ".endOfFrame");
  }
}

TEST_F(LifecycleTest, OneFrameRunsItsPhasesInTheWrittenOrder) {
  RecordingSystem system;
  engine.AddSystem(&system);
  engine.SetBuildOrder({{"Next", [] { return std::vector<lw::SceneStep>{}; }}});
  auto* r = lw::NewGameObject("a")->AddComponent<Recorder>("A");
  auto* doomed = lw::NewGameObject("doomed")->AddComponent<Recorder>("X");
  Frame();
  r->StartCoroutine(Phases(r));
  r->Invoke("call", 0, [] { calls.push_back("A.invoke"); });
  // Both requests are made during A.Update and carried out later. X loses its Update and
  // LateUpdate at once and is removed after the end-of-frame routines. Then the scene change
  // removes A, and OnSceneLoaded and EndFrame follow.
  r->onUpdate = [&] {
    lw::Destroy(doomed->gameObject());
    lw::SceneManager::LoadScene("Next");
    r->onUpdate = nullptr;
  };
  // The start-up calls of the first frame are dropped here, so the log below is one complete
  // frame.
  calls.clear();
  Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "sys.BeginFrame", "sys.Dispatch", "A.FixedUpdate", "X.FixedUpdate",
                       "sys.FixedStep", "A.Update", "A.invoke", "A.routine", "A.LateUpdate",
                       "sys.Render", "A.endOfFrame", "X.OnDisable", "X.OnDestroy", "A.OnDisable",
                       "A.OnDestroy", "sys.OnSceneLoaded", "sys.EndFrame"}));
  // The system is local to this test while the engine belongs to the fixture and lives longer, so
  // the engine must let go of it first.
  engine.RemoveSystem(&system);
}

// Awake and OnEnable of a parent see its children already active, whether the tree was
// built in one batch or switched on later.
TEST_F(LifecycleTest, AParentAwakeningSeesItsChildrenActive) {
  // Counts the active recorders below it, once in Awake and once in OnEnable, so two equal numbers
  // are expected.
  struct Counter : lw::Behaviour {
    std::vector<std::size_t> seen;
    void Awake() override {
      seen.push_back(gameObject()->GetComponentsInChildren<Recorder>().size());
    }
    void OnEnable() override {
      seen.push_back(gameObject()->GetComponentsInChildren<Recorder>().size());
    }
  };
  engine.BeginBuild();
  auto* root = lw::NewGameObject("root");
  auto* counter = root->AddComponent<Counter>();
  lw::NewGameObject("kid", root->transform())->AddComponent<Recorder>("K1");
  lw::NewGameObject("kid2", root->transform())->AddComponent<Recorder>("K2");
  engine.EndBuild();
  // The children were added after the counter, yet both counts are 2, because no Awake runs before
  // the build is complete.
  EXPECT_EQ(counter->seen, (std::vector<std::size_t>{2, 2}));

  root->SetActive(false);
  auto* sleeper = lw::NewGameObject("later");
  sleeper->SetActive(false);
  auto* late = sleeper->AddComponent<Counter>();
  lw::NewGameObject("kid3", sleeper->transform())->AddComponent<Recorder>("K3");
  // The whole tree has to count as active before the parent's Awake runs, or the first count would
  // be 0.
  sleeper->SetActive(true);
  EXPECT_EQ(late->seen, (std::vector<std::size_t>{1, 1}));
  EXPECT_EQ(calls.back(), "K3.OnEnable");
}

// What game code sees of the frame: "what@Phase#frame" lines.
std::string Seen(const std::string& what) {
  // A click handled in the dispatch phase of frame 7, for example, gives "click@Dispatch#7".
  return what + "@" + lw::FramePhaseName(lw::Engine::current().phase()) + "#" +
         std::to_string(lw::Time::frameCount());
}

class TriggerEars : public lw::Behaviour {
 protected:
  void OnTriggerEnter(lw::Collider*) override { calls.push_back(Seen("trigger")); }
};

// A click runs after the clock update, so what it starts with no delay runs next frame;
// posted work follows the UI in the same phase; physics callbacks come in the fixed steps.
TEST(FramePhases, AClickAPhysicsCallbackAndAPostedTaskRunInTheirPhases) {
  // This test does not use the fixture, so it empties the shared log itself.
  calls.clear();
  // The screen has the canvas's reference size, so canvas units equal pixels and the pointer at
  // (400, 300) meets the button placed there.
  lw::Screen::SetSize(800, 600);
  lw::testkit::TestWorld world;
  lw::UiSystem ui;
  lw::PhysicsWorld physics;
  world.engine().AddSystem(&ui);
  world.engine().AddSystem(&physics);

  auto* canvas = lw::NewGameObject("Canvas")->AddComponent<lw::Canvas>();
  canvas->referenceResolution = {800, 600};
  auto* go = lw::NewGameObject("Go", canvas->transform());
  go->AddComponent<lw::RectTransform>()->Place({0, 0}, {400, 300}, {100, 50});
  go->AddComponent<lw::Image>();
  auto* button = go->AddComponent<lw::Button>();
  auto* host = lw::NewGameObject("host")->AddComponent<Recorder>("host");
  button->onClick.AddListener([host] {
    calls.push_back(Seen("click"));
    host->Invoke("soon", 0, [] { calls.push_back(Seen("invoke")); });
    // The lambda must not capture anything: it is a temporary that is gone once StartCoroutine
    // returns, while the coroutine runs on and would reach its captures through it.
    host->StartCoroutine([]() -> lw::Routine {
      co_await lw::NextFrame();
      calls.push_back(Seen("nextFrame"));
    }());
    // Posted while the UI is handling the click, and still run within the same Dispatch phase,
    // after the work that was already waiting.
    lw::MainThread::Post([] { calls.push_back(Seen("postedByClick")); });
  });

  auto* zone = lw::NewGameObject("zone");
  zone->transform()->SetPosition({0, 0, 0});
  zone->AddComponent<lw::BoxCollider>()->isTrigger = true;
  zone->AddComponent<TriggerEars>();
  auto* ball = lw::NewGameObject("ball");
  // The ball starts outside the zone and has no gravity, so no trigger is heard until the test
  // moves it.
  ball->transform()->SetPosition({0, 0, 3});
  ball->AddComponent<lw::SphereCollider>()->radius = 0.5f;
  auto* rb = ball->AddComponent<lw::Rigidbody>();
  rb->useGravity = false;

  world.input().SetMousePosition(400, 300);
  world.input().SetMouseButton(0, true);
  // The press needs a frame of its own; the click comes with the release in the following frame.
  world.Step();
  // The number of the frame about to run, in which the release is seen.
  const long frame = static_cast<long>(lw::Time::frameCount()) + 1;
  const auto at = [](const std::string& what, long f) { return what + "#" + std::to_string(f); };
  calls.clear();
  world.input().SetMouseButton(0, false);
  lw::MainThread::Post([] { calls.push_back(Seen("posted")); });  // as a service thread does
  ball->transform()->SetPosition({0, 0, 0});  // into the zone: heard in this frame's step
  rb->SetPosition({0, 0, 0});
  // The first frame brings the click, the posted work and the trigger; the second brings what the
  // click started with no delay.
  world.Step(2);
  const std::vector<std::string> expected{
      at("click@Dispatch", frame),         at("posted@Dispatch", frame),
      at("postedByClick@Dispatch", frame), at("trigger@FixedSteps", frame),
      at("invoke@Update", frame + 1),      at("nextFrame@Update", frame + 1)};
  std::vector<std::string> seen;
  // The host's ordinary callbacks are in the log too. They contain no '@', so this keeps just the
  // lines written through Seen().
  for (const std::string& c : calls) {
    if (c.find('@') != std::string::npos) seen.push_back(c);
  }
  EXPECT_EQ(seen, expected);
  // Between frames the engine is in no phase of its own.
  EXPECT_EQ(world.engine().phase(), lw::FramePhase::Idle);
  // The screen size is not part of the world, so it is set to another value here for the tests
  // that follow.
  lw::Screen::SetSize(1280, 720);
}

}  // namespace
