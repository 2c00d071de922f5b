// The spawn point creates the stored bike at its own placement when the ride scene is
// built; a stored bike number out of range rides bike 0 with one log line.
#include "road/spawn_point.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/store/store.h"
#include "testkit/test_world.h"

namespace {

// Notes what existed when it was created (the bike must be there before others start).
class RideBehaviour : public lw::Behaviour {
 public:
  // Static, so the test can read it without holding the component. It also survives from one case
  // to the next, which is why the test clears it before loading.
  static inline std::string bikeAtStart;

 protected:
  void Start() override {
    // Finds a bike only if one was created before this Start ran; an empty name records that there
    // was none.
    auto* bike = lw::GameObject::FindWithTag("Player");
    bikeAtStart = bike ? bike->name : "";
  }
};

// One stored choice with its expected outcome. An empty `stored` means the key is never written,
// which must give bike 0 silently, unlike a number out of range, which gives bike 0 with a
// warning.
struct Case {
  std::optional<int> stored;
  std::string bike;
  bool logged;
};

class SpawnPointTest : public ::testing::TestWithParam<Case> {};

// Builds a scene with six bike templates and a watcher, stores the choice, loads the scene and
// then checks which bike appeared, where it stands, when it was there and what was logged.
TEST_P(SpawnPointTest, CreatesTheStoredBikeAtTheSpawnPoint) {
  const Case& k = GetParam();
  lw::testkit::TestWorld world({{"Ride", [] {
                                   return std::vector<lw::SceneStep>{[] {
                                     auto& e = lw::Engine::current();
                                     auto* sp = e.CreateGameObject("SpawnPoint");
                                     sp->transform()->SetPosition({0, 0.5f, 12});
                                     sp->transform()->SetEulerAngles({0, 10, 0});
                                     // The templates are added after the component, so the choice
                                     // has to be made later than AddComponent, once this step has
                                     // filled the list.
                                     auto* spawn = sp->AddComponent<SpawnPoint>();
                                     for (int i = 0; i < 6; ++i) {
                                       // The factory captures this name by value, because the
                                       // string is gone by the time a bike is created. The name
                                       // also tells the test which template was used.
                                       const std::string n = "Bike_" + std::to_string(i);
                                       spawn->cars.push_back(
                                           {n, [n] {
                                              auto* b = lw::Engine::current().CreateGameObject(n);
                                              b->tag = "Player";
                                              return b;
                                            }});
                                     }
                                     e.CreateGameObject("Manager")->AddComponent<RideBehaviour>();
                                   }};
                                 }}});
  // Written before Load, since the choice is read while the scene comes up.
  if (k.stored) lw::PlayerPrefs::SetInt("CurrentCar", *k.stored);
  RideBehaviour::bikeAtStart.clear();
  ASSERT_TRUE(world.Load("Ride"));
  world.Step();

  const auto bikes = lw::GameObject::FindGameObjectsWithTag("Player");
  // Exactly one bike may exist; the assertion also guards the bikes[0] accesses that follow.
  ASSERT_EQ(bikes.size(), 1u);
  EXPECT_EQ(bikes[0]->name, k.bike);
  EXPECT_EQ(RideBehaviour::bikeAtStart, k.bike);
  EXPECT_EQ(bikes[0]->transform()->position(), glm::vec3(0, 0.5f, 12));
  EXPECT_NEAR(bikes[0]->transform()->eulerAngles().y, 10, 1e-3);
  EXPECT_EQ(world.log().Contains("CurrentCar", lw::LogLevel::Warning), k.logged);
  // The count catches a second warning of some other kind, which the text search above would let
  // through.
  EXPECT_EQ(world.log().warnings(), k.logged ? 1 : 0);
  EXPECT_EQ(world.log().errors(), 0);
  // The stored choice is left as it was.
  EXPECT_EQ(lw::PlayerPrefs::HasKey("CurrentCar"), k.stored.has_value());
}

// With six templates the valid numbers are 0 to 5, so 5 and 6 sit on either side of the upper edge
// and -1 lies just below the lower one.
INSTANTIATE_TEST_SUITE_P(StoredBike, SpawnPointTest,
                         ::testing::Values(Case{std::nullopt, "Bike_0", false},
                                           Case{2, "Bike_2", false}, Case{5, "Bike_5", false},
                                           Case{6, "Bike_0", true}, Case{-1, "Bike_0", true},
                                           Case{1000000, "Bike_0", true}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the sign is spelled out: -1 becomes "Minus1_Bike_0".
                           const Case& k = info.param;
                           if (!k.stored) return std::string("Absent");
                           return (*k.stored < 0 ? "Minus" + std::to_string(-*k.stored)
                                                 : std::to_string(*k.stored)) +
                                  "_" + k.bike;
                         });

TEST(SpawnPointEmpty, NoTemplatesLogsAndCreatesNothing) {
  lw::testkit::TestWorld world;
  world.engine().CreateGameObject("SpawnPoint")->AddComponent<SpawnPoint>();
  world.Step();
  EXPECT_EQ(lw::GameObject::FindWithTag("Player"), nullptr);
  // With an empty list there is no bike 0 to fall back on, so this is logged as an error and not
  // as a warning.
  EXPECT_EQ(world.log().errors(), 1);
}

}  // namespace
