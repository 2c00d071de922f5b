// The magnet volume on the real physics: while it is on, coins it touches fly to the bike
// and are collected there; it ignores everything that is not a coin; coins already in
// flight keep flying after it is turned off.
#include "road/magnet.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/tags.h"
#include "road/coins_movment.h"
#include "road_ring_fixture.h"

namespace {

class MagnetTest : public roadtest::RoadWorld {
 protected:
  void SetUp() override {
    MakeRider({0, 0, 0});
    lw::Engine& e = world.engine();
    e.BeginBuild();
    magnetGo = e.CreateGameObject("MagnetVolume", rider->transform());
    magnetGo->layer = Layers::kIgnoreRaycast;
    auto* sphere = magnetGo->AddComponent<lw::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = 8;
    lw::GameObject* point = e.CreateGameObject("CoinTarget", rider->transform());
    point->transform()->SetLocalPosition({0, 1, 0});
    magnetGo->AddComponent<Magnet>()->targetGo = point;
    // A row of coins one lane to the right, out of reach of the pickup trigger itself.
    lw::GameObject* row = e.CreateGameObject("Row");
    for (int i = 0; i < 6; ++i) {
      coins.push_back(
          lw::Instantiate(CoinPrefab(), {4.5f, 1, 30.0f + 6 * i}, {1, 0, 0, 0}, row->transform())
              ->GetComponent<CoinsMovment>());
    }
    e.EndBuild();
    world.Step();
  }

  lw::GameObject* magnetGo = nullptr;
  std::vector<CoinsMovment*> coins;
};

TEST_F(MagnetTest, CoinsBesideTheRiderAreMissedWithoutTheMagnet) {
  magnetGo->SetActive(false);
  Ride(3, 40);
  EXPECT_EQ(collector->coins, 0);
  for (CoinsMovment* c : coins) {
    EXPECT_TRUE(c->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(c->transform()->position().x, 4.5f);
  }
}

TEST_F(MagnetTest, CoinsTouchedByTheMagnetFlyToTheBikeAndAreCollected) {
  Ride(3, 40);
  EXPECT_EQ(collector->coins, 6);
  for (CoinsMovment* c : coins) EXPECT_FALSE(c->gameObject()->activeSelf());
}

TEST_F(MagnetTest, OtherBodiesInTheVolumeAreNotPulled) {
  lw::GameObject* car = world.engine().CreateGameObject("Car");
  car->tag = Tags::kTrafficCar;
  car->transform()->SetPosition({4, 0, 15});
  car->AddComponent<lw::BoxCollider>()->size = {2, 1.5f, 4};
  lw::GameObject* marker = world.engine().CreateGameObject("Marker");  // untagged trigger
  marker->transform()->SetPosition({-4, 1, 15});
  auto* s = marker->AddComponent<lw::SphereCollider>();
  s->isTrigger = true;
  marker->AddComponent<CoinsMovment>();
  Ride(1, 40);
  EXPECT_EQ(car->transform()->position(), glm::vec3(4, 0, 15));
  EXPECT_EQ(marker->transform()->position(), glm::vec3(-4, 1, 15));
}

TEST_F(MagnetTest, TurningTheMagnetOffLeavesCoinsInFlightFlying) {
  for (CoinsMovment* c : coins) c->speed = 3;  // slow flights
  // Ride until the first coin is caught by the volume, then switch the magnet off.
  ASSERT_TRUE(world.StepUntil(
      [&] {
        rider->transform()->Translate({0, 0, 40.0f / 60}, lw::Space::World);
        return coins[0]->runningRoutineCount() > 0;
      },
      300));
  std::vector<bool> inFlight;
  for (CoinsMovment* c : coins) inFlight.push_back(c->runningRoutineCount() > 0);
  magnetGo->SetActive(false);
  Ride(3, 10);
  for (std::size_t i = 0; i < coins.size(); ++i) {
    // Pulls under way go on to the bike; coins the volume never touched stay put.
    EXPECT_EQ(coins[i]->gameObject()->activeSelf(), !inFlight[i]) << "coin " << i;
    if (!inFlight[i]) {
      EXPECT_FLOAT_EQ(coins[i]->transform()->position().x, 4.5f);
    }
  }
}

}  // namespace
