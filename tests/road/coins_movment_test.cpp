// Coins: back home (local to their segment) on a reset, and the magnet's pull, which
// covers speed x smoothed frame time of the remaining way per frame (moving along with its
// target) and stops within 0.6.
#include "road/coins_movment.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "testkit/test_world.h"

namespace {

class CoinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    segment = world.engine().CreateGameObject("Segment");
    segment->transform()->SetPosition({0, 0, 100});
    auto* c = world.engine().CreateGameObject("Coin", segment->transform());
    c->tag = "coin";
    c->transform()->SetLocalPosition({2, 1, 30});
    coin = c->AddComponent<CoinsMovment>();
    target = world.engine().CreateGameObject("MagnetPoint");
    target->transform()->SetPosition({2, 1, 0});
  }
  void Pull() { coin->StartCoroutine(coin->PoolCoins(target), CoinsMovment::kPullRoutine); }
  glm::vec3 CoinPos() const { return coin->transform()->position(); }

  lw::testkit::TestWorld world;
  lw::GameObject* segment = nullptr;
  lw::GameObject* target = nullptr;
  CoinsMovment* coin = nullptr;
};

TEST_F(CoinTest, ResetBringsACollectedPulledCoinBackHomeOnItsMovedSegment) {
  EXPECT_EQ(coin->tempPos, glm::vec3(2, 1, 30));
  Pull();
  world.Step(3);
  coin->gameObject()->SetActive(false);  // collected by the bike
  segment->transform()->SetPosition({0, 0, 700});
  coin->ResetPosition();
  EXPECT_TRUE(coin->gameObject()->activeSelf());
  EXPECT_EQ(coin->transform()->localPosition(), glm::vec3(2, 1, 30));
  EXPECT_EQ(CoinPos(), glm::vec3(2, 1, 730));
  world.Step(10);
  EXPECT_EQ(CoinPos(), glm::vec3(2, 1, 730)) << "collecting ended the pull";
}

TEST_F(CoinTest, ResetEndsAPullInFlight) {
  Pull();
  world.Step(2);
  coin->ResetPosition();
  world.Step(10);
  EXPECT_EQ(CoinPos(), glm::vec3(2, 1, 130));
  EXPECT_EQ(coin->runningRoutineCount(), 0);
}

TEST_F(CoinTest, PullCoversAQuarterPerFrameAt60AndStopsWithin06) {
  world.Step(30);  // settle the smoothed frame time at 1/60
  ASSERT_NEAR(lw::Time::smoothDeltaTime(), 1.0f / 60, 1e-6);
  Pull();  // the first step runs at once
  EXPECT_NEAR(CoinPos().z, 130 * 0.75f, 1e-3);
  world.Step();
  EXPECT_NEAR(CoinPos().z, 130 * 0.75f * 0.75f, 1e-3);
  EXPECT_FLOAT_EQ(CoinPos().x, 2);

  world.Step(60);
  const float stopped = CoinPos().z;
  EXPECT_LT(stopped, 0.6f);
  EXPECT_GT(stopped, 0.6f * 0.75f - 1e-4f);  // the step that crossed 0.6 was the last
  world.Step(30);
  EXPECT_EQ(CoinPos().z, stopped);
  EXPECT_EQ(coin->runningRoutineCount(), 0);

  // The target moves on: a finished pull does not follow it.
  target->transform()->SetPosition({2, 1, -50});
  world.Step(5);
  EXPECT_EQ(CoinPos().z, stopped);
}

TEST_F(CoinTest, APullKeepsUpWithATargetRidingAway) {
  world.Step(30);
  const float perFrame[] = {1, 3, 5};  // up to a bike's top speed
  for (float step : perFrame) {
    SCOPED_TRACE(step);
    coin->ResetPosition();
    target->transform()->SetPosition({2, 1, 0});
    Pull();
    int frames = 0;
    float nearest = 1e9f;
    while (coin->runningRoutineCount() > 0 && frames < 60) {
      target->transform()->Translate({0, 0, step});
      world.Step();
      ++frames;
      nearest = std::min(nearest, glm::distance(CoinPos(), target->transform()->position()));
    }
    // A quarter of the gap a frame, as for a target standing still: 130 -> 0.6 in 19.
    EXPECT_LE(frames, 21) << "the coin trails behind";
    EXPECT_LT(nearest, 0.6f);
  }
}

TEST_F(CoinTest, LongFramesCoverTheWholeWayInOneFrame) {
  for (int i = 0; i < 30; ++i) world.engine().Frame(0.1);
  ASSERT_GE(lw::Time::smoothDeltaTime(), 0.1f - 1e-6f);
  Pull();
  EXPECT_EQ(CoinPos(), target->transform()->position());
}

TEST_F(CoinTest, PullsRunSideBySideAndEndWhenTheTargetGoes) {
  world.Step(30);
  Pull();
  Pull();  // a second entry into the magnet
  EXPECT_EQ(coin->runningRoutineCount(), 2);
  EXPECT_NEAR(CoinPos().z, 130 * 0.75f * 0.75f, 1e-3);
  lw::Destroy(target);
  world.Step(3);
  EXPECT_EQ(coin->runningRoutineCount(), 0);
}

}  // namespace
