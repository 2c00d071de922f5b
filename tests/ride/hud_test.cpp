// The ride's screen: every button reaches its operation when pressed by name (as scripts
// do), the panels show what the run manager writes, the layout keeps the HUD on screen
// and its controls apart at several screen sizes, and no button name contains another.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "controls/input_system.h"
#include "controls/vehicle_audio.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/key_code.h"
#include "platform/render/scene_visuals.h"
#include "platform/ui/ui_system.h"
#include "platform/window/screen.h"
#include "ride/bike_controller.h"
#include "ride/game_play_manager.h"
#include "ride/game_play_manager_fixture.h"

namespace {

// Plays the ride through its screen instead of calling the run manager alone. The fixture adds a
// UI system to the engine, so that button presses, key navigation and layout work on the HUD built
// with each load. Press fails for a button that is hidden, and several tests rely on that to prove
// that a panel is closed. Results are read from the run manager, the HUD's objects or a path below
// its canvas.
class RideHudTest : public RideSceneTest {
 protected:
  void SetUp() override {
    RideSceneTest::SetUp();
    engine().AddSystem(&ui);
  }
  void TearDown() override {
    // The engine was given the address of a member of this fixture, so the system is taken out
    // before the fixture is destroyed.
    engine().RemoveSystem(&ui);
    RideSceneTest::TearDown();
  }

  static bool Press(const std::string& name) { return lw::UiSystem::PressButton(name); }
  // Finds hidden objects too, and gives null for an unknown path, so callers can name the path
  // that failed.
  lw::GameObject* Child(const std::string& path) {
    lw::Transform* t = hud.canvas->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
  }
  static std::string Text(const lw::Ref<lw::Text>& t) { return t ? t->text : "<none>"; }
  static lw::UiRect Rect(lw::GameObject* go) { return lw::RectTransform::Of(go)->screenRect(); }

  lw::UiSystem ui;
};

TEST_F(RideHudTest, ButtonNamesAreThereAndNoneContainsAnother) {
  StartRun();
  std::set<std::string> names;
  // The argument includes inactive objects; without it the buttons of closed panels would go
  // unchecked.
  for (auto* b : hud.root->GetComponentsInChildren<lw::Button>(true)) {
    names.insert(b->gameObject()->name);
  }
  for (const char* required :
       {"PauseButton", "ResumeButton", "RetryButton", "MenuButton", "ReviveWatch", "ReviveDecline",
        "DoubleWatch", "DoubleCancel", "TiltIcon", "ArrowIcon", "SteeringIcon", "GasSide",
        "BrakeSide", "GasRight", "BrakeRight", "SteerLeft", "SteerRight", "HornButton",
        "WheelieButton"}) {
    // The names form a set, so the count is 0 or 1 and tells only whether the name exists, not how
    // many buttons share it.
    EXPECT_EQ(names.count(required), 1u) << required;
  }
  // Containment goes one way only, so each pair is tried in both orders; a button "Gas", for
  // example, would be found inside "GasSide".
  for (const std::string& a : names) {
    for (const std::string& b : names) {
      if (a != b) {
        EXPECT_EQ(a.find(b), std::string::npos) << a << " contains " << b;
      }
    }
  }
}

TEST_F(RideHudTest, PauseResumeAndTheBackKey) {
  StartRun();
  EXPECT_FALSE(Press("ResumeButton")) << "the pause panel is hidden while riding";
  ASSERT_TRUE(Press("PauseButton"));
  EXPECT_TRUE(GamePlayManager::isPaused);
  EXPECT_TRUE(Shown(manager().pauseMenu));
  ASSERT_TRUE(Press("ResumeButton"));
  EXPECT_FALSE(GamePlayManager::isPaused);
  EXPECT_FALSE(Shown(manager().pauseMenu));

  input().SetKey(lw::KeyCode::Escape, true);
  Frames(1);
  // The release gets its own frame and must not undo the pause that the press made.
  input().SetKey(lw::KeyCode::Escape, false);
  Frames(1);
  EXPECT_TRUE(GamePlayManager::isPaused);
  EXPECT_TRUE(Shown(manager().pauseMenu));
  ASSERT_TRUE(Press("ResumeButton"));
  EXPECT_FALSE(GamePlayManager::isPaused);
}

TEST_F(RideHudTest, ArrowKeysRideWhileRidingAndNavigateThePausePanel) {
  StartRun();
  auto key = [&](lw::KeyCode k) {
    input().SetKey(k, true);
    Frames(1);
    input().SetKey(k, false);
    Frames(1);
  };
  lw::EventSystem& events = ui.eventSystem();
  key(lw::KeyCode::UpArrow);
  key(lw::KeyCode::LeftArrow);
  EXPECT_EQ(events.currentSelectedGameObject(), nullptr) << "riding keys select no button";
  ASSERT_TRUE(Press("PauseButton"));
  // With nothing selected yet, the first arrow key picks the resume button, and Return then
  // presses it.
  key(lw::KeyCode::DownArrow);
  ASSERT_NE(events.currentSelectedGameObject(), nullptr);
  EXPECT_EQ(events.currentSelectedGameObject()->name, "ResumeButton");
  key(lw::KeyCode::Return);
  EXPECT_FALSE(GamePlayManager::isPaused);
}

TEST_F(RideHudTest, ControlChoiceIconsStoreTheChoiceAndTakeEffectOnResume) {
  StartRun();
  struct Case {
    const char* button;
    int type;
    bool buttons, wheel, side;  // control sets shown after resuming
  };
  // Tilt comes last, when two other choices have already changed the controls, so its side pedals
  // really have to come back.
  const std::vector<Case> cases = {
      {"ArrowIcon", 1, true, false, false},
      {"SteeringIcon", 2, false, true, false},
      {"TiltIcon", 0, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(Press("PauseButton"));
    ASSERT_TRUE(Press(c.button));
    EXPECT_EQ(lw::PlayerPrefs::GetInt("ControllerType", -1), c.type);
    const lw::Ref<lw::Image> icons[] = {manager().TiltImg, manager().ArrowImg,
                                        manager().SteeringImg};
    // The icons are listed in the order of the stored types, 0 tilt, 1 arrows and 2 wheel, so the
    // index can be compared with the type.
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(icons[i]->sprite, i == c.type ? manager().Control_On : manager().Control_Off);
    }
    // The choice is stored at the press, but the controls on screen change when the resume reloads
    // the input settings.
    ASSERT_TRUE(Press("ResumeButton"));
    EXPECT_EQ(Shown(hud.input->steerButtons), c.buttons);
    EXPECT_EQ(Shown(hud.input->steeringWheel), c.wheel);
    EXPECT_EQ(Shown(hud.input->throttleSide), c.side);
    // The right-hand pedals go with the arrows and the wheel, and give way to the side pedals for
    // tilt.
    EXPECT_EQ(Shown(hud.input->throttleRight), !c.side);
  }
}

TEST_F(RideHudTest, KeysToggleSwapsTheOnScreenControlsForKeys) {
  StartRun();
  ASSERT_TRUE(Shown(hud.input->controlsParent));
  ASSERT_TRUE(Press("PauseButton"));
  ASSERT_TRUE(Press("KeysToggle"));
  // The flag flips with the press, while the controls follow only after a frame. This works during
  // the pause, so the change does not depend on game time.
  EXPECT_TRUE(hud.input->useKeyboard);
  Frames(1);  // applied at the end of the frame
  EXPECT_FALSE(Shown(hud.input->controlsParent));
  ASSERT_TRUE(Press("KeysToggle"));
  Frames(1);
  EXPECT_TRUE(Shown(hud.input->controlsParent));
}

TEST_F(RideHudTest, ZeroScoreResultAndRetry) {
  lw::PlayerPrefs::SetInt("TotalCurrency", 120);
  StartRun();
  manager().EndGame();
  EXPECT_TRUE(Shown(manager().endDialog));
  EXPECT_EQ(Text(manager().score2Text), "YOU EARNED : 0");
  // Nothing was earned, so the total is still the 120 stored before the ride.
  EXPECT_EQ(Text(manager().score1Text), "120");
  EXPECT_FALSE(Shown(manager().DoubleCoin));
  EXPECT_FALSE(Press("PauseButton")) << "the ride interface is hidden at the end";
  ASSERT_TRUE(Press("RetryButton"));
  // The reload takes one frame and runs the builder again, so manager() below is that of the new
  // ride.
  Frames(1);
  EXPECT_NE(&manager(), nullptr);
  EXPECT_FALSE(Shown(manager().endDialog)) << "the ride was reloaded";
}

TEST_F(RideHudTest, DoubleCoinOfferThenFinishPanelThenMenu) {
  // Without an ad service the watch button shows why no video came and completes the
  // offer as a cancel 3 seconds later; cancel completes it at once.
  for (const bool watch : {false, true}) {
    SCOPED_TRACE(watch ? "watch" : "cancel");
    NewProgram();
    // Written after NewProgram, which empties the store.
    lw::PlayerPrefs::SetInt("TotalCurrency", 100);
    // With a best score of 0, the run's 105 is a new record, which is why the finish panel must
    // show its top-score mark.
    lw::PlayerPrefs::SetInt("BestScore", 0);
    StartRun();
    manager().AddScore(5);
    manager().AddScore(100);
    manager().EndGame();
    ASSERT_TRUE(Shown(manager().DoubleCoin));
    EXPECT_EQ(Wallet(), 205) << "the run is paid when the result opens";
    auto label = [&](lw::GameObject* panel, const char* path) {
      return panel->transform()->Find(path)->gameObject()->GetComponent<lw::Text>()->text;
    };
    EXPECT_EQ(label(hud.doubleCoinDialog, "Box/SingleScore"), "105");
    // The offer names both amounts: the 105 earned and twice that.
    EXPECT_EQ(label(hud.doubleCoinDialog, "Box/DoubleScore"), "210");
    if (watch) {
      ASSERT_TRUE(Press("DoubleWatch"));
      // The network is up but no video is loaded: the no-video message, not the no-network one.
      EXPECT_TRUE(Shown(manager().RewardErrorDialouge));
      EXPECT_FALSE(Shown(manager().WifiErrorDialouge));
      // Closing the message does not complete the offer. The finish panel stays hidden until the 3
      // seconds are over, so 3.1 are stepped below.
      EXPECT_TRUE(Press("RewardErrorClose"));
      EXPECT_FALSE(hud.finishMenu->activeInHierarchy());
      Seconds(3.1);
    } else {
      ASSERT_TRUE(Press("DoubleCancel"));
    }
    EXPECT_FALSE(hud.doubleCoinDialog->activeInHierarchy());
    ASSERT_TRUE(hud.finishMenu->activeInHierarchy());
    EXPECT_EQ(label(hud.finishMenu, "Box/Earned"), "YOU EARNED :  210");
    EXPECT_EQ(label(hud.finishMenu, "Box/Total"), std::to_string(Wallet()));
    // The wallet held 205 when the offer opened; the further 105 behind the doubled amount brings
    // it to 310 on both paths.
    EXPECT_EQ(Wallet(), 310);
    EXPECT_TRUE(hud.finishMenu->transform()->Find("Box/TopScore")->gameObject()->activeSelf());
  }
  ASSERT_TRUE(Press("MenuButton"));
  for (int i = 0; i < 5 && lw::SceneManager::GetActiveScene().name() != "Menu"; ++i) Frames(1);
  EXPECT_EQ(lw::SceneManager::GetActiveScene().name(), "Menu");
}

TEST_F(RideHudTest, ReviveOfferRingWatchAndDecline) {
  StartRun();
  manager().ReviveOption();
  ASSERT_TRUE(Shown(manager().RevieDialouge));
  EXPECT_FLOAT_EQ(manager().LifeChance->fillAmount(), 1);
  Seconds(1);
  // A tick comes every 4 frames, so 64 frames make 16 ticks of 0.02 and leave about 0.68 of the
  // ring; the bounds allow a few ticks either way.
  EXPECT_LT(manager().LifeChance->fillAmount(), 0.75f);
  EXPECT_GT(manager().LifeChance->fillAmount(), 0.55f);
  ASSERT_TRUE(Press("ReviveWatch"));
  // No video is there to play, so the offer stays open after the press.
  EXPECT_TRUE(Shown(manager().RevieDialouge));
  ASSERT_TRUE(Press("ReviveDecline"));
  // Declining only hides the panel; the countdown goes on underneath and the run has not ended
  // yet.
  EXPECT_FALSE(Shown(manager().RevieDialouge));
  EXPECT_FALSE(Shown(manager().endDialog));
  // Together with the first second this makes 3.5 s, past the 3.25 s that the 52 ticks take.
  Seconds(2.5);  // the countdown ends the run by itself
  EXPECT_TRUE(GamePlayManager::IsRevive);
  EXPECT_TRUE(Shown(manager().endDialog));
}

TEST_F(RideHudTest, MessagePanelsClose) {
  StartRun();
  // Each entry points to the manager's own panel reference, and the panel is opened by hand
  // because only its close button is under test.
  for (const auto& [panel, close] : {std::pair{&manager().RewardErrorDialouge, "RewardErrorClose"},
                                     std::pair{&manager().WifiErrorDialouge, "WifiErrorClose"}}) {
    SCOPED_TRACE(close);
    (*panel)->SetActive(true);
    ASSERT_TRUE(Press(close));
    EXPECT_FALSE(Shown(*panel));
  }
}

TEST_F(RideHudTest, VrShowsOneDisplayPerEyeAndItsResult) {
  lw::PlayerPrefs::SetInt("VrMode", 1);
  StartRun();
  lw::Screen::SetSize(1280, 720);
  // The size was changed between two frames, so the layout is run by hand before the rects are
  // read.
  ui.Layout();
  ASSERT_TRUE(Shown(manager().vrGameControllerGO));
  EXPECT_FALSE(Press("PauseButton")) << "nothing to touch in the viewer";
  const lw::Ref<lw::Text> eyes[] = {manager().timeCountText1, manager().timeCountText2};
  for (int e = 0; e < 2; ++e) {
    ASSERT_TRUE(Shown(eyes[e]->gameObject()));
    const lw::UiRect r = Rect(eyes[e]->gameObject());
    // At a width of 1280 each eye has 640: the first display must lie within 0 to 640, the second
    // within 640 to 1280.
    EXPECT_GE(r.min.x, e * 640.0f);
    EXPECT_LE(r.max.x, (e + 1) * 640.0f);
  }
  Seconds(1);
  EXPECT_EQ(Text(manager().timeCountText1), "00:02");
  EXPECT_EQ(Text(manager().timeCountText2), "00:02");
  manager().EndGame();
  EXPECT_TRUE(Shown(manager().endDialog_VR));
}

TEST_F(RideHudTest, PauseSilencesTheEngineAndResumeRestoresIt) {
  lw::PlayerPrefs::SetFloat("FXVolume", 0.5f);
  VehicleAudio* sound = nullptr;
  // Build calls this during the load, so it must be set before StartRun, which also fills in the
  // sound pointer.
  extra = [&] {
    lw::GameObject* bike = lw::NewGameObject("Bike");
    bike->AddComponent<BikeController>();
    sound = bike->AddComponent<VehicleAudio>();
    sound->EngineSound = lw::MakeClip("Engine", 2);
  };
  StartRun();
  Frames(1);  // the run manager finds the bike
  ASSERT_TRUE(sound->engineSource);
  EXPECT_FLOAT_EQ(sound->engineSource->volume, 0.25f);
  ASSERT_TRUE(Press("PauseButton"));
  // This is the volume of the engine's own source; the pause sets it to 0 and the resume must
  // bring back the same 0.25.
  EXPECT_FLOAT_EQ(sound->engineSource->volume, 0);
  ASSERT_TRUE(Press("ResumeButton"));
  EXPECT_FLOAT_EQ(sound->engineSource->volume, 0.25f);
  EXPECT_TRUE(sound->engineSource->isPlaying());
}

// Pairs of rects that must not overlap (the display and the controls of one set).
bool Overlap(const lw::UiRect& a, const lw::UiRect& b) { return a.Overlaps(b); }

TEST_F(RideHudTest, LayoutKeepsEverythingOnScreenAtCommonSizes) {
  StartRun();
  const std::vector<glm::ivec2> screens = {
      {1280, 720}, {1920, 1080}, {2400, 1080}, {1024, 768}, {800, 480}};
  const std::vector<std::string> display = {
      "GameController/Display/ScoreBox", "GameController/Display/SpeedBox",
      "GameController/Display/DistanceBox", "GameController/TimeTrial",
      "GameController/PauseButton"};
  // One list for each way of steering: tilt with side pedals, arrow buttons, and the wheel. They
  // are never laid out together, so controls of different sets may share a place.
  const std::vector<std::vector<std::string>> sets = {
      {"ThrottleSide/BrakeSide", "ThrottleSide/GasSide"},
      {"ThrottleRight/GasRight", "ThrottleRight/BrakeRight", "SteerButtons/SteerLeft",
       "SteerButtons/SteerRight"},
      {"ThrottleRight/GasRight", "ThrottleRight/BrakeRight", "SteeringWheel/SteeringWheelKnob"},
  };
  const std::vector<std::string> dialogs = {"PauseMenu",         "EndDialog",  "ReviveDialog",
                                            "DoubleCoin/Dialog", "FinishMenu", "RewardErrorDialog",
                                            "WifiErrorDialog"};
  for (const glm::ivec2 size : screens) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    lw::Screen::SetSize(size.x, size.y);
    const lw::UiRect screen{{0, 0}, {static_cast<float>(size.x), static_cast<float>(size.y)}};
    auto onScreen = [&](const std::string& path) {
      lw::GameObject* go = Child(path);
      ASSERT_NE(go, nullptr) << path;
      const lw::UiRect r = Rect(go);
      // Both corners inside the screen mean that the whole rect is inside.
      EXPECT_TRUE(screen.Contains(r.min) && screen.Contains(r.max)) << path;
    };
    for (const auto& set : sets) {
      // All four groups are hidden first, so that nothing is left over from the previous set; the
      // loop below shows the parent group of each control in this one.
      for (const auto& parent : {"ThrottleSide", "ThrottleRight", "SteerButtons", "SteeringWheel"})
        Child("GameController/Controls/" + std::string(parent))->SetActive(false);
      std::vector<std::string> items = display;
      for (const auto& s : set) {
        Child("GameController/Controls/" + s)->transform()->parent()->gameObject()->SetActive(true);
        items.push_back("GameController/Controls/" + s);
      }
      items.push_back("GameController/Controls/HornButton");
      items.push_back("GameController/Controls/WheelieButton");
      ui.Layout();
      for (std::size_t i = 0; i < items.size(); ++i) {
        onScreen(items[i]);
        // Starting at i + 1 compares each pair once and no item with itself. The arrow set has 5 +
        // 4 + 2 = 11 items and so 55 pairs.
        for (std::size_t j = i + 1; j < items.size(); ++j) {
          EXPECT_FALSE(Overlap(Rect(Child(items[i])), Rect(Child(items[j]))))
              << items[i] << " overlaps " << items[j];
        }
      }
    }
    for (const std::string& d : dialogs) {
      lw::GameObject* go = Child(d);
      ASSERT_NE(go, nullptr) << d;
      // "DoubleCoin/Dialog" lies inside "DoubleCoin", which must be shown as well. For a path
      // without a slash the cut keeps the whole name, so both pointers are the same object.
      lw::GameObject* top = Child(d.substr(0, d.find('/')));
      top->SetActive(true);
      go->SetActive(true);
      ui.Layout();
      lw::GameObject* box = go->transform()->Find("Box")->gameObject();
      const lw::UiRect b = Rect(box);
      EXPECT_TRUE(screen.Contains(b.min) && screen.Contains(b.max)) << d;
      // Hidden buttons are left out here, so the panel has to be active and laid out before this
      // loop.
      for (auto* button : box->GetComponentsInChildren<lw::Button>()) {
        const lw::UiRect r = Rect(button->gameObject());
        EXPECT_TRUE(b.Contains(r.min) && b.Contains(r.max))
            << button->gameObject()->name << " outside " << d;
      }
      // Closed again so that the next panel is not laid out with this one still open.
      top->SetActive(false);
    }
  }
}

}  // namespace
