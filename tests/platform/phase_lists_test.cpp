// The engine calls FixedUpdate, Update and LateUpdate only on behaviours whose class
// overrides them (a list per phase). Each behaviour must still get exactly its phases, in
// creation order, when others are added, removed, disabled or re-enabled mid-frame and
// when the lists close their holes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/app_lifecycle.h"
#include "platform/core/engine.h"

namespace {

std::vector<std::string> calls;

// Records what it is called for; `during` runs inside its Update.
class Base : public lw::Behaviour {
 public:
  std::string id;
  std::function<void()> during;
  explicit Base(std::string name) : id(std::move(name)) {}

 protected:
  void Record(const char* what) { calls.push_back(id + "." + what); }
  void OnApplicationPause(bool) override { Record("Pause"); }
};
class OnlyFixed : public Base {
 public:
  using Base::Base;

 protected:
  void FixedUpdate() override { Record("Fixed"); }
};
class OnlyUpdate : public Base {
 public:
  using Base::Base;

 protected:
  void Update() override {
    Record("Update");
    if (during) during();
  }
};
class OnlyLate : public Base {
 public:
  using Base::Base;

 protected:
  void LateUpdate() override { Record("Late"); }
};
class Nothing : public Base {
 public:
  using Base::Base;
};
// Inherits its parent's Update and adds LateUpdate.
class UpdateAndLate : public OnlyUpdate {
 public:
  using OnlyUpdate::OnlyUpdate;

 protected:
  void LateUpdate() override { Record("Late"); }
};

class PhaseListsTest : public ::testing::Test {
 protected:
  void SetUp() override { calls.clear(); }
  // 0.02 s frames: exactly one fixed step each.
  std::vector<std::string> Frame() {
    calls.clear();
    engine.Frame(0.02);
    return calls;
  }
  template <class T>
  T* Make(const std::string& id) {
    return lw::NewGameObject(id)->AddComponent<T>(id);
  }
  lw::Engine engine;
  using Calls = std::vector<std::string>;
};

TEST_F(PhaseListsTest, EachBehaviourGetsTheCallbacksItsClassOverridesFrameAfterFrame) {
  Make<OnlyFixed>("F");
  Make<Nothing>("N");
  Make<OnlyUpdate>("U");
  Make<UpdateAndLate>("UL");
  Make<OnlyLate>("L");
  const Calls each{"F.Fixed", "U.Update", "UL.Update", "UL.Late", "L.Late"};
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(Frame(), each) << "frame " << frame;
  // Behaviours without any phase still hear the app's events.
  engine.PostAppEvent(lw::AppEvent::DidEnterBackground);
  EXPECT_EQ(Frame(), (Calls{"F.Pause", "N.Pause", "U.Pause", "UL.Pause", "L.Pause", "F.Fixed",
                            "U.Update", "UL.Update", "UL.Late", "L.Late"}));
}

TEST_F(PhaseListsTest, ChangesMadeInsideAnUpdateTakeEffectAsBefore) {
  auto* first = Make<OnlyUpdate>("A");
  auto* later = Make<UpdateAndLate>("B");
  auto* gone = Make<OnlyLate>("C");
  Frame();

  // A disables B, removes C and adds D inside its Update: B and C get nothing more this
  // frame, D starts next frame.
  first->during = [&] {
    later->SetEnabled(false);
    lw::Destroy(gone);
    Make<UpdateAndLate>("D");
    first->during = nullptr;
  };
  EXPECT_EQ(Frame(), (Calls{"A.Update"}));
  EXPECT_EQ(Frame(), (Calls{"A.Update", "D.Update", "D.Late"}));

  // B comes back with its phases, in its place in the order.
  later->SetEnabled(true);
  EXPECT_EQ(Frame(), (Calls{"A.Update", "B.Update", "D.Update", "B.Late", "D.Late"}));
  // An object switched off and on again keeps its phases too.
  later->gameObject()->SetActive(false);
  EXPECT_EQ(Frame(), (Calls{"A.Update", "D.Update", "D.Late"}));
  later->gameObject()->SetActive(true);
  EXPECT_EQ(Frame(), (Calls{"A.Update", "B.Update", "D.Update", "B.Late", "D.Late"}));
}

TEST_F(PhaseListsTest, RemovalsBeforeAndAfterTheListsCloseUpLeaveExactlyTheRest) {
  // Forty, every one with Update and LateUpdate; some have no phases at all, so the lists
  // differ from the list of all behaviours.
  std::vector<UpdateAndLate*> live;
  for (int i = 0; i < 40; ++i) {
    live.push_back(Make<UpdateAndLate>("b" + std::to_string(i)));
    if (i % 3 == 0) Make<Nothing>("n" + std::to_string(i));
  }
  auto expected = [&] {
    Calls out;
    for (auto* b : live) out.push_back(b->id + ".Update");
    for (auto* b : live) out.push_back(b->id + ".Late");
    return out;
  };
  EXPECT_EQ(Frame(), expected());
  // Rounds of removals from the front, the middle and the back: enough holes for the lists
  // to close up in between, after which each behaviour sits somewhere else.
  for (std::size_t pick : {0u, 17u, 5u, 30u, 2u, 11u, 20u, 1u, 8u, 3u, 14u, 6u}) {
    if (pick >= live.size()) pick = live.size() - 1;
    lw::Destroy(live[pick]->gameObject());
    live.erase(live.begin() + static_cast<long>(pick));
    Frame();  // removed at its end
    EXPECT_EQ(Frame(), expected()) << live.size() << " left";
  }
  EXPECT_EQ(engine.behaviourCount(), live.size() + 14);
}

}  // namespace
