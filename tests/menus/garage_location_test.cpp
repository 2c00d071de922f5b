// The location panel: ownership, choosing and buying locations, the purchase counter,
// and loading the chosen ride behind the right loading screen 2.5 seconds later.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/garage_fixture.h"
#include "menus/level_selection.h"
#include "platform/core/engine.h"
#include "platform/store/store.h"

namespace {

// Plays the location panel through a small hand-built menu and checks what it stores, shows and
// plays. MakeLocations fills build with a recipe for the menu and LoadMenu brings that menu up, so
// values the menu should find in the store have to be seeded before MakeLocations. The tests call
// the LevelSelection methods directly and read the outcome from the stored keys, the panels'
// active flags and the recorded sounds and tweens. The pointers belong to the menu last built and
// are stale once a ride scene has replaced it.
class LevelSelectionTest : public GarageTest {
 protected:
  void MakeLocations(std::vector<int> prices, int balance = 0) {
    build = [this, prices, balance] {
      Wallet(balance);
      panel = lw::NewGameObject("LocationPanel");
      vrPanel = Inactive("VrChoicePanel");
      coinStore = Inactive("CoinStore");
      vrLoading = Inactive("VRLoading");
      phoneLoading = Inactive("NonVRLoading");
      places = panel->AddComponent<LevelSelection>();
      places->CoinStorePanel = coinStore;
      places->modeGO = vrPanel;
      places->VRLoading = vrLoading;
      places->NonVRLoading = phoneLoading;
      bar = phoneLoading->AddComponent<lw::Slider>();
      bar->maxValue = 100;
      percent = phoneLoading->AddComponent<lw::Text>();
      // A marker text: as long as a test still reads it, the loading code has not written the
      // label.
      percent->text = "untouched";
      places->NonVRLoadingBar = bar;
      places->NonVRLoadingPercentage = percent;
      // A test may build the menu more than once. Without the clearing, Locked() would follow
      // pointers from the earlier menu and return too many entries.
      locks.clear();
      for (std::size_t i = 0; i < prices.size(); ++i) {
        Location place;
        place.Price = prices[i];
        locks.push_back(lw::NewGameObject("Lock", panel->transform()));
        place.LockImage = locks.back();
        place.PriceValue = lw::NewGameObject("Price", panel->transform());
        places->LocationTypes.push_back(place);
      }
    };
    LoadMenu();
  }

  std::vector<bool> Locked() const {
    std::vector<bool> out;
    for (lw::GameObject* lock : locks) out.push_back(lock->activeSelf());
    return out;
  }

  // Frames until the ride scene replaced the menu (or the limit); returns them.
  int FramesUntilRide(int limit = 400) {
    int frames = 0;
    while (Scene() == "Menu" && frames < limit) {
      world.Step(1);
      ++frames;
    }
    return frames;
  }

  lw::GameObject *panel = nullptr, *vrPanel = nullptr, *coinStore = nullptr;
  lw::GameObject *vrLoading = nullptr, *phoneLoading = nullptr;
  LevelSelection* places = nullptr;
  lw::Slider* bar = nullptr;
  lw::Text* percent = nullptr;
  std::vector<lw::GameObject*> locks;
};

TEST_F(LevelSelectionTest, AFreshStoreOwnsOnlyLocationZero) {
  MakeLocations({0, 100, 200});
  EXPECT_EQ(Stored("Location0"), 1);
  EXPECT_EQ(Locked(), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(LevelSelection::Static.get(), places);
}

TEST_F(LevelSelectionTest, AnOwnedLocationOpensTheVrChoicePanelEveryTime) {
  lw::PlayerPrefs::SetInt("Location2", 1);
  MakeLocations({0, 100, 200});
  places->SelectLocation(2);
  EXPECT_EQ(Stored("CurrentLocation"), 2);
  EXPECT_TRUE(vrPanel->activeSelf());
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(Menu(), 13);
  EXPECT_EQ(Previous(), 4);

  // No guard: a second press is handled; the open panel plays its tween.
  panel->SetActive(true);
  places->SelectLocation(0);
  EXPECT_EQ(Stored("CurrentLocation"), 0);
  // Opening a closed choice panel hides the location panel; here the choice panel was already up,
  // so both stay active.
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(tweens, (std::vector<std::string>{"GameModePanel"}));
  EXPECT_EQ(sounds, (std::vector<std::string>{"Click", "Click"}));
}

TEST_F(LevelSelectionTest, BuyingWithExactlyThePriceOrOneCoinShort) {
  // 800 coins pay a price of 800 exactly and leave 0, while 799 must buy nothing, which pins the
  // comparison at its edge.
  for (int balance : {800, 799}) {
    SCOPED_TRACE("balance " + std::to_string(balance));
    // The first round stores Location1 as owned; without a fresh program the second round would
    // find nothing to buy.
    NewProgram();
    MakeLocations({0, 800}, balance);
    places->SelectLocation(1);
    if (balance == 800) {
      EXPECT_EQ(Stored("TotalCurrency"), 0);
      EXPECT_EQ(Stored("Location1"), 1);
      EXPECT_EQ(Stored("CurrentLocation"), 1);
      EXPECT_EQ(Locked(), (std::vector<bool>{false, false}));
      EXPECT_TRUE(vrPanel->activeSelf());  // at once, unlike the garage
      EXPECT_EQ(Menu(), 13);
    } else {
      EXPECT_EQ(Stored("TotalCurrency"), 799);
      EXPECT_EQ(Stored("Location1"), -1);
      EXPECT_EQ(Stored("CurrentLocation"), -1);
      EXPECT_TRUE(coinStore->activeSelf());
      EXPECT_FALSE(vrPanel->activeSelf());
      EXPECT_EQ(Menu(), 6);
      EXPECT_EQ(Previous(), 4);
    }
  }
}

TEST_F(LevelSelectionTest, ThePurchaseCounterIsItsOwn) {
  lw::PlayerPrefs::SetInt("UnlockAll", 1);
  MakeLocations({0, 10, 10}, 100);
  places->SelectLocation(1);
  // Two of the three locations are for sale. The first purchase raises the counter to 1; the
  // second completes the set, which writes UnlockAllLocation and leaves the counter at 1.
  EXPECT_EQ(Stored("UnlockLoationAll"), 1);
  EXPECT_EQ(Stored("UnlockAllLocation"), -1);
  places->SelectLocation(2);
  EXPECT_EQ(Stored("UnlockLoationAll"), 1);
  EXPECT_EQ(Stored("UnlockAllLocation"), 1);
  EXPECT_EQ(Stored("UnlockAll"), 1);  // the bikes' counter is not touched

  // The fourth location was never bought, so its open lock can come only from the stored
  // UnlockAllLocation.
  MakeLocations({0, 10, 10, 10});
  EXPECT_EQ(Locked(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(LevelSelectionTest, LoadingTheRideOnThePhoneScreen) {
  lw::PlayerPrefs::SetInt("Location2", 1);
  MakeLocations({0, 10, 10});
  places->SelectLocation(2);
  places->LoadingGame();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(phoneLoading->activeSelf());
  EXPECT_FALSE(vrLoading->activeSelf());
  EXPECT_TRUE(MainMenu::isLevelLoading);

  // At 60 frames a second the 2.5 second delay takes 150 frames, so this stops one frame short.
  world.Step(149);  // 2.48 s: not yet requested
  EXPECT_FALSE(world.engine().sceneChangePending());
  EXPECT_EQ(percent->text, "untouched");
  const int frames = FramesUntilRide();
  EXPECT_EQ(Scene(), "Level3");
  EXPECT_LE(frames, 10);
}

TEST_F(LevelSelectionTest, TheProgressBarFollowsTheLoadOnThePhoneScreenOnly) {
  for (int vr : {0, 1}) {
    SCOPED_TRACE("VrMode " + std::to_string(vr));
    lw::PlayerPrefs::SetInt("VrMode", vr);
    lw::PlayerPrefs::SetInt("CurrentLocation", 0);
    MakeLocations({0});
    places->startafterdelayLevel();
    // While the ride builds, the menu is still up: read its labels each frame.
    std::vector<std::string> texts;
    std::vector<float> values;
    for (int frame = 0; frame < 20 && Scene() == "Menu"; ++frame) {
      world.Step(1);
      // The step may have swapped the scene and destroyed the label and the bar with the menu, so
      // the scene is checked again before they are read.
      if (Scene() != "Menu") break;
      texts.push_back(percent->text);
      values.push_back(bar->value());
    }
    EXPECT_EQ(Scene(), "Level1");
    // With no samples the loops below would pass without checking anything, and values.back()
    // would be undefined.
    ASSERT_FALSE(texts.empty());
    if (vr == 0) {
      for (std::size_t i = 0; i < texts.size(); ++i) {
        // The label drops the fraction: a bar at 45.7 reads 45%.
        EXPECT_EQ(texts[i], std::to_string(static_cast<int>(values[i])) + "%");
      }
      EXPECT_GT(values.back(), 0);  // the load has made progress
      EXPECT_LE(values.back(), 90);
    } else {
      for (const std::string& t : texts) EXPECT_EQ(t, "untouched");
      for (float v : values) EXPECT_EQ(v, 0);
    }
  }
}

TEST_F(LevelSelectionTest, InVrModeTheVrLoadingScreenShows) {
  lw::PlayerPrefs::SetInt("VrMode", 1);
  MakeLocations({0});
  places->LoadingGame();
  EXPECT_TRUE(vrLoading->activeSelf());
  EXPECT_FALSE(phoneLoading->activeSelf());
  world.StepSeconds(2.5);
  // Two frames past the delay give the load a chance to write the label; the scene check then
  // ensures that the label still exists to be read.
  world.Step(2);
  ASSERT_EQ(Scene(), "Menu");  // still building the ride
  EXPECT_EQ(percent->text, "untouched");
  FramesUntilRide();
  EXPECT_EQ(Scene(), "Level1");
}

TEST_F(LevelSelectionTest, AStoredLocationOutOfRangeRidesLocationZero) {
  // Four locations allow 0 to 3, so 4 is the first index past the end, -1 lies below the range and
  // 99 far above it.
  for (int stored : {4, -1, 99}) {
    SCOPED_TRACE("CurrentLocation " + std::to_string(stored));
    lw::PlayerPrefs::SetInt("CurrentLocation", stored);
    MakeLocations({0, 10, 10, 10});
    // Messages from building the menu are dropped, so the count below covers the load alone and
    // shows that the fallback is reported once, not every frame.
    world.log().Clear();
    places->startafterdelayLevel();
    FramesUntilRide();
    EXPECT_EQ(Scene(), "Level1");
    int lines = 0;
    for (const auto& [level, line] : world.log().lines()) {
      if (line.find("CurrentLocation") != std::string::npos) ++lines;
    }
    EXPECT_EQ(lines, 1);
  }
}

TEST_F(LevelSelectionTest, UnknownLocationsAreIgnored) {
  MakeLocations({0, 10});
  places->SelectLocation(5);
  EXPECT_TRUE(world.log().Contains("no location 5", lw::LogLevel::Warning));
  EXPECT_EQ(Stored("CurrentLocation"), -1);
  EXPECT_TRUE(sounds.empty());
}

}  // namespace
