// A ride's result as the player sees it: the wallet line under the result (a coin and the
// new balance) stands centred on its box whatever the balance's length, as the rest of
// the box is.
#include <gtest/gtest.h>

#include <string>

#include "framework/pref_keys.h"
#include "platform/core/game_object.h"
#include "platform/store/store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_metrics.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_system.h"
#include "ride/game_play_manager.h"
#include "ride_scene_fixture.h"

namespace {

lw::GameObject* Named(lw::GameObject* root, const std::string& name) {
  for (lw::RectTransform* r : root->GetComponentsInChildren<lw::RectTransform>(true)) {
    if (r->gameObject()->name == name) return r->gameObject();
  }
  return nullptr;
}

TEST(RideResultLayout, TheWalletLineStandsCentredOnTheResultBox) {
  if (!lw::TextMetrics::available()) GTEST_SKIP() << "no DejaVu fonts to measure with";
  for (const int wallet : {0, 7, 123456}) {
    SCOPED_TRACE(wallet);
    lw::UiSystem ui;
    ridetest::RideScene ride("Level1", false);
    ASSERT_TRUE(ride.loaded());
    ride.world().Step(5);
    auto* m = lw::FindObjectOfType<GamePlayManager>();
    ASSERT_NE(m, nullptr);
    lw::PlayerPrefs::SetInt(PrefKeys::TotalCurrency, wallet);
    GamePlayManager::CurrentScore = 0;  // nothing earned: the fail panel
    m->EndGame();
    ride.world().Step(2);
    ui.Layout();
    ASSERT_TRUE(m->score1Text);
    lw::Text* total = m->score1Text.get();
    ASSERT_TRUE(total->gameObject()->activeInHierarchy());
    EXPECT_EQ(total->text, std::to_string(wallet));
    lw::GameObject* box = total->transform()->parent()->gameObject();
    lw::GameObject* coin = Named(box, "WalletCoin");
    ASSERT_NE(coin, nullptr);
    const lw::UiRect b = lw::RectTransform::Of(box)->screenRect();
    const lw::UiRect c = lw::RectTransform::Of(coin)->screenRect();
    const lw::UiRect t = lw::RectTransform::Of(total->gameObject())->screenRect();
    const float number =
        lw::TextMetrics::Measure(total->text,
                                 {.px = total->fontSize, .wrap = false, .display = true}, 1e4f)
            .x;
    // The pair: the coin's left edge to the number's right end (it is set from the left).
    EXPECT_NEAR((c.min.x + t.min.x + number) / 2, b.center().x, 3) << "the pair is centred";
    EXPECT_LE(c.max.x, t.min.x) << "the coin stands left of the number";
  }
}

}  // namespace
