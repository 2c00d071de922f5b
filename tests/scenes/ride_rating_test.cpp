// The ride scene's rating prompt: the third run end of a program run asks for a rating
// instead of showing the result, and the result (with its payment) follows when the
// panel closes; rating once stops the prompts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/autopilot.h"
#include "framework/pref_keys.h"
#include "platform/core/game_object.h"
#include "platform/input/key_code.h"
#include "platform/services/analytics.h"
#include "platform/store/store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_system.h"
#include "ride/bike_controller.h"
#include "ride/collision_controller.h"
#include "ride/game_play_manager.h"
#include "ride_scene_fixture.h"

namespace {

using ridetest::RideScene;

lw::Button* ButtonNamed(lw::GameObject* root, const std::string& name) {
  for (lw::Button* b : root->GetComponentsInChildren<lw::Button>(true)) {
    if (b->gameObject()->name == name) return b;
  }
  return nullptr;
}

TEST(RideRating, TheThirdRunEndAsksAndTheResultFollowsWhenThePanelCloses) {
  struct Case {
    const char* button;  // how the panel is left
    int rateUsDone;      // stored afterwards
  };
  for (const Case& c : {Case{"RateClose", 0}, Case{"RateNow", 1}}) {
    SCOPED_TRACE(c.button);
    RideScene ride("Level1", false);
    ASSERT_TRUE(ride.loaded());
    GamePlayManager::isRateusShow = 2;  // two run ends earlier in this program run
    ride.world().Step(5);
    auto* m = lw::FindObjectOfType<GamePlayManager>();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->RateUsDialouge) << "the scene hands its rating panel to the run manager";
    GamePlayManager::CurrentScore = 40;
    const int wallet = lw::PlayerPrefs::GetInt(PrefKeys::TotalCurrency, 0);
    m->EndGame();
    ride.world().Step();
    EXPECT_TRUE(m->RateUsDialouge->activeSelf());
    EXPECT_FALSE(m->DoubleCoin->activeSelf()) << "the result waits for the rating";

    if (std::string(c.button) == "RateNow") {
      lw::Button* star = ButtonNamed(m->RateUsDialouge.get(), "Star_5");
      ASSERT_NE(star, nullptr);
      star->onClick.Invoke();
      ride.world().Step();
    }
    lw::Button* leave = ButtonNamed(m->RateUsDialouge.get(), c.button);
    ASSERT_NE(leave, nullptr);
    leave->onClick.Invoke();
    ride.world().Step(2);
    EXPECT_FALSE(m->RateUsDialouge->activeSelf());
    EXPECT_TRUE(m->DoubleCoin->activeSelf()) << "the result (the double-coin offer) shows";
    EXPECT_EQ(lw::PlayerPrefs::GetInt(PrefKeys::TotalCurrency, 0), wallet + 40);
    EXPECT_EQ(lw::PlayerPrefs::GetInt(PrefKeys::RateUsDone, 0), c.rateUsDone);
  }
}

lw::UiRect ScreenRect(lw::GameObject* go) {
  return go->GetComponent<lw::RectTransform>()->screenRect();
}

TEST(RideRating, LaterStandsInTheMiddleAloneAndBesideTheActionAStarShows) {
  struct Case {
    const char* star;   // tapped first; none: the panel as it opens
    const char* shown;  // the action shown beside LATER
  };
  for (const Case& c :
       {Case{nullptr, nullptr}, Case{"Star_5", "RateNow"}, Case{"Star_2", "SendFeedback"}}) {
    SCOPED_TRACE(c.star ? c.star : "no star");
    lw::UiSystem ui;  // lays the panel out
    RideScene ride("Level1", false);
    ASSERT_TRUE(ride.loaded());
    GamePlayManager::isRateusShow = 2;
    ride.world().Step(5);
    auto* m = lw::FindObjectOfType<GamePlayManager>();
    ASSERT_NE(m, nullptr);
    m->EndGame();
    ride.world().Step();
    lw::GameObject* panel = m->RateUsDialouge.get();
    ASSERT_TRUE(panel && panel->activeInHierarchy());
    if (c.star) ButtonNamed(panel, c.star)->onClick.Invoke();
    ride.world().Step(2);
    ui.Layout();
    lw::Button* later = ButtonNamed(panel, "RateClose");
    lw::GameObject* box = later->transform()->parent()->gameObject();  // the dialog's box
    const lw::UiRect l = ScreenRect(later->gameObject()), b = ScreenRect(box);
    if (!c.shown) {
      EXPECT_NEAR(l.center().x, b.center().x, 1) << "LATER alone stands in the middle";
      continue;
    }
    lw::Button* action = ButtonNamed(panel, c.shown);
    ASSERT_TRUE(action && action->gameObject()->activeInHierarchy());
    const lw::UiRect a = ScreenRect(action->gameObject());
    EXPECT_LE(a.max.x, l.min.x) << c.shown << " stands left of LATER, apart";
    EXPECT_NEAR((a.min.x + l.max.x) / 2, b.center().x, 20) << "the pair is centred";
  }
}

TEST(RideRating, TheAutopilotTakesLaterOnTheRatingPromptAndRidesOn) {
  // Three whole runs in one program run, each ended by crashes (the crash key), with the
  // autopilot riding and leaving the result panels as a player would; the third run end
  // asks for a rating, and the bot must close it and ride on instead of stopping there.
  RideScene ride("Level1", false);
  ASSERT_TRUE(ride.loaded());
  lw::testkit::TestWorld& world = ride.world();
  const auto runEnds = [] {
    const auto names = lw::Analytics::recordedNames();
    return std::count(names.begin(), names.end(), "GamePlayEnd-NonVR");
  };
  const auto down = [] {
    const CollisionController* c = CollisionController::Static.get();
    return !c || c->isDown();
  };
  bool asked = false;
  int upFrames = 0;
  for (int frame = 0; frame < 90 * 60 && runEnds() < 3; ++frame) {
    const bool crash = !down() && ++upFrames > 30;
    if (crash) upFrames = 0;
    world.input().SetKey(lw::KeyCode::F, crash);
    world.Step();
    if (GamePlayManager* m = GamePlayManager::Static.get(); m && m->RateUsDialouge) {
      asked = asked || m->RateUsDialouge->activeSelf();
    }
  }
  world.input().SetKey(lw::KeyCode::F, false);
  ASSERT_EQ(runEnds(), 3);
  world.StepSeconds(3);
  GamePlayManager* m = GamePlayManager::Static.get();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(asked || m->RateUsDialouge->activeSelf()) << "the third run end asks for a rating";
  world.StepSeconds(12);  // LATER, the result, retry, and a fourth run under way
  m = GamePlayManager::Static.get();
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE(m->RateUsDialouge->activeSelf());
  BikeController* bike = BikeController::Static.get();
  ASSERT_NE(bike, nullptr);
  EXPECT_GT(bike->distanceTravelled, 300) << "the fourth run rides";
  EXPECT_GT(bike->currentSpeed, 50);
}

}  // namespace
