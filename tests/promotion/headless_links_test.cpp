// A headless run opens no link but lists the ones it would have opened, in order.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/headless.h"
#include "framework/product_config.h"
#include "platform/core/game_object.h"
#include "platform/services/os.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_elements.h"
#include "promotion/rating_panel.h"
#include "promotion/talvek_cross_promotion.h"
#include "testkit/test_world.h"

namespace {

TEST(HeadlessLinks, TheSummaryListsTheLinksTheRunWouldHaveOpened) {
  ProductSettings s;
  s.app.identifier = "com.leanway.test";
  s.links.feedbackEmailAddress = "ride@leanway.example";
  s.links.promotedGames = {{"com.maker.zero", "https://store.example/banner0", "", "P0"}};
  s.services.installedApps = {};  // none of the promoted games

  // Has to outlive the run: the options keep only the path as text, not the folder itself.
  lw::testkit::TempFolder data;
  lw::app::RunOptions options;
  options.dataDir = data.path().string();
  options.seconds = 1;
  options.product = s;
  options.buildOrder = {lw::SceneDef{
      "Promo", [] {
        return std::vector<lw::SceneStep>{[] {
          // The banner's canvas draws over the rating panel's, so both can be pressed.
          auto canvas = [](const char* name, int order) {
            return lw::ui_build::MakeCanvas(name, nullptr, {1280, 720}, 0.5f, order)->transform();
          };
          lw::Transform* panels = canvas("Panels", 0);
          lw::Transform* banners = canvas("Banners", 1);
          promotion::BuildPromotionBanner(banners, {0.5f, 0.5f}, {0, -300}, {300, 100});
          // Made active at once, because the script presses its buttons without any step that
          // opens the panel.
          promotion::BuildRatingPanel(panels)->SetActive(true);
        }};
      }}};
  // The first wait lets the scene get built before anything is pressed. The banner is pressed
  // after 0.1 s, early in its rotation, and it has only one game to offer. Both waits fit well
  // within the one-second run.
  options.scriptText = "wait 0.1\npress PromoBanner\npress Star_2\npress SendFeedback\nwait 0.1\n";
  const lw::app::RunResult r = lw::app::RunHeadless(options);
  // Prints the run's own error text on failure and stops before the summary is read.
  ASSERT_EQ(r.exitCode, lw::app::kExitOk) << r.error;
  // The links stand in the order of the presses, with spaces in the mail's subject and body
  // written as %20. Exactly two are expected, so pressing the star adds none of its own.
  EXPECT_EQ(r.summary["links"],
            (nlohmann::ordered_json{"https://store.example/banner0",
                                    "mailto:ride@leanway.example?subject=Leanway%20Feed%20Back"
                                    "&body=Write%20Your%20FeedBack%20HERE"}));
}

}  // namespace
