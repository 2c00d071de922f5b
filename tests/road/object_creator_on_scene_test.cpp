// The object creator: pool order and reuse, fresh copies and their delayed removal, the
// switch to hard templates, placement relative to the rider, the pause, the start-up
// diagnostics and creation driven by the rider's travel.
#include "road/object_creator_on_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "testkit/test_world.h"

namespace {

// Counts "REBUILD" messages reaching a template copy (or one of its children).
class RebuildCounter : public lw::Behaviour {
 public:
  int rebuilds = 0;

 protected:
  void Awake() override {
    OnMessage("REBUILD", [this](const std::any&) { ++rebuilds; });
  }
};

class CreatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    player = engine().CreateGameObject("Bike");
    player->tag = "Player";
  }

  lw::Engine& engine() { return world.engine(); }

  // A template named `name` whose copies carry an "End" child `length` ahead and a
  // child that answers "REBUILD".
  lw::Prefab Template(const std::string& name, float length = 10) {
    return lw::Prefab{name, [this, name, length] {
                        ++builds[name];
                        auto* root = engine().CreateGameObject(name);
                        auto* end = engine().CreateGameObject("End", root->transform());
                        end->transform()->SetLocalPosition({0, 0, length});
                        auto* deco = engine().CreateGameObject("Deco", root->transform());
                        deco->AddComponent<RebuildCounter>();
                        return root;
                      }};
  }
  std::vector<lw::Prefab> Templates(const std::string& prefix, int n) {
    std::vector<lw::Prefab> out;
    for (int i = 0; i < n; ++i) out.push_back(Template(prefix + std::to_string(i)));
    return out;
  }

  // A cursor object with the creator under it; `setup` fills the fields before Awake.
  ObjectCreatorOnScene* MakeCreator(const std::function<void(ObjectCreatorOnScene&)>& setup) {
    engine().BeginBuild();
    cursor = engine().CreateGameObject("Cursor");
    auto* go = engine().CreateGameObject("Creator", cursor->transform());
    auto* c = go->AddComponent<ObjectCreatorOnScene>();
    c->ObjectName = "TestCreator";
    c->DistanceToCreate = 1e9f;  // only explicit calls create, unless a test says otherwise
    c->DistanceToStopCreating = 1e9f;
    setup(*c);
    engine().EndBuild();
    world.Step();  // Start
    return c;
  }

  static std::vector<std::string> Names(const std::vector<lw::Prefab>& list) {
    std::vector<std::string> out;
    for (const auto& p : list) out.push_back(p.name);
    return out;
  }
  static std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }

  lw::testkit::TestWorld world;
  lw::GameObject* player = nullptr;
  lw::GameObject* cursor = nullptr;
  std::map<std::string, int> builds;
};

TEST_F(CreatorTest, PoolHoldsAllButTheLastTemplateAndReusesOldestFirst) {
  auto* c = MakeCreator([&](ObjectCreatorOnScene& c) {
    c.EasyObjects = Templates("E", 6);
    c.SelectedGenType = Generationtype::poolBased;
    c.currentSelection = ReferencePoint::lastObjectPostion;
    c.OffsetPosition_Z = 10;
  });
  const std::vector<std::string> order = Names(c->AllObjects);
  ASSERT_EQ(order.size(), 6u);

  std::vector<lw::GameObject*> handedOut;
  for (int i = 0; i < 12; ++i) {
    c->CreateObject();
    ASSERT_EQ(c->poolList.size(), std::min(i + 1, 5)) << "creation " << i;
    handedOut.push_back(c->poolList.back().get());
  }
  // Five copies, one per template of the shuffled order but the last, made once each.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(handedOut[static_cast<std::size_t>(i)]->name, order[static_cast<std::size_t>(i)]);
    EXPECT_EQ(builds[order[static_cast<std::size_t>(i)]], 1);
  }
  EXPECT_EQ(builds[order[5]], 0);
  // Then the same five again, oldest first.
  for (int i = 5; i < 12; ++i) {
    EXPECT_EQ(handedOut[static_cast<std::size_t>(i)], handedOut[static_cast<std::size_t>(i % 5)]);
  }
  // The chain: each creation 10 further on; a reused copy moved to the newest place.
  EXPECT_EQ(c->lastObjectCount, 12);
  EXPECT_EQ(c->CreatedObjCount, 12);
  EXPECT_FLOAT_EQ(cursor->transform()->position().z, 120);
  EXPECT_FLOAT_EQ(handedOut[1]->transform()->position().z, 120);  // creation 12 reused copy 2
  EXPECT_FLOAT_EQ(handedOut[0]->transform()->position().z, 110);
  // Every hand-out reaches the copy's children with "REBUILD".
  EXPECT_EQ(handedOut[0]->transform()->Find("Deco")->GetComponent<RebuildCounter>()->rebuilds, 3);
}

TEST_F(CreatorTest, FreshCopiesAreRemovedThreeSecondsAfterTheFourthCopy) {
  auto* c = MakeCreator([&](ObjectCreatorOnScene& c) {
    c.EasyObjects = Templates("E", 6);
    c.SelectedGenType = Generationtype::NewObjectEveryTime;
    c.currentSelection = ReferencePoint::EndObjectPosition;
  });
  for (int i = 0; i < 3; ++i) c->CreateObject();
  lw::Ref<lw::GameObject> first = c->DestroyList.front();
  world.StepSeconds(10);
  EXPECT_TRUE(first) << "three copies may live";

  c->CreateObject();  // the fourth
  EXPECT_EQ(c->DestroyList.size(), 3u);
  EXPECT_NE(c->DestroyList.front(), first);
  world.StepSeconds(2.9);
  EXPECT_TRUE(first);
  world.StepSeconds(0.2);
  EXPECT_FALSE(first);
  EXPECT_TRUE(c->DestroyList.front());

  // The templates cycle through the shuffled order, each placed at the last one's end.
  EXPECT_EQ(c->instantiationCount, 4);
  EXPECT_FLOAT_EQ(cursor->transform()->position().z, 40);
  EXPECT_FLOAT_EQ(c->DestroyList.back()->transform()->position().z, 30);
}

TEST_F(CreatorTest, SwitchesToHardTemplatesAfterSwitchObjectTime) {
  auto* c = MakeCreator([&](ObjectCreatorOnScene& c) {
    c.EasyObjects = Templates("E", 6);
    c.HardObjects = Templates("H", 3);
    c.SwitchObjectTime = 2;
    c.SelectedGenType = Generationtype::NewObjectEveryTime;
    c.currentSelection = ReferencePoint::EndObjectPosition;
  });
  EXPECT_EQ(Sorted(Names(c->AllObjects)),
            (std::vector<std::string>{"E0", "E1", "E2", "E3", "E4", "E5"}));
  c->CreateObject();
  c->CreateObject();
  EXPECT_EQ(c->instantiationCount, 2);

  world.StepSeconds(1.9);
  EXPECT_FALSE(world.log().Contains("Switched to Hard objects"));
  world.StepSeconds(0.2);
  EXPECT_TRUE(world.log().Contains("Switched to Hard objects"));
  EXPECT_TRUE(c->EasyObjects.empty());
  EXPECT_EQ(c->instantiationCount, 0);
  EXPECT_EQ(Sorted(Names(c->AllObjects)),
            (std::vector<std::string>{"E0", "E1", "E2", "E3", "E4", "E5", "H0", "H1", "H2"}));
  EXPECT_EQ(Names(c->HardObjects), Names(c->AllObjects));

  // Switching the creator off and on after the switch leaves it no easy templates: it
  // creates nothing (with one warning) until the next switch brings the list back.
  c->gameObject()->SetActive(false);
  c->gameObject()->SetActive(true);
  EXPECT_TRUE(c->AllObjects.empty());
  const int made = c->CreatedObjCount;
  c->CreateObject();
  c->CreateObject();
  EXPECT_EQ(c->CreatedObjCount, made);
  EXPECT_EQ(world.log().warnings(), 1);
  world.StepSeconds(2.1);
  EXPECT_EQ(c->AllObjects.size(), 9u);
  c->CreateObject();
  EXPECT_EQ(c->CreatedObjCount, made + 1);
}

TEST_F(CreatorTest, FromPlayerPlacesThreeObjectsOnTheGroundAtLeastTenApart) {
  player->transform()->SetPosition({2, 3, 0});
  auto* c = MakeCreator([&](ObjectCreatorOnScene& c) {
    c.EasyObjects = Templates("E", 6);
    c.SelectedGenType = Generationtype::poolBased;
    c.currentSelection = ReferencePoint::FromPlayer;
    c.OffsetPosition_X = 5;
    c.OffsetPosition_Y = 7;  // not used in this mode
    c.OffsetPosition_Z = 50;
    c.RandomizeLastValueForX_negative = -1;
    c.RandomizeLastValueForX_positive = 1;
    c.X_multipler = 2;
  });
  c->CreateObject();
  const glm::vec3 first = c->TargetPoint;
  EXPECT_EQ(first.y, 0);
  EXPECT_FLOAT_EQ(first.z, 50);
  EXPECT_GE(first.x, 2 + 5 - 2);
  EXPECT_LE(first.x, 2 + 5 + 2);
  // The pooled object at the point, flanked by two fresh copies 90 to each side.
  ASSERT_EQ(c->poolList.size(), 1u);
  ASSERT_EQ(c->DestroyList.size(), 2u);
  EXPECT_EQ(c->poolList[0]->transform()->position(), first);
  EXPECT_EQ(c->DestroyList[0]->transform()->position(), first + glm::vec3(90, 0, 0));
  EXPECT_EQ(c->DestroyList[1]->transform()->position(), first + glm::vec3(-90, 0, 0));

  // The rider has not moved: the next point would be less than 10 ahead, so it goes 100 on.
  c->CreateObject();
  EXPECT_FLOAT_EQ(c->TargetPoint.z, 150);
  EXPECT_EQ(c->lastCreatePos, c->TargetPoint);
  player->transform()->SetPosition({0, 0, 300});
  c->CreateObject();
  EXPECT_FLOAT_EQ(c->TargetPoint.z, 350);
  EXPECT_EQ(c->CreatedObjCount, 3);

  // The flanking copies move the shared template index on as well; the pool still stops
  // at one copy fewer than the templates and reuses them, and old flanks are removed.
  for (int i = 0; i < 40; ++i) {
    player->transform()->Translate({0, 0, 50}, lw::Space::World);
    c->CreateObject();
    world.Step();
  }
  EXPECT_EQ(c->poolList.size(), 5u);
  world.StepSeconds(3.1);
  EXPECT_EQ(c->DestroyList.size(), 3u);
  EXPECT_EQ(world.engine().activeScene().objectCount(), 2 + 1 + 8u * 3);
}

TEST_F(CreatorTest, NothingIsCreatedWhilePausedOrStopped) {
  auto* c = MakeCreator([&](ObjectCreatorOnScene& c) {
    c.EasyObjects = Templates("E", 6);
    c.SelectedGenType = Generationtype::NewObjectEveryTime;
    c.currentSelection = ReferencePoint::FromPlayer;
    c.DistanceToCreate = 5;
  });
  world.Step(2);  // the rider starts at the origin: nothing owed
  ASSERT_EQ(c->CreatedObjCount, 0);

  lw::Time::SetTimeScale(0.00000000001f);
  for (int i = 1; i <= 30; ++i) {
    player->transform()->SetPosition({0, 0, 100.0f * i});
    world.Step();
    c->CreateObject();
  }
  EXPECT_EQ(c->CreatedObjCount, 0);
  lw::Time::SetTimeScale(0.5f);  // slowed counts too
  c->CreateObject();
  EXPECT_EQ(c->CreatedObjCount, 0);

  lw::Time::SetTimeScale(1);
  c->stopCreating = true;
  c->CreateObject();
  c->stopCreating = false;
  c->stopCreatingSortByWorld = true;
  c->CreateObject();
  EXPECT_EQ(c->CreatedObjCount, 0);
  c->stopCreatingSortByWorld = false;
  world.Step(2);
  EXPECT_EQ(c->CreatedObjCount, 1) << "the rider's travel is owed one creation";

  c->StopCreating();
  EXPECT_TRUE(world.log().Contains("Stopped creating for Creator"));
  EXPECT_FALSE(c->stopCreating);
}

TEST(CreatorStart, DiagnosticsAndTheInitialBatch) {
  struct Case {
    int templates;
    bool withOwner;
    int startCount;
    bool tooFewLogged;
    bool noOwnerLogged;
    int created;
  };
  for (const Case& k : std::vector<Case>{{6, true, 3, false, false, 3},
                                         {5, true, 0, false, false, 0},
                                         {4, true, 2, true, false, 2},
                                         {6, false, 3, false, true, 0}}) {
    lw::testkit::TestWorld w;
    if (k.withOwner) w.engine().CreateGameObject("Bike")->tag = "Player";
    w.engine().BeginBuild();
    auto* cur = w.engine().CreateGameObject("Cursor");
    auto* c = w.engine()
                  .CreateGameObject("Creator", cur->transform())
                  ->AddComponent<ObjectCreatorOnScene>();
    for (int i = 0; i < k.templates; ++i) {
      c->EasyObjects.push_back(
          {"T" + std::to_string(i), [&w] { return w.engine().CreateGameObject("T"); }});
    }
    c->ObjectName = "Scenery";
    c->DistanceToCreate = 1e9f;
    c->DistanceToStopCreating = 1e9f;
    c->CreateObjectsOnStartCount = k.startCount;
    w.engine().EndBuild();
    w.Step(3);
    SCOPED_TRACE(k.templates);
    EXPECT_EQ(w.log().Contains("All Object Array Lenth Must be > 5", lw::LogLevel::Error),
              k.tooFewLogged);
    EXPECT_EQ(
        w.log().Contains("UNABLE TO FIND PLAYER FOR OBJECT CREATORScenery", lw::LogLevel::Error),
        k.noOwnerLogged);
    EXPECT_EQ(c->CreatedObjCount, k.created);
    EXPECT_EQ(static_cast<int>(c->poolList.size()), k.created);
  }
}

TEST_F(CreatorTest, ChainFollowsTheRiderAndWaitsWhenFarAhead) {
  auto* c = MakeCreator([&](ObjectCreatorOnScene& c) {
    c.EasyObjects = Templates("E", 6);
    c.SelectedGenType = Generationtype::poolBased;
    c.currentSelection = ReferencePoint::EndObjectPosition;
    c.DistanceToCreate = 5;  // less than a piece, so the chain can catch up
    c.DistanceToStopCreating = 100;
    c.CreateObjectsOnStartCount = 15;
  });
  // The initial batch stops once the chain is more than 100 ahead.
  EXPECT_EQ(c->CreatedObjCount, 11);
  EXPECT_FLOAT_EQ(cursor->transform()->position().z, 110);
  // Riding at 30 units a second: the chain waits while it is too far ahead, then keeps
  // about 100 ahead, one 10-unit piece at a time, from the same 5 copies.
  auto ride = [&](float seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      player->transform()->Translate({0, 0, 30.0f / 60}, lw::Space::World);
      world.Step();
    }
  };
  ride(0.3f);  // to z = 9
  EXPECT_EQ(c->CreatedObjCount, 11);
  ride(20);
  const float lead = cursor->transform()->position().z - player->transform()->position().z;
  EXPECT_GT(lead, 90);
  EXPECT_LE(lead, 110);
  EXPECT_EQ(c->poolList.size(), 5u);
  for (const auto& piece : c->poolList) {
    EXPECT_GT(piece->transform()->position().z, player->transform()->position().z);
  }
}

}  // namespace
