// Routines and delayed calls on scaled game time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace {

// Steps an engine by fixed 1/60 s frames and checks when routines and delayed calls on one host
// behaviour run, stop or are refused. WaitSeconds, Child and the lambdas write to the fixture's
// log as they progress, so its contents give both the order of events and the point a routine has
// reached. A routine's first stretch runs inside StartCoroutine, which is why several tests read
// the log before stepping a frame.
class Host : public lw::Behaviour {};

// Members are built in declaration order: the engine comes before the object, and go before host,
// whose initializer uses it.
class RoutineTest : public ::testing::Test {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
  }
  lw::Engine engine;
  lw::GameObject* go = lw::NewGameObject("host");
  Host* host = go->AddComponent<Host>();
  std::vector<std::string> log;
};

// The body does not run when this is called, only once StartCoroutine or an awaiting parent drives
// it. The coroutine keeps a reference to log, so the log must outlive it; s is copied.
lw::Routine WaitSeconds(std::vector<std::string>& log, float s) {
  log.push_back("begin");
  co_await lw::Seconds(s);
  log.push_back("end");
}

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWaitThenResumesOnGameTime) {
  host->StartCoroutine(WaitSeconds(log, 0.5f));
  EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
  // Half a second is 30 frames. Checking after 29 and again after 31 leaves a frame on either side
  // for rounding.
  Frames(29);
  EXPECT_EQ(log.size(), 1u);
  Frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"begin", "end"}));
  EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(RoutineTest, ScaledWaitsFreezeWhilePausedAndRealtimeWaitsDoNot) {
  host->StartCoroutine(WaitSeconds(log, 0.5f));
  // The log goes in as a parameter, not a capture: the lambda object dies at the end of this
  // statement, while the suspended routine lives on.
  host->StartCoroutine([](std::vector<std::string>& l) -> lw::Routine {
    co_await lw::SecondsRealtime(0.5f);
    l.push_back("real");
  }(log));
  lw::Time::SetTimeScale(0.00000000001f);
  // Ten real seconds add only about 1e-10 s of game time, so the scaled wait still needs its full
  // 30 frames afterwards.
  Frames(600);
  EXPECT_EQ(log, (std::vector<std::string>{"begin", "real"}));
  lw::Time::SetTimeScale(1);
  Frames(31);
  EXPECT_EQ(log, (std::vector<std::string>{"begin", "real", "end"}));
}

TEST_F(RoutineTest, ZeroOrNegativeWaitResumesNextFrame) {
  for (float s : {0.0f, -1.0f}) {
    log.clear();
    host->StartCoroutine(WaitSeconds(log, s));
    // Even a wait of zero suspends: "end" must not appear before a frame has run.
    EXPECT_EQ(log.size(), 1u) << s;
    Frames(1);
    EXPECT_EQ(log.size(), 2u) << s;
  }
}

TEST_F(RoutineTest, NextFrameUntilAndEndOfFrame) {
  int counter = 0;
  host->StartCoroutine([](std::vector<std::string>& l, int& c) -> lw::Routine {
    co_await lw::NextFrame();
    l.push_back("next");
    co_await lw::Until([&c] { return c >= 3; });
    l.push_back("until");
    co_await lw::EndOfFrame();
    l.push_back("end-of-frame");
  }(log, counter));
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"next"}));
  counter = 3;
  // One frame carries the routine through both waits, since the end of this same frame is still to
  // come when the condition turns true.
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"next", "until", "end-of-frame"}));
}

lw::Routine Child(std::vector<std::string>& log) {
  log.push_back("child");
  co_await lw::Seconds(0.1f);
  log.push_back("child done");
}

TEST_F(RoutineTest, AwaitingARoutineRunsItAsAChild) {
  host->StartCoroutine([](std::vector<std::string>& l) -> lw::Routine {
    co_await Child(l);
    l.push_back("parent");
  }(log));
  EXPECT_EQ(log, (std::vector<std::string>{"child"}));
  // The child's 0.1 s is 6 frames; the parent goes on only after the child has finished.
  Frames(7);
  EXPECT_EQ(log, (std::vector<std::string>{"child", "child done", "parent"}));
}

TEST_F(RoutineTest, StopByNameStopsOnlyThatName) {
  host->StartCoroutine(WaitSeconds(log, 0.1f), "a");
  host->StartCoroutine(WaitSeconds(log, 0.1f), "b");
  host->StopCoroutine("a");
  Frames(10);
  EXPECT_EQ(log, (std::vector<std::string>{"begin", "begin", "end"}));
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsRoutinesAndDelayedCallsDisablingDoesNot) {
  struct Case {
    bool deactivate;
    std::vector<std::string> expected;
  };
  for (const Case& c : {Case{true, {"begin"}}, Case{false, {"begin", "invoked", "end"}}}) {
    log.clear();
    host->StartCoroutine(WaitSeconds(log, 0.1f));
    host->Invoke("later", 0.05f, [this] { log.push_back("invoked"); });
    if (c.deactivate) {
      // Switching the object straight back on does not revive what the deactivation stopped, so
      // "begin" stays alone although 10 frames outlast both delays.
      go->SetActive(false);
      go->SetActive(true);
    } else {
      host->SetEnabled(false);
    }
    Frames(10);
    EXPECT_EQ(log, c.expected) << "deactivate=" << c.deactivate;
    host->SetEnabled(true);
  }
}

TEST_F(RoutineTest, RemovalStopsRoutinesBeforeTheyFire) {
  host->StartCoroutine(WaitSeconds(log, 0.1f));
  host->Invoke("later", 0.05f, [this] { log.push_back("invoked"); });
  lw::Destroy(go);
  Frames(10);
  EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
  EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(RoutineTest, InvokeCancelAndRepeat) {
  int repeats = 0;
  host->InvokeRepeating("tick", 0.1f, 0.1f, [&] { repeats++; });
  host->Invoke("once", 0.1f, [this] { log.push_back("once"); });
  EXPECT_TRUE(host->IsInvoking("once"));
  host->CancelInvoke("once");
  EXPECT_FALSE(host->IsInvoking("once"));
  Frames(33);  // 0.55 s
  // Calls fall due at 0.1, 0.2, 0.3, 0.4 and 0.5 s; stopping at 0.55 s keeps half an interval
  // clear of the sixth.
  EXPECT_EQ(repeats, 5);
  EXPECT_TRUE(log.empty());
  host->CancelInvoke();
  Frames(30);
  EXPECT_EQ(repeats, 5);
}

TEST_F(RoutineTest, ARoutineCanStopItselfAndDeactivateItsObject) {
  host->StartCoroutine([](Host* h, std::vector<std::string>& l) -> lw::Routine {
    co_await lw::NextFrame();
    // The running stretch still continues to its next co_await, and the routine is not resumed
    // from there.
    h->gameObject()->SetActive(false);  // stops this very routine
    l.push_back("after deactivate");
    co_await lw::NextFrame();
    l.push_back("never");
  }(host, log));
  Frames(5);
  EXPECT_EQ(log, (std::vector<std::string>{"after deactivate"}));
  EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(RoutineTest, InactiveObjectsStartNoRoutine) {
  go->SetActive(false);
  host->StartCoroutine(WaitSeconds(log, 0.1f));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(engine.routineCount(), 0u);
}

}  // namespace
