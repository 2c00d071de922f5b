// The simple cyclic pool and the single-template obstacle maker offered to the scene.
#include "road/pool_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "road/obstacle_generator.h"
#include "testkit/test_world.h"

namespace {

// A pool set to 4 builds three copies, one fewer than the number asked for. Eight requests then
// walk those three slots in a ring, 0 1 2 0 1 2 0 1, so the last one handed out is the same object
// as got[1].
TEST(PoolManagerTest, MakesAllButOneCopyThenHandsThemOutInTurn) {
  lw::testkit::TestWorld world;
  int builds = 0;
  auto* pool = world.engine().CreateGameObject("Pool")->AddComponent<PoolManager>();
  pool->NoOfObjectsToBeCreated = 4;
  pool->NameToAppend = "Bullet";
  pool->Prefab = {"Shot", [&] {
                    ++builds;
                    auto* go = world.engine().CreateGameObject("Shot");
                    // Built switched off, so the activeSelf check below proves that the copy was
                    // switched on after its factory ran.
                    go->SetActive(false);
                    return go;
                  }};
  // Moves the clock to one second before the first request; lastCallTime is compared with that
  // moment, give or take about a frame.
  world.StepSeconds(1);

  std::vector<lw::GameObject*> got;
  for (int i = 0; i < 8; ++i) got.push_back(pool->GetBulletObject());
  EXPECT_EQ(builds, 3);
  EXPECT_EQ(pool->currentObjectGenerattionCount, 3);
  const std::vector<lw::GameObject*> expected{got[0], got[1], got[2], got[0],
                                              got[1], got[2], got[0], got[1]};
  EXPECT_EQ(got, expected);
  for (auto* go : got) {
    EXPECT_EQ(go->name, "Bullet");
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(go->transform()->parent(), pool->transform());
  }
  EXPECT_EQ(pool->selected.get(), got[7]);
  EXPECT_NEAR(pool->lastCallTime, 1.0f, 0.02f);

  // A handed-out copy removed by someone else is not handed out again.
  lw::Destroy(got[2]);
  // Eight requests leave the ring at slot 2 (8 mod 3), which held the destroyed copy. The ninth
  // call therefore returns null but still uses up its turn, and the tenth wraps round to got[0].
  world.Step();
  EXPECT_EQ(pool->GetBulletObject(), nullptr);
  EXPECT_EQ(pool->GetBulletObject(), got[0]);
}

TEST(PoolManagerTest, APoolOfOneHandsOutNothing) {
  lw::testkit::TestWorld world;
  auto* pool = world.engine().CreateGameObject("Pool")->AddComponent<PoolManager>();
  pool->NoOfObjectsToBeCreated = 1;
  pool->Prefab = {"Shot", [&] { return world.engine().CreateGameObject("Shot"); }};
  // One less than one is zero copies, so a request must cope with an empty ring by returning null.
  EXPECT_EQ(pool->GetBulletObject(), nullptr);
  EXPECT_FALSE(pool->selected);
}

TEST(ObstacleGeneratorTest, CopiesItsTemplateAtLastPos) {
  lw::testkit::TestWorld world;
  auto* gen = world.engine().CreateGameObject("Gen")->AddComponent<ObstacleGenerator>();
  EXPECT_EQ(gen->GenerateObstacle(), nullptr);
  gen->Primitive1 = {"Cone", [&] {
                       auto* go = world.engine().CreateGameObject("Cone");
                       // Turned by 45 degrees so that the identity rotation expected below cannot
                       // come from the template by chance. glm::quat takes w first, so (1, 0, 0,
                       // 0) is no rotation.
                       go->transform()->SetEulerAngles({0, 45, 0});
                       return go;
                     }};
  gen->lastPos = {3, 0, 40};
  lw::GameObject* cone = gen->GenerateObstacle();
  ASSERT_NE(cone, nullptr);
  EXPECT_EQ(cone->transform()->position(), glm::vec3(3, 0, 40));
  EXPECT_EQ(cone->transform()->rotation(), glm::quat(1, 0, 0, 0));
}

}  // namespace
