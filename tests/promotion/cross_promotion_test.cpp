// The cross-promotion banners: the rotation skips installed games, taps open the link
// of the game on show, and the main menu's banner keeps its place across visits.
#include "promotion/cross_promotion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/product_config.h"
#include "platform/core/game_object.h"
#include "platform/services/analytics.h"
#include "platform/services/os.h"
#include "platform/ui/ui_elements.h"
#include "promotion/rating_panel.h"
#include "promotion/talvek_cross_promotion.h"
#include "testkit/test_world.h"

namespace {

// The position in this list ties everything together: package i goes with link banner i, link
// popup i and picture Promo i.
const std::vector<std::string> kPackages = {"com.maker.zero", "com.maker.one", "com.maker.two"};

class CrossPromotionTest : public ::testing::Test {
 protected:
  CrossPromotionTest() { NewProgram(); }

  // A fresh start of the program: a new engine starts the class-wide counters over.
  void NewProgram() {
    // banner is not reset here, so Menu has to be loaded after this call before Picture() or
    // banner is used.
    world = std::make_unique<lw::testkit::TestWorld>();
    ProductSettings s;
    // Drops whatever games the default settings hold, so that the positions match kPackages.
    s.links.promotedGames.clear();
    for (std::size_t i = 0; i < kPackages.size(); ++i) {
      const std::string n = std::to_string(i);
      s.links.promotedGames.push_back({kPackages[i], "https://store.example/banner" + n,
                                       "https://store.example/popup" + n, "Promo" + n});
    }
    // The scene step below passes no games to the builder, so the settings have to be in place
    // before Menu is loaded.
    ProductConfig::Set(s);
    // The step runs on each load of Menu and points banner at the newly built one.
    world->engine().SetBuildOrder({lw::SceneDef{
        "Menu", [this] {
          return std::vector<lw::SceneStep>{[this] {
            banner = promotion::BuildPromotionBanner(nullptr, {1, 0}, {-160, 80}, {300, 120});
          }};
        }}});
  }
  std::string Picture() { return banner->MenuPromotion->sprite.name; }
  // The banner's pictures at the next `steps` rotation steps (5 s apart).
  std::vector<std::string> Rotation(int steps) {
    std::vector<std::string> shown;
    for (int i = 0; i < steps; ++i) {
      world->StepSeconds(5);
      shown.push_back(Picture());
    }
    return shown;
  }
  // Presses the banner's button by its object name. False means that there is no such object or
  // that the press was not taken.
  bool Tap() {
    lw::GameObject* go = lw::GameObject::Find("PromoBanner");
    return go && go->GetComponent<lw::Button>()->Press();
  }

  std::unique_ptr<lw::testkit::TestWorld> world;
  // Null until Menu has been loaded for the first time.
  TalvekCrossPromotion* banner = nullptr;
};

TEST_F(CrossPromotionTest, TheRotationSkipsInstalledGames) {
  struct Case {
    std::vector<std::string> installed;
    std::vector<std::string> shown;
  };
  // Each case lists the installed games and the pictures at five steps. With game 1 installed the
  // order is 0, 2, 0, 2, 0; with all installed there is nothing left to choose and game 0 stays on
  // show.
  const std::vector<Case> cases = {
      {{}, {"Promo0", "Promo1", "Promo2", "Promo0", "Promo1"}},
      {{"com.maker.one"}, {"Promo0", "Promo2", "Promo0", "Promo2", "Promo0"}},
      {{"com.maker.zero", "com.maker.one"}, {"Promo2", "Promo2", "Promo2", "Promo2", "Promo2"}},
      {kPackages, {"Promo0", "Promo0", "Promo0", "Promo0", "Promo0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.installed.size()) + " installed");
    // Starts the counters over; otherwise a case would go on from where the previous one stopped.
    // The installed list is set after this and before the scene loads.
    NewProgram();
    lw::OS::SetInstalledApps(c.installed);
    ASSERT_TRUE(world->Load("Menu"));
    world->StepSeconds(4.9);
    EXPECT_EQ(Picture(), "Promo0") << "nothing moves before the first 5 s";
    // 4.9 and 0.2 s bring the clock to 5.1 s. Rotation then looks every 5 s, so each reading falls
    // 0.1 s after a step and not on its edge.
    world->StepSeconds(0.2);
    std::vector<std::string> shown = {Picture()};
    for (const auto& p : Rotation(4)) shown.push_back(p);
    EXPECT_EQ(shown, c.shown);
  }
}

TEST_F(CrossPromotionTest, ATapOpensTheLinkOfTheGameOnShow) {
  lw::OS::SetInstalledApps(std::vector<std::string>{"com.maker.one"});
  ASSERT_TRUE(world->Load("Menu"));
  world->Step();
  ASSERT_TRUE(Tap()) << "before the first step: link 0";
  world->StepSeconds(5.1);  // picture 0
  world->StepSeconds(5);    // picture 2
  ASSERT_EQ(Picture(), "Promo2");
  ASSERT_TRUE(Tap());
  EXPECT_EQ(lw::OS::openedLinks(), (std::vector<std::string>{"https://store.example/banner0",
                                                             "https://store.example/banner2"}));
  const auto events = lw::Analytics::recordedNames();
  // One event for each of the two taps so far.
  EXPECT_EQ(std::count(events.begin(), events.end(), "promotionlinkopen_on_main_menu"), 2);

  lw::OS::SetInstalledApps(kPackages);
  world->StepSeconds(5);
  ASSERT_TRUE(Tap());
  EXPECT_EQ(lw::OS::openedLinks().back(), "https://store.example/banner0") << "all installed";
}

TEST_F(CrossPromotionTest, TheMainMenuBannerContinuesWhereItStoppedOnTheNextVisit) {
  ASSERT_TRUE(world->Load("Menu"));
  world->StepSeconds(10.1);  // pictures 0, 1
  ASSERT_EQ(Picture(), "Promo1");
  // Loads the scene again in the same engine: the banner is new but the class-wide counter stays
  // at 1, so the tap opens banner1 before any step has run, and the next step shows picture 2.
  ASSERT_TRUE(world->Load("Menu"));
  ASSERT_TRUE(Tap());
  EXPECT_EQ(lw::OS::openedLinks().back(), "https://store.example/banner1")
      << "the counter kept its value";
  world->StepSeconds(5.1);
  EXPECT_EQ(Picture(), "Promo2");
}

TEST_F(CrossPromotionTest, AFailingInstalledQueryCountsAsNotInstalled) {
  lw::testkit::LogCapture log;
  ASSERT_TRUE(world->Load("Menu"));
  // Spoils one entry of the banner's own list after loading. The query for it fails and is logged,
  // and its picture, Promo1, must still take its turn.
  banner->GamesPackageName[1] = "not a package";
  EXPECT_FALSE(banner->IsAppInstalled("not a package"));
  EXPECT_TRUE(log.Contains("exception"));
  EXPECT_TRUE(log.Contains(" ********LaunchOtherApp "));
  // Moves the readings just past each 5 s step.
  world->StepSeconds(0.1);
  EXPECT_EQ(Rotation(3), (std::vector<std::string>{"Promo0", "Promo1", "Promo2"}));
}

TEST_F(CrossPromotionTest, ThePopupRotatesOnItsOwnCounterAndOpensItsOwnLinks) {
  ASSERT_TRUE(world->Load("Menu"));
  banner->ShowMenuPopUpPromotion();
  // The first call shows picture 0 and the second picture 1, so the link opened below is popup1.
  banner->ShowMenuPopUpPromotion();
  EXPECT_EQ(banner->MenuPopUpPromotion->sprite.name, "Promo1");
  lw::GameObject* popup = lw::GameObject::Find("PromotionPopUp");
  (void)popup;  // hidden: the scene opens it
  banner->OpenMenuPopUpUTMLink();
  EXPECT_EQ(lw::OS::openedLinks().back(), "https://store.example/popup1");
  // No banner step has run yet, so any other value would come from the popup calls.
  EXPECT_EQ(TalvekCrossPromotion::menuCounter, 0) << "the banner's counter is its own";
}

TEST(CrossPromotionSimple, StartsFromTheFirstGameEachTimeAndDrivesBothImages) {
  lw::testkit::TestWorld world({lw::SceneDef{"Menu", [] { return std::vector<lw::SceneStep>{}; }}});
  lw::OS::SetInstalledApps(std::vector<std::string>{});
  // The second visit must show P0 first again, unlike the main menu's banner, which carries on.
  for (int visit = 0; visit < 2; ++visit) {
    ASSERT_TRUE(world.Load("Menu"));
    lw::GameObject* go = lw::NewGameObject("Promo");
    auto* a = lw::NewGameObject("A")->AddComponent<lw::Image>();
    auto* b = lw::NewGameObject("B")->AddComponent<lw::Image>();
    auto* promo = go->AddComponent<CrossPromotion>();
    // The lists and images are filled in after AddComponent, so the component cannot count on them
    // while it is being created, only once frames run.
    promo->GamesPackageName = kPackages;
    promo->MenuPromtionImages = {lw::Sprite{"P0"}, lw::Sprite{"P1"}, lw::Sprite{"P2"}};
    promo->MenuUTMLink = {"l0", "l1", "l2"};
    promo->MenuPromotion = a;
    promo->MenuPromotion2 = b;
    // 2.9 s is just before the first step at 3 s and 3.1 s just after it. Another 5 s gives 8.1 s,
    // past the second step at 8 s.
    world.StepSeconds(2.9);
    EXPECT_EQ(a->sprite.name, "");
    world.StepSeconds(0.2);
    EXPECT_EQ(a->sprite.name, "P0") << "first step after 3 s";
    world.StepSeconds(5);
    EXPECT_EQ(a->sprite.name, "P1");
    EXPECT_EQ(b->sprite.name, "P1");
    // The link goes with the picture on show, here position 1.
    promo->OpenMenuUTMLink();
    EXPECT_EQ(lw::OS::openedLinks().back(), "l1");
  }
}

}  // namespace
