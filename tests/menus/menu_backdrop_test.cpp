// The menu's 3D backdrop as a player walks the screens: its camera draws behind the main
// menu (bike and floor) and the garage (sky only, the cards show the bikes) and nowhere
// else; it shows the bike the garage last chose, a bike bought there as soon as the main
// menu is back, and bike 0 for a stored index out of range; the bike turns.
#include "menus/menu_backdrop.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "art/bike_visual.h"
#include "menu_fixture.h"
#include "platform/core/engine.h"
#include "platform/input/key_code.h"
#include "platform/render/scene_visuals.h"
#include "platform/store/store.h"
#include "platform/ui/ui_system.h"
#include "scenes/menu_scene.h"

namespace {

using lw::PlayerPrefs;

class MenuBackdropTest : public ::testing::Test {
 protected:
  MenuBackdropTest() : world({MenuScene(MenuSceneDef{})}) {}

  MenuBackdrop* Open() {
    PlayerPrefs::SetInt("FirstTime", 1);
    EXPECT_TRUE(world.Load("Menu"));
    world.Step(10);
    return lw::FindObjectOfType<MenuBackdrop>();
  }
  void Press(const std::string& name) {
    EXPECT_TRUE(lw::UiSystem::PressButton(name)) << name;
    world.StepSeconds(0.6);  // past the garage's wait after a purchase
  }
  void BackKey() {
    world.input().SetKey(lw::KeyCode::Escape, true);
    world.Step();
    world.input().SetKey(lw::KeyCode::Escape, false);
    world.Step();
  }
  // The bike on the turntable, if one shows.
  static lw::GameObject* Bike(MenuBackdrop* b) {
    for (int i = 0; b->turntable && i < b->turntable->childCount(); ++i) {
      lw::GameObject* go = b->turntable->GetChild(i)->gameObject();
      if (go->activeSelf() && !go->IsRemovalPending()) return go;
    }
    return nullptr;
  }

  lw::testkit::TestWorld world;
};

struct Step {
  const char* press;  // null: the back key
  bool drawn, bike;
};

TEST_F(MenuBackdropTest, DrawsBehindTheMainMenuAndTheGarageOnly) {
  MenuBackdrop* backdrop = Open();
  ASSERT_NE(backdrop, nullptr);
  ASSERT_TRUE(backdrop->stageCamera);
  const Step path[] = {{"Btn_CoinStore", false, false},
                       {"Btn_Back_CoinStore", true, true},
                       {"Btn_Option", false, false},
                       {"Btn_Back_SettingPanel", true, true},
                       {"Btn_Exit", false, false},
                       {"Btn_No_QuitPanel", true, true},
                       {"Btn_Next", true, false},
                       {"Bike_0", false, false},
                       {"Mode_0", false, false},
                       {"ModeNext", false, false},
                       {nullptr, false, false},
                       {nullptr, true, false},
                       {nullptr, true, true}};
  EXPECT_TRUE(backdrop->stageCamera->enabled());
  EXPECT_NE(Bike(backdrop), nullptr);
  for (const Step& step : path) {
    const std::string what = step.press ? step.press : "back";
    if (step.press) {
      Press(step.press);
    } else {
      BackKey();
    }
    EXPECT_EQ(backdrop->stageCamera->enabled(), step.drawn) << "after " << what;
    if (!step.drawn) continue;
    EXPECT_EQ(Bike(backdrop) != nullptr, step.bike) << "after " << what;
    EXPECT_EQ(backdrop->floor->activeSelf(), step.bike) << "after " << what;
  }
}

TEST_F(MenuBackdropTest, ShowsTheStoredBikeAndBikeZeroForAnIndexOutOfRange) {
  const std::pair<int, int> cases[] = {{0, 0}, {3, 3}, {5, 5}, {99, 0}, {-2, 0}};
  for (const auto& [stored, shown] : cases) {
    SCOPED_TRACE(stored);
    PlayerPrefs::SetInt("CurrentCar", stored);
    MenuBackdrop* backdrop = Open();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->shownBike(), shown);
    lw::GameObject* bike = Bike(backdrop);
    ASSERT_NE(bike, nullptr);
    bool framed = false;
    for (const lw::MeshRenderer* r : bike->GetComponentsInChildren<lw::MeshRenderer>()) {
      framed = framed || r->mesh == art::BikeStyleName(shown) + "_frame";
    }
    EXPECT_TRUE(framed) << "the bike's own frame";
  }
  EXPECT_EQ(world.log().errors(), 0);
}

TEST_F(MenuBackdropTest, ABikeBoughtInTheGarageShowsBackOnTheMainMenuAndTurns) {
  MenuBackdrop* backdrop = Open();
  ASSERT_NE(backdrop, nullptr);
  EXPECT_EQ(backdrop->shownBike(), 0);
  PlayerPrefs::SetInt("TotalCurrency", 100000);
  Press("Btn_Next");
  Press("Bike_2");
  ASSERT_EQ(PlayerPrefs::GetInt("CurrentCar"), 2);
  BackKey();  // to the garage
  BackKey();  // to the main menu
  EXPECT_EQ(backdrop->shownBike(), 2);
  ASSERT_NE(Bike(backdrop), nullptr);
  world.Step(2);  // the old bike is gone at the end of the frame it was replaced in
  EXPECT_EQ(backdrop->turntable->childCount(), 1);

  const glm::quat before = backdrop->turntable->rotation();
  world.StepSeconds(1);
  const float turned =
      glm::degrees(glm::angle(backdrop->turntable->rotation() * glm::inverse(before)));
  EXPECT_NEAR(turned, backdrop->turnSpeed, 1.0f);
}

}  // namespace
