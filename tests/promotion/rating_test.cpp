// The rating panel: shown at every third non-VR ride end until the game is rated, the
// stars choose between the store page and a feedback e-mail, and the version label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/product_config.h"
#include "platform/core/game_object.h"
#include "platform/services/analytics.h"
#include "platform/services/os.h"
#include "platform/ui/ui_elements.h"
#include "promotion/rate_us_manager.h"
#include "promotion/rating_panel.h"
#include "promotion/talvek_application_version.h"
#include "ride/game_play_manager.h"
#include "testkit/test_world.h"

namespace {

// Ends rides in a small one-scene world and checks what the player then sees, which links open and
// what is stored. Loading "Level1" runs Build, which makes a new run manager, result dialog and
// rating panel and points the fixture's raw pointers at them, so a pointer taken before a load is
// stale after it. The count of ride ends and the stored "RateUsDone" mark carry over between loads
// of one world, and the tests rely on that when they play several rides in a row.
class RatingTest : public ::testing::Test {
 protected:
  // The scene is registered here but built later: Build runs inside world.Load, when the product
  // settings are already in place for the panel to use.
  RatingTest() {
    settings.app.identifier = "com.leanway.test";
    settings.app.version = "1.2.3";
    settings.links.storePageUrlPrefix = "https://store.example/details?id=";
    settings.links.feedbackEmailAddress = "ride@leanway.example";
    settings.links.feedbackSubject = "Leanway Feed Back";
    ProductConfig::Set(settings);
    world.engine().SetBuildOrder({lw::SceneDef{
        "Level1", [this] { return std::vector<lw::SceneStep>{[this] { Build(); }}; }}});
  }

  void Build() {
    manager = lw::NewGameObject("GamePlayManager")->AddComponent<GamePlayManager>();
    endDialog = lw::NewGameObject("EndDialog");
    // The result dialog starts hidden, so finding it active later proves that the ride end or the
    // closed rating opened it.
    endDialog->SetActive(false);
    manager->endDialog = endDialog;
    rating = promotion::BuildRatingPanel(nullptr);
    manager->RateUsDialouge = rating;
  }

  // One ride that ends with no coins; true if the rating panel came up.
  bool RideEnds() {
    // EXPECT rather than ASSERT, because the fatal macros return without a value and cannot be
    // used in a function that returns bool.
    EXPECT_TRUE(world.Load("Level1"));
    world.Step(2);
    // This flag is class-wide, so a value left by an earlier ride in the same world would carry
    // into this one; it is cleared before the ride ends.
    GamePlayManager::levelFailAd = false;
    manager->EndGame();
    world.Step();
    return rating->activeInHierarchy();
  }
  // Inactive buttons too (Find sees active objects only).
  lw::Button* ButtonNamed(const std::string& name) {
    for (lw::Button* b : rating->GetComponentsInChildren<lw::Button>(true)) {
      if (b->gameObject()->name == name) return b;
    }
    return nullptr;
  }
  bool Press(const std::string& name) {
    lw::Button* b = ButtonNamed(name);
    // A missing button gives false instead of a null dereference, so ASSERT_TRUE(Press(...)) also
    // catches a misspelled name.
    return b && b->Press();
  }
  // False means hidden or absent alike; use ButtonNamed when a test must know that the button
  // exists.
  bool Visible(const std::string& name) { return lw::GameObject::Find(name) != nullptr; }
  // Needs a loaded scene, since rating is null until the first Build.
  RateUsManager& panel() { return *rating->GetComponent<RateUsManager>(); }

  ProductSettings settings;
  lw::testkit::TestWorld world;
  GamePlayManager* manager = nullptr;
  lw::GameObject* endDialog = nullptr;
  lw::GameObject* rating = nullptr;
};

TEST_F(RatingTest, EveryThirdRideEndAsksUntilTheGameIsRated) {
  std::vector<bool> asked;
  for (int ride = 1; ride <= 6; ++ride) {
    asked.push_back(RideEnds());
    if (asked.back()) {
      EXPECT_FALSE(endDialog->activeInHierarchy()) << "the rating comes before the result";
      ASSERT_TRUE(Press("RateClose"));
      world.Step();
      EXPECT_FALSE(rating->activeInHierarchy());
      EXPECT_TRUE(endDialog->activeInHierarchy()) << "closing shows the result";
      // Closing is not an answer: nothing is stored, so the counting goes on and ride 6 asks
      // again.
      EXPECT_FALSE(lw::PlayerPrefs::HasKey("RateUsDone"));
    }
  }
  EXPECT_EQ(asked, (std::vector<bool>{false, false, true, false, false, true}));

  // Rides 7 and 8 pass quietly and ride 9 is the next third one.
  RideEnds();
  RideEnds();
  ASSERT_TRUE(RideEnds());
  // A star has to be chosen first, because the store button stays hidden until then.
  ASSERT_TRUE(Press("Star_5"));
  ASSERT_TRUE(Press("RateNow"));
  world.Step();
  EXPECT_EQ(lw::PlayerPrefs::GetInt("RateUsDone"), 1);
  EXPECT_TRUE(endDialog->activeInHierarchy());
  EXPECT_EQ(lw::OS::openedLinks(),
            (std::vector<std::string>{"https://store.example/details?id=com.leanway.test"}));
  // Rides 10 to 15 include two that would have asked, 12 and 15, so a mark that merely delayed the
  // question would be noticed.
  for (int ride = 0; ride < 6; ++ride) EXPECT_FALSE(RideEnds()) << "never again once rated";
}

TEST_F(RatingTest, TheStarsChooseBetweenStoreAndFeedback) {
  ASSERT_TRUE(world.Load("Level1"));
  // The panel is opened directly, so the choice of stars is tested without counting rides.
  rating->SetActive(true);
  world.Step();
  EXPECT_FALSE(Visible("RateNow"));
  EXPECT_FALSE(Visible("SendFeedback"));
  struct Case {
    float value;
    bool high;
  };
  // The limit is 0.8 and belongs to the high side, with 0.79 just below it. High and low alternate
  // on the same panel, so each case also has to undo the buttons and text of the one before.
  for (const Case& c :
       {Case{0.8f, true}, Case{0.79f, false}, Case{1.0f, true}, Case{0.2f, false}}) {
    SCOPED_TRACE(c.value);
    panel().starBtnClick(c.value);
    EXPECT_EQ(Visible("RateNow"), c.high);
    // ButtonNamed is needed here because the button that was not chosen is hidden, and Find would
    // return null for it.
    EXPECT_EQ(ButtonNamed("RateNow")->interactable, c.high);
    EXPECT_EQ(Visible("SendFeedback"), !c.high);
    EXPECT_EQ(ButtonNamed("SendFeedback")->interactable, !c.high);
    EXPECT_FLOAT_EQ(panel().starFillingValue->fillAmount(), c.value);
    EXPECT_EQ(panel().statusText->text,
              c.high ? "Thanks for liking our game click on rate us button for feedback on store"
                     : "Thanks for your feedback");
  }
  // The scene's star buttons pass 0.2 … 1.0.
  for (int i = 1; i <= 5; ++i) {
    ASSERT_TRUE(Press("Star_" + std::to_string(i)));
    // Star_3, for example, must fill 0.6 of the row; the comparison allows for float rounding in
    // 0.2f * i.
    EXPECT_FLOAT_EQ(panel().starFillingValue->fillAmount(), 0.2f * i);
  }
}

TEST_F(RatingTest, FeedbackGoesByMailWithSpacesAsPercent20AndMarksTheGameRated) {
  RideEnds();
  RideEnds();
  ASSERT_TRUE(RideEnds());
  // Two stars give 0.4, below the 0.8 limit, so the feedback button is the one that appears.
  ASSERT_TRUE(Press("Star_2"));
  ASSERT_TRUE(Press("SendFeedback"));
  ASSERT_EQ(lw::OS::openedLinks().size(), 1u);
  const std::string link = lw::OS::openedLinks()[0];
  // The address keeps its @ sign; the escaping applies to the subject and body values.
  EXPECT_EQ(link,
            "mailto:ride@leanway.example?subject=Leanway%20Feed%20Back"
            "&body=Write%20Your%20FeedBack%20HERE");
  // Form encoding writes a space as a plus sign, which a mailto link does not turn back into a
  // space.
  EXPECT_EQ(link.find('+'), std::string::npos);
  EXPECT_EQ(lw::PlayerPrefs::GetInt("RateUsDone"), 1);
  EXPECT_FALSE(rating->activeInHierarchy());
}

TEST(RateUsManagerEscape, SpacesBecomePercent20AndReservedCharactersAreEscaped) {
  // An unescaped & or = or ? inside a value could be read as part of the link's own structure.
  // Hyphen, underscore and dot stay as they are, and empty text stays empty.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Leanway Feed Back", "Leanway%20Feed%20Back"}, {"a+b", "a%2Bb"}, {"x&y=z?", "x%26y%3Dz%3F"},
      {"plain-text_1.0", "plain-text_1.0"},           {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(RateUsManager::MyEscapeURL(in), out) << in;
}

// The panel opens pulsing from empty and pale, not looking rated already; a tap turns
// the chosen stars gold, and the next time the panel opens it invites a tap again.
TEST_F(RatingTest, TheStarsOpenPaleAndEmptyAndTurnGoldWhenOneIsChosen) {
  for (int ride = 1; ride <= 3; ++ride) RideEnds();
  ASSERT_TRUE(rating->activeInHierarchy());
  lw::Image* stars = panel().starFillingValue.get();
  ASSERT_NE(stars, nullptr);
  // One frame has passed since the ride ended, so the pulse has had no time to fill the stars far.
  EXPECT_LT(stars->fillAmount(), 0.1f) << "the pulse starts empty";
  EXPECT_EQ(stars->color, RateUsManager::kIdleStars);
  EXPECT_LT(stars->color.w, 1.0f);
  // Half a second into the pulse just the colour is checked, since the fill is moving.
  world.StepSeconds(0.5);
  EXPECT_EQ(stars->color, RateUsManager::kIdleStars) << "pale while it pulses";
  ASSERT_TRUE(Press("Star_4"));
  EXPECT_EQ(stars->color, RateUsManager::kChosenStars);
  // The fill must stand at the chosen 0.8, not at wherever the pulse had got to.
  EXPECT_FLOAT_EQ(stars->fillAmount(), 0.8f);
  ASSERT_TRUE(Press("RateClose"));
  world.Step();
  for (int ride = 4; ride <= 6; ++ride) RideEnds();
  ASSERT_TRUE(rating->activeInHierarchy());
  stars = panel().starFillingValue.get();  // each ride builds its own panel
  EXPECT_EQ(stars->color, RateUsManager::kIdleStars);
  EXPECT_LT(stars->fillAmount(), 0.1f);
}

TEST_F(RatingTest, TheVersionLabelReadsTheApplicationVersion) {
  ASSERT_TRUE(world.Load("Level1"));
  TalvekApplicationVersion* label =
      promotion::BuildVersionLabel(nullptr, {0, 0}, {80, 20}, {160, 30});
  // The label gets a frame to write its text, which is "V " followed by the version from the
  // settings.
  world.Step();
  EXPECT_EQ(label->versionNumber->text, "V 1.2.3");
}

}  // namespace
