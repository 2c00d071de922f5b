// The loading screen shows where the ride goes: after a location is chosen (or bought) on
// the location screen and the ride is started, the phone loading screen puts up that
// location's picture and name; a stored index with no location shows location 0.
#include "menus/loading_location.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/store/store.h"
#include "platform/ui/ui_system.h"
#include "scenes/menu_scene.h"
#include "testkit/test_world.h"

namespace {

using lw::PlayerPrefs;

class LoadingLocationTest : public ::testing::Test {
 protected:
  LoadingLocationTest() : world({MenuScene(MenuSceneDef{})}) {
    PlayerPrefs::SetInt("FirstTime", 1);
    PlayerPrefs::SetInt("TotalCurrency", 100000);
    EXPECT_TRUE(world.Load("Menu"));
    world.Step(10);
  }

  void Press(const std::string& name) {
    EXPECT_TRUE(lw::UiSystem::PressButton(name)) << name;
    world.StepSeconds(0.6);
  }
  // The way from the main menu to the loading screen, riding location `location`.
  void RideTo(int location) {
    for (const char* name : {"Btn_Next", "Bike_0", "Mode_0", "ModeNext"}) Press(name);
    Press("Location_" + std::to_string(location));
    Press("ChoosePhone");
    Press("VRPanelNext");
  }
  static const LoadingLocation* Shown() {
    lw::GameObject* screen = lw::GameObject::Find("LoadingScreen");
    return screen ? screen->GetComponent<LoadingLocation>() : nullptr;
  }

  lw::testkit::TestWorld world;
};

class LoadingLocationPath : public LoadingLocationTest,
                            public ::testing::WithParamInterface<int> {};

TEST_P(LoadingLocationPath, ShowsTheChosenLocationsPictureAndName) {
  const int location = GetParam();
  RideTo(location);
  const LoadingLocation* where = Shown();
  ASSERT_NE(where, nullptr) << "the phone loading screen is up";
  EXPECT_EQ(where->picture->sprite.name, "Location_" + std::to_string(location));
  EXPECT_EQ(where->nameLabel->text, GaragePanelsDef{}.locationNames[location]);
  EXPECT_EQ(world.log().errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Locations, LoadingLocationPath, ::testing::Values(0, 2, 3));

TEST_F(LoadingLocationTest, AStoredIndexWithNoLocationShowsLocationZero) {
  for (int stored : {7, -1}) {
    PlayerPrefs::SetInt("CurrentLocation", stored);
    lw::GameObject* loading = nullptr;
    for (lw::GameObject* root : world.engine().activeScene().GetRootGameObjects()) {
      if (lw::Transform* t = root->transform()->Find("LoadingScreen")) loading = t->gameObject();
    }
    ASSERT_NE(loading, nullptr);
    loading->SetActive(true);
    world.Step();
    const LoadingLocation* where = loading->GetComponent<LoadingLocation>();
    EXPECT_EQ(where->picture->sprite.name, "Location_0") << stored;
    EXPECT_EQ(where->nameLabel->text, "Rainy City") << stored;
    loading->SetActive(false);
  }
}

}  // namespace
