// Every picture a built scene names is registered: each scene of the game is built as the
// program builds it and every image in it, shown or hidden (panels that open later,
// popups no path reaches yet), names a registered sprite or none. An unknown name would
// draw as a plain rectangle.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/sprite_registry.h"
#include "platform/ui/ui_elements.h"
#include "ride_scene_fixture.h"
#include "scenes/build_order.h"
#include "testkit/test_world.h"

namespace {

// The unknown sprite names of every image under the active scene's roots, and how many
// images named one at all.
std::set<std::string> UnknownNames(lw::Engine& engine, int& named) {
  std::set<std::string> unknown;
  named = 0;
  for (lw::GameObject* root : engine.activeScene().GetRootGameObjects()) {
    for (lw::Image* image : root->GetComponentsInChildren<lw::Image>(true)) {
      const std::string& name = image->sprite.name;
      if (name.empty()) continue;
      ++named;
      if (!lw::SpriteRegistry::Has(name)) unknown.insert(name);
    }
  }
  return unknown;
}

void ExpectEveryPictureRegistered(lw::Engine& engine, int atLeast) {
  int named = 0;
  const std::set<std::string> unknown = UnknownNames(engine, named);
  EXPECT_GE(named, atLeast) << "the walk saw the scene's pictures";
  for (const std::string& name : unknown) ADD_FAILURE() << "unknown sprite '" << name << "'";
}

class MenuScenesSprites : public ::testing::TestWithParam<const char*> {};

TEST_P(MenuScenesSprites, EveryImageNamesARegisteredPicture) {
  lw::testkit::TestWorld world(BuildOrder());
  // Walked as built: the splash and start screens move on at their first frames.
  ASSERT_TRUE(world.Load(GetParam()));
  ExpectEveryPictureRegistered(world.engine(), 1);
}

INSTANTIATE_TEST_SUITE_P(Scenes, MenuScenesSprites, ::testing::Values("Splash", "Start", "Menu"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

struct Ride {
  const char* scene;
  bool vr;
};

void PrintTo(const Ride& ride, std::ostream* os) { *os << ride.scene << (ride.vr ? " VR" : ""); }

class RideScenesSprites : public ::testing::TestWithParam<Ride> {};

TEST_P(RideScenesSprites, EveryImageNamesARegisteredPicture) {
  ridetest::RideScene ride(GetParam().scene, GetParam().vr);
  ASSERT_TRUE(ride.loaded());
  ride.world().Step(2);
  ExpectEveryPictureRegistered(ride.world().engine(), 20);
}

INSTANTIATE_TEST_SUITE_P(Levels, RideScenesSprites,
                         ::testing::Values(Ride{"Level1", false}, Ride{"Level2", false},
                                           Ride{"Level3", false}, Ride{"Level4", false},
                                           Ride{"Level1", true}),
                         [](const ::testing::TestParamInfo<Ride>& info) {
                           return std::string(info.param.scene) + (info.param.vr ? "Vr" : "Phone");
                         });

}  // namespace
