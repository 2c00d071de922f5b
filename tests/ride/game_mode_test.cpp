// The game-mode options: the difficulty choice loads the stored level, and the
// realistic-control toggle is shown from and stored into the saved state.
#include "ride/game_mode.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_elements.h"
#include "ride/game_play_manager_fixture.h"
#include "testkit/test_world.h"

namespace {

// Checks how the mode panel turns stored values and choices into a scene load or a saved setting.
// Make builds a new panel by hand in the otherwise empty "Menu" scene, so a test writes the values
// the panel should start from before calling it. LoadedAfterFrames then runs the frames a load
// needs and names the scene that is active at the end.
class GameModeTest : public RideSceneTest {
 protected:
  void Make(bool withToggle = true) {
    Load("Menu");
    toggle = nullptr;
    lw::GameObject* panel = lw::NewGameObject("ModePanel");
    loadingGo = lw::NewGameObject("Loading", panel->transform());
    loadingGo->SetActive(false);
    if (withToggle) {
      toggle = lw::NewGameObject("Realistic", panel->transform())->AddComponent<lw::Toggle>();
    }
    mode = panel->AddComponent<GameMode>();
    mode->loading = loadingGo;
    mode->levelNames = {"Level1", "Level2"};
    mode->realisticControl = toggle;
    // The fields are filled in by now, so the component's first frame already sees the toggle and
    // the level names.
    Frames(1);
  }
  // Waits first for a load to be requested or "Menu" to be left, then for the pending change to
  // finish. Each wait is capped at 10 frames, so a load that never comes returns "Menu" instead of
  // hanging the test.
  std::string LoadedAfterFrames() {
    for (int i = 0; i < 10 && !engine().sceneChangePending() &&
                    lw::SceneManager::GetActiveScene().name() == "Menu";
         ++i) {
      Frames(1);
    }
    for (int i = 0; i < 10 && engine().sceneChangePending(); ++i) Frames(1);
    return lw::SceneManager::GetActiveScene().name();
  }

  GameMode* mode = nullptr;
  lw::Toggle* toggle = nullptr;
  lw::GameObject* loadingGo = nullptr;
};

TEST_F(GameModeTest, DifficultyIsStoredAndTheStoredLevelLoads) {
  struct Case {
    std::optional<int> levelId;
    const char* scene;
  };
  // LevelID is an index into levelNames: 1 gives "Level2". A missing value, 5 and -2 have no entry
  // there and fall back to the first name.
  const std::vector<Case> cases = {
      {std::nullopt, "Level1"}, {1, "Level2"}, {0, "Level1"}, {5, "Level1"}, {-2, "Level1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levelId ? "LevelID " + std::to_string(*c.levelId) : "no LevelID");
    lw::PlayerPrefs::DeleteAll();
    if (c.levelId) lw::PlayerPrefs::SetInt("LevelID", *c.levelId);
    Make();
    mode->SelectDifficulty(2);
    EXPECT_EQ(lw::PlayerPrefs::GetInt("Difficulty", -1), 2);
    EXPECT_TRUE(loadingGo->activeSelf());
    EXPECT_EQ(LoadedAfterFrames(), c.scene);
  }
}

TEST_F(GameModeTest, AStoredLevelOutOfRangeIsLoggedOnce) {
  lw::PlayerPrefs::SetInt("LevelID", 7);
  Make();
  // Capturing starts after Make and the lines are counted before any further frame, so the one
  // line belongs to SelectDifficulty itself.
  lw::testkit::LogCapture log;
  mode->SelectDifficulty(0);
  int lines = 0;
  for (const auto& [level, line] : log.lines()) {
    if (line.find("LevelID") != std::string::npos) ++lines;
  }
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(LoadedAfterFrames(), "Level1");
}

TEST_F(GameModeTest, WithoutLevelNamesNothingLoads) {
  Make();
  // The difficulty is still stored without names, but the loading panel must stay hidden because
  // no load follows.
  mode->levelNames.clear();
  mode->SelectDifficulty(1);
  EXPECT_EQ(lw::PlayerPrefs::GetInt("Difficulty", -1), 1);
  EXPECT_FALSE(loadingGo->activeSelf());
  Frames(5);
  EXPECT_EQ(lw::SceneManager::GetActiveScene().name(), "Menu");
}

TEST_F(GameModeTest, RealisticControlIsShownFromAndStoredAtTheEndOfTheFrame) {
  lw::PlayerPrefs::SetInt("RealisticControl", 3);
  Make();
  EXPECT_TRUE(toggle->isOn());

  toggle->SetIsOn(false);
  mode->SetRealisticControl();
  EXPECT_EQ(lw::PlayerPrefs::GetInt("RealisticControl", -1), 3);  // not before the frame ends
  Frames(1);
  EXPECT_EQ(lw::PlayerPrefs::GetInt("RealisticControl", -1), 0);

  toggle->SetIsOn(true);
  mode->SetRealisticControl();
  Frames(1);
  EXPECT_EQ(lw::PlayerPrefs::GetInt("RealisticControl", -1), 3);
}

TEST_F(GameModeTest, OtherStoredValuesShowTheToggleOffAndAMissingToggleKeepsTheValue) {
  // The toggle is on for 3, the same number it stores when on; 1 stands here for the other values.
  lw::PlayerPrefs::SetInt("RealisticControl", 1);
  Make();
  EXPECT_FALSE(toggle->isOn());

  lw::PlayerPrefs::SetInt("RealisticControl", 3);
  // With no toggle to read, storing must leave the 3 alone rather than write the 0 of a toggle
  // that is off.
  Make(false);
  mode->SetRealisticControl();
  Frames(1);
  EXPECT_EQ(lw::PlayerPrefs::GetInt("RealisticControl", -1), 3);
}

}  // namespace
