// Time, the seeded random source and the main-thread dispatcher.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/core/dispatcher.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

namespace {

// Steps an engine by hand with chosen frame lengths, so that time can be tested without waiting.
// Counter is the probe: it keeps the delta time that each callback saw, for the test to read once
// Frame returns. The dispatcher test uses Frame too, to run what a second thread queued.
class Counter : public lw::Behaviour {
 public:
  int fixed = 0;
  float lastDelta = -1;
  float fixedDelta = -1;

 protected:
  void FixedUpdate() override {
    fixed++;
    fixedDelta = lw::Time::deltaTime();
  }
  void Update() override { lastDelta = lw::Time::deltaTime(); }
};

TEST(TimeTest, FrameTimeIsCappedScaledAndDrivesFixedSteps) {
  lw::Engine engine;
  auto* c = lw::NewGameObject("c")->AddComponent<Counter>();
  for (int i = 0; i < 60; ++i) engine.Frame(1.0 / 60);
  EXPECT_EQ(c->fixed, 50);  // one second of 0.02 s steps
  EXPECT_FLOAT_EQ(c->fixedDelta, 0.02f);
  EXPECT_NEAR(c->lastDelta, 1.0f / 60, 1e-6);
  EXPECT_NEAR(lw::Time::time(), 1.0, 1e-6);

  engine.Frame(5.0);  // a stall counts as a third of a second
  EXPECT_NEAR(c->lastDelta, 1.0f / 3, 1e-6);
  EXPECT_NEAR(lw::Time::realtimeSinceStartup(), 6.0, 1e-6);

  lw::Time::SetTimeScale(0.5f);
  engine.Frame(0.1);
  EXPECT_NEAR(c->lastDelta, 0.05f, 1e-6);
  EXPECT_NEAR(lw::Time::unscaledDeltaTime(), 0.1f, 1e-6);
  // A hundred frames now add about 1.7e-11 s of game time, far short of a 0.02 s step.
  lw::Time::SetTimeScale(0.00000000001f);
  const int before = c->fixed;
  for (int i = 0; i < 100; ++i) engine.Frame(1.0 / 60);
  EXPECT_EQ(c->fixed, before);
}

TEST(RandomTest, ASeedReproducesTheSequenceAndRangesHold) {
  auto draw = [] {
    std::vector<float> v;
    for (int i = 0; i < 100; ++i)
      v.push_back(lw::Random::Range(-5.0f, 5.0f) + lw::Random::Range(0, 7));
    return v;
  };
  lw::Random::InitState(42);
  const auto a = draw();
  lw::Random::InitState(42);
  EXPECT_EQ(draw(), a);
  lw::Random::InitState(43);
  EXPECT_NE(draw(), a);

  for (int i = 0; i < 1000; ++i) {
    const int r = lw::Random::Range(2, 5);
    // The int range leaves out its upper end (2, 3 or 4 here); the float range may include it.
    EXPECT_TRUE(r >= 2 && r < 5);
    const float f = lw::Random::Range(1.0f, 2.0f);
    EXPECT_TRUE(f >= 1.0f && f <= 2.0f);
  }
  EXPECT_EQ(lw::Random::Range(3, 3), 3);
}

TEST(DispatcherTest, WorkPostedFromAnotherThreadRunsOnTheMainThreadNextFrame) {
  lw::Engine engine;
  const auto mainId = std::this_thread::get_id();
  std::vector<int> order;
  bool onMain = false;
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i) {
      // i is copied because the loop variable is gone when the work runs; order and onMain live on
      // in the test body.
      lw::MainThread::Post([&, i] {
        order.push_back(i);
        onMain = std::this_thread::get_id() == mainId;
      });
    }
  });
  // Joining first guarantees that all three posts are made before Frame.
  worker.join();
  EXPECT_TRUE(order.empty());
  engine.Frame(1.0 / 60);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(onMain);
}

}  // namespace
