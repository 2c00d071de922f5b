// The main menu's FREE COINS button from the very start of the game (splash, start
// screen, menu): it shows NO VIDEO while no video is ready, without the coin store ever
// being visited, and turns live once one has loaded.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/product_config.h"
#include "menu_fixture.h"
#include "menus/main_menu.h"
#include "platform/core/dispatcher.h"
#include "platform/services/consent.h"
#include "platform/services/local_ad_provider.h"
#include "rewards/ad_manager.h"
#include "rewards/ads_ids_initialize.h"
#include "rewards/rewarded_video_time_manager.h"
#include "scenes/build_order.h"

namespace {

bool Shown(const char* name) {
  lw::GameObject* go = lw::GameObject::Find(name);
  return go && go->activeInHierarchy();
}

TEST(FreeCoinsButton, ShowsNoVideoFromTheFirstMenuFrameUntilAVideoHasLoaded) {
  for (const bool fills : {false, true}) {
    SCOPED_TRACE(fills ? "a video loads after 3 s" : "no video ever loads");
    // The service is still starting when the menu comes up (a slow network).
    ProductSettings settings;
    settings.services.startLatencySeconds = 2;
    settings.services.loadLatencySeconds = 1;
    settings.services.loadFails = !fills;
    auto provider = std::make_unique<lw::LocalRewardedVideoProvider>(settings.services);
    lw::AdServices::Install(provider.get());
    {
      lw::testkit::TestWorld world(BuildOrder());
      ProductConfig::Set(settings);
      ASSERT_TRUE(world.Load("Splash"));
      ASSERT_TRUE(world.StepUntil([] { return MainMenu::Static.get() != nullptr; }, 600));
      world.Step();
      EXPECT_FALSE(Shown("Btn_Menu_VideoAvialable")) << "no video yet";
      EXPECT_TRUE(Shown("Menu_NoVideo"));
      world.StepSeconds(4);
      EXPECT_EQ(Shown("Btn_Menu_VideoAvialable"), fills);
      EXPECT_EQ(Shown("Menu_NoVideo"), !fills);
      EXPECT_NE(Menus::currentMenu, MenuStates::CoinStorePanel) << "the store was never opened";
    }
    lw::MainThread::RunPending();
    lw::AdServices::Install(nullptr);
    provider.reset();
    lw::MainThread::RunPending();
  }
}

}  // namespace
