// Run-level consequences of close passes and the revive offer: the amount a close pass adds
// and pays out, which bodies can score, the real bike beside a real traffic vehicle, the
// floating label's life across a deactivation, and a revive granted at the very end of its
// countdown.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/analytics.h"
#include "platform/ui/ui_elements.h"
#include "ride/bike_controller.h"
#include "ride/collision_controller.h"
#include "ride/game_play_manager.h"
#include "ride/game_play_manager_fixture.h"
#include "ride/score_animation.h"
#include "ride/score_trigger.h"
#include "road/traffic_car_two.h"
#include "scenes/bike_prefabs.h"
#include "scenes/traffic_prefabs.h"

namespace {

std::string Label(const lw::Ref<lw::Text>& t) { return t ? t->text : "<none>"; }

// A ride scene with real trigger zones; each test places its bodies and zones in `extra`.
class ClosePassRunTest : public RideSceneTest {
 protected:
  void SetUp() override {
    RideSceneTest::SetUp();
    engine().AddSystem(&world);
    world.SetGravity({0, 0, 0});
    lw::Prefabs::Register(lw::Prefab{"TestScoreLabel", [] {
                                       lw::GameObject* go = lw::NewGameObject("ScoreLabel");
                                       go->AddComponent<lw::TextMesh>();
                                       go->AddComponent<ScoreAnimation>()->value = 1;
                                       return go;
                                     }});
  }
  void TearDown() override {
    lw::Prefabs::Clear();
    RideSceneTest::TearDown();
  }

  // A kinematic body tagged `tag`, off the road side, with the bike's behaviours when
  // `withBike` (the bike itself is switched off: tests set its measured speed).
  static lw::GameObject* Body(const std::string& tag, bool withBike) {
    lw::GameObject* go = lw::NewGameObject("Body");
    go->tag = tag;
    go->transform()->SetPosition(kOutside);
    auto* body = go->AddComponent<lw::Rigidbody>();
    body->useGravity = false;
    body->isKinematic = true;
    go->AddComponent<lw::BoxCollider>()->size = {0.6f, 1.2f, 2};
    if (withBike) {
      go->AddComponent<BikeController>()->SetEnabled(false);
      auto* crash = go->AddComponent<CollisionController>();
      crash->scorePrefab = lw::Prefabs::Get("TestScoreLabel");
      crash->scorePosition = go->transform();
    }
    return go;
  }

  static ScoreTrigger* Zone(float z) {
    lw::GameObject* go = lw::NewGameObject("ClosePass");
    go->transform()->SetPosition({6, 0.43f, z});
    auto* box = go->AddComponent<lw::BoxCollider>();
    box->isTrigger = true;
    box->size = {2, 2, 4};
    return go->AddComponent<ScoreTrigger>();
  }

  // Moves `body` into the zone at depth z at `speed` and back out again.
  void PassThrough(lw::GameObject* body, float z, float speed) {
    if (auto* bike = body->GetComponent<BikeController>()) bike->currentSpeed = speed;
    body->transform()->SetPosition({6, 0.43f, z});
    Frames(3);
    body->transform()->SetPosition(kOutside);
    Frames(3);
  }

  static inline const glm::vec3 kOutside{-20, 0.43f, 0};  // clear of every zone
  lw::PhysicsWorld world;
};

TEST_F(ClosePassRunTest, EachPassAddsScoreTempAndThePayoutCountsIt) {
  struct Case {
    int scoreTemp;
    const char* label;
    std::vector<std::string> sounds;  // only 100 goes with the wind sound
  };
  const std::vector<Case> cases = {{100, "100 +", {"Wind", "Wind"}}, {40, "40 +", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("scoreTemp " + std::to_string(c.scoreTemp));
    NewProgram();
    ScoreTrigger::scoreTemp = c.scoreTemp;
    lw::PlayerPrefs::SetInt("TotalCurrency", 1000);
    lw::GameObject* bike = nullptr;
    extra = [&] {
      bike = Body("Player", true);
      Zone(50)->awardedScore = 7;  // not the amount: every zone adds scoreTemp
      Zone(80);
    };
    StartRun();
    lw::AudioLog::Clear();
    PassThrough(bike, 50, 60);
    PassThrough(bike, 80, 60);
    EXPECT_EQ(GamePlayManager::CurrentScore, 2 * c.scoreTemp);
    EXPECT_EQ(Label(manager().score3Text), std::to_string(2 * c.scoreTemp));
    EXPECT_EQ(lw::AudioLog::started(), c.sounds);
    const auto labels = lw::FindObjectsOfType<ScoreAnimation>();
    ASSERT_EQ(labels.size(), 2u);
    for (ScoreAnimation* l : labels) {
      EXPECT_EQ(l->gameObject()->GetComponent<lw::TextMesh>()->text, c.label);
    }

    manager().EndGame();
    EXPECT_EQ(Wallet(), 1000 + 2 * c.scoreTemp);
    EXPECT_EQ(Label(manager().score2Text), "YOU EARNED : " + std::to_string(2 * c.scoreTemp));
  }
}

TEST_F(ClosePassRunTest, OnlyAPlayerTaggedBodyWithABikeScores) {
  struct Case {
    const char* tag;
    bool withBike;
    bool scores;
  };
  const std::vector<Case> cases = {{"Player", true, true},
                                   {"Untagged", true, false},
                                   {"Traffic Car", true, false},
                                   {"Player", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.withBike ? " with a bike" : " without a bike"));
    NewProgram();
    lw::GameObject* body = nullptr;
    ScoreTrigger* zone = nullptr;
    extra = [&] {
      body = Body(c.tag, c.withBike);
      zone = Zone(50);
    };
    StartRun();
    PassThrough(body, 50, 60);
    EXPECT_EQ(GamePlayManager::CurrentScore, c.scores ? 100 : 0);
    EXPECT_EQ(zone->entered, c.scores);  // a body that cannot score leaves the zone ready
    EXPECT_EQ(lw::FindObjectsOfType<ScoreAnimation>().size(), c.scores ? 1u : 0u);
  }
}

// The bike prefab brings two colliders and a magnet volume with a body of its own; a
// vehicle's zones sit on children of the vehicle's body. One pass still counts once.
TEST_F(ClosePassRunTest, RealBikeBesideRealTrafficScoresOncePerZone) {
  RegisterBikePrefabs();
  const TrafficTuning traffic;
  lw::GameObject* bike = nullptr;
  lw::GameObject* car = nullptr;
  extra = [&] {
    car = lw::Instantiate(TrafficVehiclePrefab(traffic.vehicles[0], traffic), glm::vec3{2, 0, 50},
                          glm::quat(1, 0, 0, 0));
    car->GetComponent<TrafficCarTwo>()->SetEnabled(false);  // parked: the bike moves
    car->GetComponent<lw::Rigidbody>()->isKinematic = true;
    bike = lw::Instantiate(lw::Prefabs::Get("Bike_0"), glm::vec3{10, 0.43f, 50},
                           glm::quat(1, 0, 0, 0));
  };
  StartRun();
  auto* rider = bike->GetComponent<BikeController>();
  rider->SetEnabled(false);
  rider->currentSpeed = 60;
  rider->magnetGo->SetActive(true);  // its volume reaches the right-hand zone from here
  Frames(3);
  ScoreTrigger* right = nullptr;
  for (ScoreTrigger* zone : car->GetComponentsInChildren<ScoreTrigger>()) {
    if (zone->transform()->localPosition().x > 0) right = zone;
  }
  ASSERT_NE(right, nullptr);
  EXPECT_FALSE(right->entered) << "the magnet's volume is not the bike";
  EXPECT_EQ(GamePlayManager::CurrentScore, 0);

  for (int pass = 0; pass < 2; ++pass) {
    bike->transform()->SetPosition({3.8f, 0.43f, 50});
    Frames(3);
    bike->transform()->SetPosition({10, 0.43f, 50});
    Frames(3);
  }
  EXPECT_TRUE(right->entered);
  EXPECT_EQ(GamePlayManager::CurrentScore, 100);
  EXPECT_EQ(lw::FindObjectsOfType<ScoreAnimation>().size(), 1u);
}

TEST_F(ClosePassRunTest, LabelLivesTwoSecondsFromEachTimeItBecomesActive) {
  lw::GameObject* bike = nullptr;
  extra = [&] { bike = Body("Player", true); };
  StartRun();
  bike->GetComponent<CollisionController>()->SpawnScorePrefab(100);
  lw::Ref<lw::GameObject> label = lw::GameObject::Find("ScoreLabel");
  ASSERT_TRUE(label);

  Seconds(1.5);
  label->SetActive(false);  // its removal is called off with it
  Seconds(3);
  ASSERT_TRUE(label);
  label->SetActive(true);  // and starts afresh
  Seconds(1.9);
  EXPECT_TRUE(label);
  Seconds(0.2);
  EXPECT_FALSE(label);
}

using ReviveRunTest = RideSceneTest;

TEST_F(ReviveRunTest, ReviveGrantedAfterTheCountdownsTimeRanOutKeepsTheRunGoing) {
  StartRun();
  manager().AddScore(5);
  manager().ReviveOption();
  // 51 ticks of 0.06 s have taken the time left below zero; the next tick would end the run.
  Seconds(3.2);
  ASSERT_LE(manager().ChanceTime, 0.0f);
  ASSERT_TRUE(Shown(manager().RevieDialouge));
  const float ring = manager().LifeChance->fillAmount();

  manager().LifeReviveGiven();
  EXPECT_FALSE(Shown(manager().RevieDialouge));
  EXPECT_TRUE(GamePlayManager::IsRevive);
  Seconds(1);
  EXPECT_FALSE(Shown(manager().DoubleCoin));
  EXPECT_FALSE(Shown(manager().endDialog));
  EXPECT_EQ(manager().LifeChance->fillAmount(), ring);
  const auto names = lw::Analytics::recordedNames();
  EXPECT_EQ(Count(names, "ReviveLifeGiven"), 1);
  EXPECT_EQ(Count(names, "GamePlayEnd-NonVR"), 0);
  EXPECT_EQ(GamePlayManager::CurrentScore, 5);
}

}  // namespace
