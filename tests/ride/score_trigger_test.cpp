// Close passes: a zone scores 100 once per life for the player's bike at speed, and the
// floating label it shows rises and goes after 2 s of game time.
#include "ride/score_trigger.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/ui_elements.h"
#include "ride/bike_controller.h"
#include "ride/collision_controller.h"
#include "ride/game_play_manager_fixture.h"
#include "ride/score_animation.h"

namespace {

std::string Label(const lw::Ref<lw::Text>& t) { return t ? t->text : "<none>"; }

// SetUp only registers the label prefab and stores a scene builder in `extra`. `bike` and `crash`
// stay null until that callback has run, so tests touch them only after StartRun.
class ClosePassTest : public RideSceneTest {
 protected:
  void SetUp() override {
    RideSceneTest::SetUp();
    lw::Prefabs::Register(lw::Prefab{"TestScoreLabel", [] {
                                       lw::GameObject* go = lw::NewGameObject("ScoreLabel");
                                       go->AddComponent<lw::TextMesh>();
                                       // The rise test relies on this value: with 2 the label must
                                       // climb about 2 units in one second.
                                       go->AddComponent<ScoreAnimation>()->value = 2;
                                       return go;
                                     }});
    extra = [this] {
      lw::GameObject* bikeGo = lw::NewGameObject("Bike");
      bikeGo->tag = "Player";
      bikeGo->transform()->SetPosition({1, 0.43f, 50});
      // As a child 1.5 above the bike's 0.43, this spot puts a new label at y 1.93.
      lw::GameObject* spot = lw::NewGameObject("ScorePosition", bikeGo->transform());
      spot->transform()->SetLocalPosition({0, 1.5f, 0});
      bike = bikeGo->AddComponent<BikeController>();
      crash = bikeGo->AddComponent<CollisionController>();
      crash->scorePrefab = lw::Prefabs::Get("TestScoreLabel");
      crash->scorePosition = spot->transform();
    };
  }
  void TearDown() override {
    // The prefab registry is static, so the template would otherwise outlive this test.
    lw::Prefabs::Clear();
    RideSceneTest::TearDown();
  }

  BikeController* bike = nullptr;
  CollisionController* crash = nullptr;
};

TEST_F(ClosePassTest, ScoreLabelShowsTheAmountRisesAndGoesAfterTwoSeconds) {
  StartRun();
  crash->SpawnScorePrefab(100);
  lw::GameObject* label = lw::GameObject::Find("ScoreLabel");
  ASSERT_NE(label, nullptr);
  // The reference turns false once the label is destroyed, whereas the raw pointer would dangle;
  // checks made after time has passed go through it.
  lw::Ref<lw::GameObject> handle = label;
  EXPECT_EQ(label->GetComponent<lw::TextMesh>()->text, "100 +");
  EXPECT_NE(label->transform()->parent(), bike->transform());  // left behind, not carried
  const glm::vec3 start = label->transform()->position();
  EXPECT_FLOAT_EQ(start.y, 0.43f + 1.5f);

  Seconds(1);
  const glm::vec3 risen = handle->transform()->position();
  EXPECT_NEAR(risen.y - start.y, 2.0f, 0.05f);
  EXPECT_FLOAT_EQ(risen.x, start.x);
  EXPECT_FLOAT_EQ(risen.z, start.z);

  // The two waits bracket the lifetime: still there at 1 + 0.9 = 1.9 s, gone at 2.1 s.
  Seconds(0.9);
  EXPECT_TRUE(handle);
  Seconds(0.2);
  EXPECT_FALSE(handle);
}

TEST_F(ClosePassTest, PauseKeepsTheLabelOnScreen) {
  StartRun();
  crash->SpawnScorePrefab(100);
  lw::Ref<lw::GameObject> handle = lw::GameObject::Find("ScoreLabel");
  manager().Pause();
  // Longer than the whole 2 s lifetime, so the label survives only if paused time does not count.
  Seconds(5);
  EXPECT_TRUE(handle);
  // Pause is a toggle; this second call resumes the run.
  manager().Pause();
  Seconds(2.1);
  EXPECT_FALSE(handle);
}

// Passes through a real trigger zone.
class ClosePassZoneTest : public ClosePassTest {
 protected:
  void SetUp() override {
    ClosePassTest::SetUp();
    engine().AddSystem(&world);
    world.SetGravity({0, 0, 0});
    // The base builder is copied before `extra` is replaced, because a lambda that called `extra`
    // itself would recurse without end. It must also run first, since it creates the bike that the
    // lines after it use.
    auto previous = extra;
    extra = [this, previous] {
      previous();
      bike->SetEnabled(false);  // the test sets the measured speed itself
      auto* body = bike->gameObject()->AddComponent<lw::Rigidbody>();
      body->useGravity = false;
      body->isKinematic = true;
      bike->gameObject()->AddComponent<lw::BoxCollider>()->size = {0.6f, 1.2f, 2};
      lw::GameObject* zoneGo = lw::NewGameObject("ClosePass");
      // The zone spans x 5 to 7, well clear of the bike waiting at x 1.
      zoneGo->transform()->SetPosition({6, 0.43f, 50});
      auto* box = zoneGo->AddComponent<lw::BoxCollider>();
      box->isTrigger = true;
      box->size = {2, 2, 4};
      zone = zoneGo->AddComponent<ScoreTrigger>();
    };
  }

  // Drives the bike into the zone at `speed` and back out again.
  void PassAt(float speed, lw::GameObject* body = nullptr) {
    lw::GameObject* go = body ? body : bike->gameObject();
    bike->currentSpeed = speed;
    go->transform()->SetPosition({6, 0.43f, 50});
    Frames(3);
    go->transform()->SetPosition({1, 0.43f, 50});
    Frames(3);
  }

  lw::PhysicsWorld world;
  ScoreTrigger* zone = nullptr;
};

TEST_F(ClosePassZoneTest, AFastEnoughPassScoresOnceInTheZonesLife) {
  StartRun();
  lw::AudioLog::Clear();
  // Just under the threshold of 43: the pass earns nothing and does not use up the zone, so the
  // next one can still score.
  PassAt(42.9f);
  EXPECT_EQ(GamePlayManager::CurrentScore, 0);
  EXPECT_FALSE(zone->entered);
  PassAt(43);
  EXPECT_EQ(GamePlayManager::CurrentScore, 100);
  EXPECT_TRUE(zone->entered);
  EXPECT_EQ(Label(manager().score3Text), "100");
  // The log was cleared before both passes, so exactly one sound means the slow pass was silent.
  EXPECT_EQ(lw::AudioLog::started(), std::vector<std::string>{"Wind"});
  ASSERT_NE(lw::GameObject::Find("ScoreLabel"), nullptr);
  EXPECT_EQ(lw::GameObject::Find("ScoreLabel")->GetComponent<lw::TextMesh>()->text, "100 +");
  // Speed is ample here, so only the zone's spent state can hold the score at 100.
  PassAt(200);
  EXPECT_EQ(GamePlayManager::CurrentScore, 100);
}

TEST_F(ClosePassZoneTest, OnlyThePlayersBikeScores) {
  StartRun();
  lw::GameObject* car = lw::NewGameObject("Car");
  car->tag = "Traffic Car";
  car->AddComponent<lw::Rigidbody>()->isKinematic = true;
  car->AddComponent<lw::BoxCollider>();
  car->transform()->SetPosition({1, 0.43f, 80});
  lw::GameObject* stray = lw::NewGameObject("Stray");
  stray->tag = "Player";  // tagged, but no bike on it
  stray->AddComponent<lw::Rigidbody>()->isKinematic = true;
  stray->AddComponent<lw::BoxCollider>();
  stray->transform()->SetPosition({1, 0.43f, 90});
  // The bike's speed is set to 100 for both passes, so a zero score must come from who entered,
  // not from being too slow.
  PassAt(100, car);
  PassAt(100, stray);
  EXPECT_EQ(GamePlayManager::CurrentScore, 0);
  EXPECT_FALSE(zone->entered);
  // The same zone then scores for the bike, which shows that the earlier entries left it unspent.
  PassAt(100);
  EXPECT_EQ(GamePlayManager::CurrentScore, 100);
}

}  // namespace
