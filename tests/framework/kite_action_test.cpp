// Configurable actions: each trigger (activation, deactivation, trigger volumes and
// contacts through the real physics, calls by name), the contact filter, the delay, the
// target search, the tasks, the isLocal space rule, and the guards against calling by name
// in a loop.
#include "framework/kite_action.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "framework/kite_button.h"
#include "framework/kite_events.h"
#include "platform/physics/physics.h"
#include "testkit/test_world.h"

namespace {

// Builds KiteAction objects with a chosen trigger and task, fires the trigger and checks the
// effect on objects or on this shared list of event lines. SetUp empties the list and subscribes
// the recorder before a test creates an action, so events raised during an action's own activation
// are caught too. Action() fills in the settings inside an engine build, which lets activation see
// them finished. The contact fixture builds on this with a box volume and a moving body, so
// physics steps fire the trigger.
std::vector<std::string> heard;

struct Recorder {
  // Runs before every test on the same global recorder, with the recorder and the event name
  // identifying the subscription. The exact counts in the tests rely on one line per raise,
  // however often this has run.
  void Listen() {
    for (KiteEvent* e : KiteEvents::All()) {
      // The pointer is captured by value because the handler runs long after the loop variable has
      // moved on.
      KiteEvents::Subscribe(*e, this, e->name(), [e](const KiteSender& s, const KiteEventArgs*) {
        heard.push_back(std::string(e->name()) + ":" + s.Text());
      });
    }
  }
};
Recorder recorder;

// Answers the named message "Hit" by counting.
class Receiver : public lw::Behaviour {
 public:
  int hits = 0;

 protected:
  // The handler is registered in Awake, so it is in place before a test sends the first message.
  void Awake() override {
    OnMessage("Hit", [this](const std::any&) { ++hits; });
  }
};

class KiteActionTest : public ::testing::Test {
 protected:
  // Both members are fully constructed before this body runs, so the engine receives the address
  // of a finished physics world.
  KiteActionTest() { engine().AddSystem(&physics); }
  void SetUp() override {
    // The list is global and outlives a test; lines left from an earlier one would spoil the
    // counts.
    heard.clear();
    recorder.Listen();
  }

  // Creates an object carrying one configured action. With OnActivate and no delay, the task has
  // already run when this returns, so whatever it should find must exist beforehand. The engine
  // keeps the object; the pointer is only for access.
  KiteAction* Action(const std::string& name, ActionState when, TaskType task,
                     const std::function<void(KiteAction&)>& setUp = {},
                     lw::Transform* parent = nullptr) {
    engine().BeginBuild();
    auto* a = engine().CreateGameObject(name, parent)->AddComponent<KiteAction>();
    a->SelectionState = when;
    a->selectedTask = task;
    // An empty std::function throws when called, so the default is skipped.
    if (setUp) setUp(*a);
    engine().EndBuild();
    return a;
  }
  // Compares whole lines: "AddCoins:25" does not count "AddCoins:250".
  static int Count(const std::string& line) {
    return static_cast<int>(std::count(heard.begin(), heard.end(), line));
  }

  lw::Engine& engine() { return world.engine(); }

  lw::testkit::TestWorld world;
  lw::PhysicsWorld physics;
};

TEST_F(KiteActionTest, ActivationAndDeactivationTriggers) {
  auto* door = engine().CreateGameObject("Door");
  // Switched off before the opener is built, because the opener searches during its own
  // activation.
  door->SetActive(false);
  KiteAction* opener = Action("Opener", ActionState::OnActivate, TaskType::Activate, [](auto& a) {
    a.findMethod = TargetFindMedhtod::byName;
    a.value = "Door";
  });
  // byName finds active objects only.
  EXPECT_FALSE(door->activeSelf());
  // The failed search leaves the target empty.
  EXPECT_FALSE(opener->Target);

  KiteAction* bye = Action("Bye", ActionState::OnDeactivate, TaskType::PlaySingleShotSound,
                           [](auto& a) { a.value = "Scroll"; });
  EXPECT_EQ(Count("PlaySingleShotSound:Scroll"), 0);
  bye->gameObject()->SetActive(false);  // performed while it is being deactivated
  EXPECT_EQ(Count("PlaySingleShotSound:Scroll"), 1);
  bye->gameObject()->SetActive(true);
  // Reactivation does not run an OnDeactivate action, so the count stays at 1.
  EXPECT_EQ(Count("PlaySingleShotSound:Scroll"), 1);

  door->SetActive(true);
  opener->gameObject()->SetActive(false);
  Action("Closer", ActionState::OnActivate, TaskType::Deactivate, [](auto& a) {
    a.findMethod = TargetFindMedhtod::byTag;
    a.value = "Finish";
  });
  door->tag = "Finish";
  EXPECT_TRUE(door->activeSelf());  // searched before the tag was set: nothing found
  // Same settings as Closer. Only the tag has changed in between, which shows that the search
  // takes place when the action runs.
  Action("Closer2", ActionState::OnActivate, TaskType::Deactivate, [](auto& a) {
    a.findMethod = TargetFindMedhtod::byTag;
    a.value = "Finish";
  });
  EXPECT_FALSE(door->activeSelf());
}

TEST_F(KiteActionTest, CalledByNameOnlyWithTheExactScriptName) {
  KiteAction* a =
      Action("A", ActionState::ScriptCall, TaskType::AddCoins, [](auto& k) { k.value = "25"; });
  EXPECT_EQ(a->ScriptName, "Empty");
  KiteEvents::Raise(KiteEvents::KiteActionCall, "Empty");  // the default name answers
  EXPECT_EQ(Count("AddCoins:25"), 1);
  // One name too short, one too long and one empty: a partial match is not enough here, unlike the
  // containment rule for button names.
  for (const KiteSender& miss : {KiteSender("Empt"), KiteSender("Empty2"), KiteSender()}) {
    KiteEvents::Raise(KiteEvents::KiteActionCall, miss);
  }
  EXPECT_EQ(Count("AddCoins:25"), 1);

  // A button of type KiteActionScriptCall calls it; an action not set to ScriptCall ignores it.
  a->ScriptName = "Reward";
  // Shares the script name with the first action, so a call that ignored the trigger type would
  // raise AddScore a second time.
  Action("NotByName", ActionState::OnActivate, TaskType::AddScore, [](auto& k) {
    k.ScriptName = "Reward";
    k.value = "7";
  });
  engine().BeginBuild();
  auto* button = engine().CreateGameObject("Btn_Reward")->AddComponent<KiteButton>();
  button->SelectedButtonType = ButtonType::KiteActionScriptCall;
  button->kiteActionScriptIDName = "Reward";
  engine().EndBuild();
  // Raising buttonUp with the button's name has the effect of a release. The button then raises
  // KiteActionCall with "Reward", which reaches the action.
  KiteEvents::Raise(KiteButton::buttonUp, "Btn_Reward");
  world.Step(1);
  // One run from the "Empty" call and one through the button.
  EXPECT_EQ(Count("AddCoins:25"), 2);
  EXPECT_EQ(Count("AddScore:7"), 1);  // from its own activation only

  // Inactive: not called.
  a->gameObject()->SetActive(false);
  KiteEvents::Raise(KiteEvents::KiteActionCall, "Reward");
  EXPECT_EQ(Count("AddCoins:25"), 2);
}

TEST_F(KiteActionTest, NumbersThatAreNotWholeNumbersAddNothing) {
  struct Case {
    TaskType task;
    const char* value;
    const char* raised;  // nullptr: nothing
  };
  // A sign and surrounding spaces are accepted, and the spaces do not reach the event. Trailing
  // letters, empty text and exponent form are refused, so "1e3" adds nothing rather than 1000.
  const Case cases[] = {
      {TaskType::AddCoins, "-40", "AddCoins:-40"}, {TaskType::AddScore, " 300 ", "AddScore:300"},
      {TaskType::AddScore, "3x", nullptr},         {TaskType::AddCoins, "", nullptr},
      {TaskType::AddCoins, "1e3", nullptr},
  };
  for (const Case& c : cases) {
    heard.clear();
    KiteAction* a =
        Action("Adder", ActionState::OnActivate, c.task, [&](auto& k) { k.value = c.value; });
    if (c.raised) {
      // Compares the complete list, so an additional event fails the row as well.
      EXPECT_EQ(heard, (std::vector<std::string>{c.raised})) << c.value;
    } else {
      EXPECT_TRUE(heard.empty()) << c.value;
    }
    engine().Destroy(a->gameObject());
    world.Step(1);
  }
}

TEST_F(KiteActionTest, DelayedTasksWaitOnGameTimeAndDieWithTheirObject) {
  Action("Later", ActionState::OnActivate, TaskType::PlayLoopSound, [](auto& k) {
    k.value = "MainMenuMusic";
    k.DelayInAction = 0.5f;
  });
  // At about 60 frames a second, 20 frames are some 0.33 s, short of the 0.5 s delay; the next 20
  // bring it to about 0.67 s.
  world.Step(20);
  EXPECT_EQ(Count("PlayLoopSound:MainMenuMusic"), 0);
  world.Step(20);
  EXPECT_EQ(Count("PlayLoopSound:MainMenuMusic"), 1);

  // One waiting routine per trigger; removed with its object before it fires.
  KiteAction* called =
      Action("Called", ActionState::ScriptCall, TaskType::StopLoopSound, [](auto& k) {
        k.ScriptName = "Stop";
        k.value = "MainMenuMusic";
        k.DelayInAction = 0.25f;
      });
  KiteEvents::Raise(KiteEvents::KiteActionCall, "Stop");
  // The second call comes while the first still waits. It neither replaces nor restarts it, so
  // both fire within the next 20 frames.
  KiteEvents::Raise(KiteEvents::KiteActionCall, "Stop");
  world.Step(20);
  EXPECT_EQ(Count("StopLoopSound:MainMenuMusic"), 2);
  KiteEvents::Raise(KiteEvents::KiteActionCall, "Stop");
  // Destroyed while the third call is waiting. The 30 frames that follow exceed the 0.25 s delay,
  // yet the count stays at 2.
  engine().Destroy(called->gameObject());
  world.Step(30);
  EXPECT_EQ(Count("StopLoopSound:MainMenuMusic"), 2);
}

TEST_F(KiteActionTest, SceneEventsRunTheSceneCallsInsteadOfTheTask) {
  int calls = 0;
  Action("Scene", ActionState::OnActivate, TaskType::PlaySingleShotSound, [&](auto& k) {
    k.SelectionActionType = ActionType::SceneEvents;
    k.value = "Click";
    // Adding 1 and 10 makes the sum tell which calls ran: 11 means each ran exactly once.
    k.SceneAction = {[&calls] { ++calls; }, [&calls] { calls += 10; }};
  });
  EXPECT_EQ(calls, 11);
  EXPECT_EQ(Count("PlaySingleShotSound:Click"), 0);
}

TEST_F(KiteActionTest, MessagesRemovalAndTheOwnObject) {
  auto* target = engine().CreateGameObject("Crate");
  // Parent and child each count for themselves, which separates a message to the target alone from
  // one that also goes down to its children.
  auto* onTarget = target->AddComponent<Receiver>();
  auto* child = engine().CreateGameObject("Lid", target->transform());
  auto* onChild = child->AddComponent<Receiver>();
  auto byName = [](KiteAction& k) {
    k.findMethod = TargetFindMedhtod::byName;
    k.value = "Crate";
    k.functionName = "Hit";
  };
  Action("Send", ActionState::OnActivate, TaskType::SendMessage, byName);
  EXPECT_EQ(onTarget->hits, 1);
  EXPECT_EQ(onChild->hits, 0);
  Action("Broadcast", ActionState::OnActivate, TaskType::BroadCastMessage, byName);
  // The broadcast adds one to both counters: the target goes from 1 to 2, the child from 0 to 1.
  EXPECT_EQ(onTarget->hits, 2);
  EXPECT_EQ(onChild->hits, 1);
  // A message nobody handles is ignored.
  Action("Nobody", ActionState::OnActivate, TaskType::SendMessage,
         [](auto& k) { k.functionName = "Unknown"; });

  // Waits for its call by name, so it still exists when the reference below is taken.
  KiteAction* self = Action("Self", ActionState::ScriptCall, TaskType::DestroyThisObject,
                            [](auto& k) { k.ScriptName = "Go"; });
  // The reference turns empty once the object is destroyed, where a plain pointer could not be
  // tested afterwards.
  lw::Ref<lw::GameObject> selfObject = self->gameObject();
  Action("Remover", ActionState::OnActivate, TaskType::DestroyTarget, byName);
  KiteEvents::Raise(KiteEvents::KiteActionCall, "Go");
  // Both removals are checked after a frame has passed.
  world.Step(1);
  EXPECT_FALSE(selfObject);
  EXPECT_EQ(lw::GameObject::Find("Crate"), nullptr);
}

TEST_F(KiteActionTest, IsLocalTrueMeansWorldSpace) {
  auto* parent = engine().CreateGameObject("Parent");
  // The offset and the quarter turn make local and world results differ, so a mix-up of the two
  // spaces cannot go unnoticed.
  parent->transform()->SetPosition({100, 0, 0});
  parent->transform()->SetEulerAngles({0, 90, 0});
  auto* thing = engine().CreateGameObject("Thing", parent->transform());
  const glm::vec3 p{1, 2, 3};
  // Runs one task on the thing from a fixed start and removes the action again, so no case builds
  // on the result of the one before.
  auto set = [&](TaskType task, bool isLocal) {
    // Zero local values put the thing at its parent's place: world position (100, 0, 0), turned 90
    // degrees about y.
    thing->transform()->SetLocalPosition({0, 0, 0});
    thing->transform()->SetLocalEulerAngles({0, 0, 0});
    KiteAction* a = Action("Mover", ActionState::OnActivate, task, [&](auto& k) {
      k.findMethod = TargetFindMedhtod::byName;
      k.value = "Thing";
      k.isLocal = isLocal;
      k.position = p;
      k.rotation = {0, 30, 0};
      k.Scale = {2, 2, 2};
    });
    engine().Destroy(a->gameObject());
  };
  auto near = [](glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-3f; };

  set(TaskType::SetPosition, true);
  EXPECT_TRUE(near(thing->transform()->position(), p));
  set(TaskType::SetPosition, false);
  EXPECT_TRUE(near(thing->transform()->localPosition(), p));
  EXPECT_FALSE(near(thing->transform()->position(), p));

  set(TaskType::SetRotation, true);
  EXPECT_NEAR(thing->transform()->eulerAngles().y, 30, 1e-2f);
  set(TaskType::SetRotation, false);
  EXPECT_NEAR(thing->transform()->localEulerAngles().y, 30, 1e-2f);
  // The parent's 90 degrees plus the local 30 give 120 in the world.
  EXPECT_NEAR(thing->transform()->eulerAngles().y, 120, 1e-2f);

  set(TaskType::SetScale, true);
  EXPECT_EQ(thing->transform()->localScale(), glm::vec3(2));

  set(TaskType::SetTransfrom, true);
  EXPECT_TRUE(near(thing->transform()->position(), p));
  EXPECT_NEAR(thing->transform()->eulerAngles().y, 30, 1e-2f);

  // Moving: along the world axes (true) or the target's own (false; the parent turns it).
  set(TaskType::Translate, true);
  // Translate adds to the start instead of replacing it: (100, 0, 0) plus (1, 2, 3) is (101, 2,
  // 3).
  EXPECT_TRUE(near(thing->transform()->position(), glm::vec3(100, 0, 0) + p));
  set(TaskType::Translate, false);
  // The same step is first turned by the parent's rotation, so only its y part stays as given.
  EXPECT_TRUE(near(thing->transform()->position(),
                   glm::vec3(100, 0, 0) + parent->transform()->rotation() * p));

  set(TaskType::Rotate, false);
  EXPECT_NEAR(thing->transform()->localEulerAngles().y, 30, 1e-2f);
}

TEST_F(KiteActionTest, AnActionCalledByNameCannotCallByName) {
  KiteAction* a = Action("Loop", ActionState::ScriptCall, TaskType::KiteActionScriptCall,
                         [](auto& k) { k.ScriptName = "Again"; });
  // An action that is both called by name and calls by name has its script name replaced during
  // setup, so "Again" no longer reaches it.
  EXPECT_EQ(a->ScriptName, KiteAction::kDualScriptCallName);
  KiteEvents::Raise(KiteEvents::KiteActionCall, "Again");
  EXPECT_EQ(Count("KiteActionCall:Again"), 1);  // the raise itself, nothing more

  // Even called by its new name, it does not call itself without end.
  KiteEvents::Raise(KiteEvents::KiteActionCall, KiteAction::kDualScriptCallName);
  // One line is the raise above, the other the action's own call under the same name. The nested
  // call stops there with a warning instead of raising a third.
  EXPECT_EQ(Count(std::string("KiteActionCall:") + KiteAction::kDualScriptCallName), 2);
  EXPECT_TRUE(world.log().Contains("called itself", lw::LogLevel::Warning));

  // An action on activation may call others by name.
  Action("Caller", ActionState::OnActivate, TaskType::KiteActionScriptCall,
         [](auto& k) { k.ScriptName = "Other"; });
  EXPECT_EQ(Count("KiteActionCall:Other"), 1);
}

// Contacts through the physics world: a trigger volume with an action, and a body that
// passes through it.
class KiteActionContactTest : public KiteActionTest {
 protected:
  // The collider is added after Action() returns, so the action's activation is over before the
  // volume can touch anything. The box is 2 wide and centred on the origin, reaching from -1 to 1
  // on each axis.
  KiteAction* Volume(ActionState when, OtherObject filter, const std::string& part,
                     bool trigger = true) {
    KiteAction* a = Action("Zone", when, TaskType::PlaySingleShotSound, [&](auto& k) {
      k.SelectedObject = filter;
      k.otherObjectName = part;
      k.value = "Coin";
    });
    auto* box = a->gameObject()->AddComponent<lw::BoxCollider>();
    box->size = {2, 2, 2};
    box->isTrigger = trigger;
    return a;
  }
  // Sends a body of size 1 straight through the zone. From z = -4 at 10 units a second, 60 frames
  // take it to about z = 6 if nothing stops it; it overlaps the volume between about -1.5 and 1.5,
  // so both enter and exit happen.
  lw::GameObject* Pass(const std::string& name, const std::string& tag) {
    auto* go = engine().CreateGameObject(name);
    go->tag = tag;
    go->transform()->SetPosition({0, 0, -4});
    go->AddComponent<lw::BoxCollider>()->size = {1, 1, 1};
    auto* rb = go->AddComponent<lw::Rigidbody>();
    // Gravity would pull the body off the line through the zone.
    rb->useGravity = false;
    rb->SetVelocity({0, 0, 10});
    world.Step(60);
    return go;
  }
};

TEST_F(KiteActionContactTest, VolumeEnterAndExitWithTheContactFilter) {
  struct Case {
    const char* name;
    ActionState when;
    OtherObject filter;
    const char* part;
    const char* bodyName;
    const char* bodyTag;
    int runs;
  };
  // The filter text has to be contained in the tag or name: "Play" is in "Player" and "Bik" is in
  // "Bike", while "Traffic" is not in "Player".
  const Case cases[] = {
      {"tag contains", ActionState::OnVolumeEnter, OtherObject::SpecifiedTag, "Play", "Bike",
       "Player", 1},
      {"tag does not contain", ActionState::OnVolumeEnter, OtherObject::SpecifiedTag, "Traffic",
       "Bike", "Player", 0},
      {"name contains", ActionState::OnVolumeExit, OtherObject::SpecifiedName, "Bik", "Bike",
       "Untagged", 1},
      {"anyone, on exit", ActionState::OnVolumeExit, OtherObject::AnyOne, "", "Car", "Untagged", 1},
      {"not a volume trigger", ActionState::OnActivate, OtherObject::AnyOne, "", "Car", "Untagged",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    heard.clear();
    KiteAction* zone = Volume(c.when, c.filter, c.part);
    heard.clear();  // drop what its own activation did
    lw::GameObject* body = Pass(c.bodyName, c.bodyTag);
    EXPECT_EQ(Count("PlaySingleShotSound:Coin"), c.runs);
    // Every contact that passes the filter becomes the target, whatever the trigger.
    const bool passes = c.filter == OtherObject::AnyOne || c.runs > 0;
    // The last row separates the two effects: its OnActivate action does not run on contact, but
    // the body still becomes its target.
    EXPECT_EQ(zone->Target.get(), passes ? body : nullptr);
    // Zone and body both go before the next row, so its contacts come from its own pair alone.
    engine().Destroy(zone->gameObject());
    engine().Destroy(body);
    world.Step(1);
  }
}

TEST_F(KiteActionContactTest, CollisionStartAndEndTargetTheOtherBody) {
  KiteAction* wall = Volume(ActionState::OnContactEnter, OtherObject::SpecifiedTag, "Traffic",
                            /*trigger=*/false);
  // Changed after the build, which works because task and search method are read when the contact
  // comes.
  wall->selectedTask = TaskType::Deactivate;
  // The target is the body that made the contact, so the car is switched off and not the wall.
  wall->findMethod = TargetFindMedhtod::byCollision;
  lw::GameObject* car = Pass("Car", "Traffic Car");
  EXPECT_FALSE(car->activeSelf());
  EXPECT_EQ(wall->Target.get(), car);
}

}  // namespace
