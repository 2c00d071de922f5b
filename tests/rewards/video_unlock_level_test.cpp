// The location-unlock panel: its labels, its two buttons and the unlock of the next key.
#include "rewards/video_unlock_level.h"

#include <gtest/gtest.h>

#include "framework/kite_button.h"
#include "framework/kite_events.h"
#include "testkit/test_world.h"

namespace {

// Builds the unlock panel in a "Menu" scene and drives it by showing and hiding it, by calling
// OnVideoWatched directly and by broadcasting button names. Showing the panel fills its labels,
// and a watched video unlocks the key stored under "nextLevel" and moves that entry on. The object
// pointers are set by Build, so they are null until a test loads the scene.
class VideoUnlockLevelTest : public ::testing::Test {
 protected:
  VideoUnlockLevelTest() {
    world.engine().SetBuildOrder(
        {lw::SceneDef{"Menu", [this] { return std::vector<lw::SceneStep>{[this] { Build(); }}; }}});
  }
  void Build() {
    levels = lw::NewGameObject("LevelSelection");
    levels->SetActive(false);
    lw::GameObject* go = lw::NewGameObject("VideoUnlock");
    // Inactive while it is put together, so the labels are linked before a test first shows the
    // panel.
    go->SetActive(false);
    info = lw::NewGameObject("Info", go->transform())->AddComponent<lw::Text>();
    // The ##### marks where the key goes; the text must contain it for the location to appear.
    info->text = "Watch a video to unlock #####";
    button = lw::NewGameObject("Button", go->transform())->AddComponent<lw::Text>();
    panel = go->AddComponent<videoUnlockLevel>();
    panel->infoText = info;
    panel->buttonText = button;
    panel->LevelSelMenu = levels;
  }

  lw::testkit::TestWorld world;
  lw::GameObject* levels = nullptr;
  videoUnlockLevel* panel = nullptr;
  lw::Text* info = nullptr;
  lw::Text* button = nullptr;
};

TEST_F(VideoUnlockLevelTest, LabelsNameTheNextLocationAndNothingAnswersTheVideoQuestion) {
  ASSERT_TRUE(world.Load("Menu"));
  panel->gameObject()->SetActive(true);
  EXPECT_EQ(info->text, "Watch a video to unlock Level_2");
  EXPECT_EQ(button->text, "Not Available NOW");
  panel->gameObject()->SetActive(false);
  // Hiding restores the placeholder, so the next showing can fill in a different key.
  EXPECT_EQ(info->text, "Watch a video to unlock #####");
}

TEST_F(VideoUnlockLevelTest, AWatchedVideoUnlocksTheKeyAndMovesOn) {
  ASSERT_TRUE(world.Load("Menu"));
  panel->gameObject()->SetActive(true);
  panel->OnVideoWatched();
  // The unlock applies to the key that was next, Level_2, before the entry advances to Level_3.
  EXPECT_EQ(world.store().GetInt("Level_2"), 3);
  EXPECT_EQ(world.store().GetString("nextLevel"), "Level_3");
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  EXPECT_TRUE(levels->activeSelf());

  // A key without a number is still unlocked, but no successor can be worked out, so the entry
  // stays.
  world.store().SetString("nextLevel", "Bonus");
  panel->gameObject()->SetActive(true);
  panel->OnVideoWatched();
  EXPECT_EQ(world.store().GetInt("Bonus"), 3);
  EXPECT_EQ(world.store().GetString("nextLevel"), "Bonus") << "no number to move on from";
  EXPECT_TRUE(world.log().Contains("has no location number", lw::LogLevel::Warning));
}

TEST_F(VideoUnlockLevelTest, ItsButtonsReachItThroughTheBroadcast) {
  ASSERT_TRUE(world.Load("Menu"));
  panel->gameObject()->SetActive(true);
  int asked = 0;
  // Its address serves as the subscriber's identity; its value is not used.
  int receiver = 0;
  KiteEvents::Subscribe(KiteEvents::showVideo, &receiver, "count",
                        [&](const KiteSender&, const KiteEventArgs*) { ++asked; });
  KiteEvents::Raise(KiteButton::buttonDown, "Btn_watchVideo");
  EXPECT_EQ(asked, 1);
  KiteEvents::Raise(KiteButton::buttonDown, "Btn_backToLevelSelection");
  EXPECT_TRUE(levels->activeSelf());
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  // The handler holds a reference to the local `asked`, so it must be removed before this test
  // returns.
  KiteEvents::Unsubscribe(KiteEvents::showVideo, &receiver, "count");
}

}  // namespace
