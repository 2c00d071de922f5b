// Settings: the dialog's music, sound and steering choices (tilt only in VR mode), the
// loader's music volume, and the settings menu's toggles, labels and developer codes.
#include <gtest/gtest.h>

#include <string>

#include "menu_fixture.h"
#include "menus/setting_dialog.h"
#include "menus/settings_loader.h"
#include "menus/settings_menu.h"
#include "platform/render/quality.h"
#include "platform/store/store.h"
#include "platform/ui/ui_elements.h"

namespace {

using lw::PlayerPrefs;
using menutest::EventRecorder;

class SettingDialogTest : public menutest::MenuWorld {
 protected:
  // The sprites carry readable names because the tests tell an icon's state by its sprite's name.
  // Stored values that should shape the dialog must be set before this is called.
  SettingDialog* MakeDialog() {
    SettingDialog* d = nullptr;
    Build([&] {
      lw::GameObject* go = lw::NewGameObject("SettingPanel");
      d = go->AddComponent<SettingDialog>();
      d->soundOnSprite = {"SoundOn"};
      d->soundOFfSprite = {"SoundOff"};
      d->musicOnSprite = {"MusicOn"};
      d->musicOffSprite = {"MusicOff"};
      d->Control_On = {"On"};
      d->Control_Off = {"Off"};
      // Walks over pointers to the dialog's image fields, so each field gets an Image of its own
      // and one icon can change without touching the others.
      for (auto* img : {&d->soundImg, &d->musicImg, &d->TiltImg, &d->ArrowImg, &d->SteeringImg}) {
        *img = lw::NewGameObject("Icon")->AddComponent<lw::Image>();
      }
      // Only the arrow and wheel options get buttons, as these are the two that VR mode locks.
      // Tilt stays available in both modes.
      d->BtnArrow = lw::NewGameObject("Control_1")->AddComponent<lw::Button>();
      d->BtnSteering = lw::NewGameObject("Control_2")->AddComponent<lw::Button>();
    });
    return d;
  }
  // Which option shows as selected: "tilt", "arrow", "wheel" (and "" when none or many).
  static std::string Selected(SettingDialog* d) {
    // The names are joined, so two marked options would read "tiltarrow" and match none of the
    // expected values. Comparing with one name therefore also checks that the other two are off.
    std::string out;
    if (d->TiltImg->sprite.name == "On") out += "tilt";
    if (d->ArrowImg->sprite.name == "On") out += "arrow";
    if (d->SteeringImg->sprite.name == "On") out += "wheel";
    return out;
  }
};

TEST_F(SettingDialogTest, AnEmptyStoreShowsMusicAndSoundOnAndTiltSelected) {
  SettingDialog* d = MakeDialog();
  EXPECT_EQ(d->musicImg->sprite.name, "MusicOn");
  EXPECT_EQ(d->soundImg->sprite.name, "SoundOn");
  EXPECT_EQ(Selected(d), "tilt");
  // The default of -1 tells a stored 0 from a missing key: the dialog must have written the tilt
  // choice itself.
  EXPECT_EQ(PlayerPrefs::GetInt("SteerMode", -1), 0);
}

TEST_F(SettingDialogTest, SteeringChoicesOutsideAndInsideVr) {
  SettingDialog* d = MakeDialog();
  const struct {
    int choice;
    const char* selected;
  } rows[] = {{1, "arrow"}, {2, "wheel"}, {0, "tilt"}};
  // The dialog starts on tilt and the rows go arrow, wheel, tilt, so every row is a real change of
  // selection. Outside VR both keys take the choice as it is.
  for (const auto& row : rows) {
    d->ControllerTypeSet(row.choice);
    EXPECT_EQ(Selected(d), row.selected);
    EXPECT_EQ(PlayerPrefs::GetInt("ControllerType"), row.choice);
    EXPECT_EQ(PlayerPrefs::GetInt("SteerMode"), row.choice);
  }
  // Selects the wheel first, so that there is a known icon state for the out-of-range choice to
  // leave alone.
  d->ControllerTypeSet(2);
  d->ControllerTypeSet(7);  // out of range: stored, icons left as they were
  EXPECT_EQ(PlayerPrefs::GetInt("SteerMode"), 7);
  EXPECT_EQ(Selected(d), "wheel");

  // Replaces the stored 7 with a valid phone choice, which the return from VR at the end of this
  // test depends on.
  d->ControllerTypeSet(2);
  PlayerPrefs::SetInt("VrMode", 1);
  // Storing VrMode is not enough by itself in this test: the raised event is what makes the dialog
  // lock or unlock the options.
  KiteEvents::Raise(KiteEvents::VRModeChange);
  EXPECT_TRUE(world.log().Contains("VR Mode Change Button Clicked"));
  // Asks for the arrow during VR. The request changes neither key: SteerMode stays at tilt and
  // ControllerType stays at 2.
  d->ControllerTypeSet(1);
  EXPECT_EQ(PlayerPrefs::GetInt("SteerMode"), 0) << "VR rides steer by tilt";
  EXPECT_EQ(PlayerPrefs::GetInt("ControllerType"), 2) << "the last phone choice is kept";
  EXPECT_EQ(Selected(d), "tilt");
  EXPECT_FALSE(d->BtnArrow->interactable);
  EXPECT_FALSE(d->BtnSteering->interactable);

  PlayerPrefs::SetInt("VrMode", 0);
  KiteEvents::Raise(KiteEvents::VRModeChange);
  EXPECT_TRUE(d->BtnArrow->interactable);
  EXPECT_EQ(Selected(d), "wheel") << "back to the stored phone choice";
}

TEST_F(SettingDialogTest, MusicAndSoundSwitches) {
  SettingDialog* d = MakeDialog();
  // Created after the dialog, so events raised while the dialog was being built are not recorded.
  // Each entry is the event's name, a colon and the text it carried.
  EventRecorder events({&KiteEvents::PlayLoopSound, &KiteEvents::StopLoopSound});
  d->musicButonClick();
  EXPECT_EQ(PlayerPrefs::GetInt("BG"), 1);
  EXPECT_EQ(d->musicImg->sprite.name, "MusicOff");
  d->musicButonClick();
  EXPECT_EQ(PlayerPrefs::GetInt("BG"), 0);
  EXPECT_EQ(d->musicImg->sprite.name, "MusicOn");
  // The whole list is compared: the first click stops the loop, the second starts it, and neither
  // raises anything further on these two events.
  EXPECT_EQ(events.seen, (std::vector<std::string>{"StopLoopSound:MainMenuMusic",
                                                   "PlayLoopSound:MainMenuMusic"}));
  d->soundButtonClick();
  EXPECT_EQ(PlayerPrefs::GetInt("Sounds"), 1);
  EXPECT_EQ(d->soundImg->sprite.name, "SoundOff");
  d->soundButtonClick();
  EXPECT_EQ(PlayerPrefs::GetInt("Sounds"), 0);
  d->saveLanguage(4);
  EXPECT_EQ(PlayerPrefs::GetInt("LanguageNumber"), 4);
}

TEST_F(SettingDialogTest, LoaderAppliesStoredMusicVolumeAndSwitch) {
  // Runs the same set-up with music on (0) and off (1). The volume must be applied in both cases,
  // while only the first leaves the source enabled.
  for (int bg : {0, 1}) {
    PlayerPrefs::SetFloat("MusicVolume", 0.25f);
    PlayerPrefs::SetInt("BG", bg);
    lw::AudioSource* music = nullptr;
    Build([&] {
      lw::GameObject* go = lw::NewGameObject("Music");
      music = go->AddComponent<lw::AudioSource>();
      go->AddComponent<SettingsLoader>()->musicSource = music;
    });
    world.Step();
    EXPECT_FLOAT_EQ(music->volume, 0.25f);
    EXPECT_EQ(music->enabled(), bg == 0);
    EXPECT_TRUE(SettingsLoader::instance);
  }
}

class SettingsMenuTest : public menutest::MenuWorld {
 protected:
  // Builds the menu without stepping a frame, so each test can store its preferences before the
  // menu starts. A test that wants the menu running must call Step itself.
  void SetUp() override {
    Build([&] {
      lw::GameObject* go = lw::NewGameObject("More");
      menu = go->AddComponent<SettingsMenu>();
      menu->engineVolume = lw::NewGameObject("Engine")->AddComponent<lw::Slider>();
      menu->musicVolume = lw::NewGameObject("MusicVol")->AddComponent<lw::Slider>();
      menu->showDistance = lw::NewGameObject("Distance")->AddComponent<lw::Toggle>();
      menu->coinAudio = lw::NewGameObject("CoinAudio")->AddComponent<lw::Toggle>();
      menu->cheatBox = lw::NewGameObject("Cheat")->AddComponent<lw::InputField>();
      menu->currentResolution = lw::NewGameObject("Res")->AddComponent<lw::Text>();
      menu->currentQuality = lw::NewGameObject("Quality")->AddComponent<lw::Text>();
      // A marker that is no quality label. If it is still there after the start, the menu left the
      // text alone.
      menu->currentQuality->text = "as set";
    });
  }
  SettingsMenu* menu = nullptr;
};

TEST_F(SettingsMenuTest, StartShowsStoredValues) {
  // These toggles store 3 for on, so ShowDistance at 3 shows as on while CoinAudio at 1 shows as
  // off.
  PlayerPrefs::SetInt("ShowDistance", 3);
  PlayerPrefs::SetInt("CoinAudio", 1);  // only 3 means on
  PlayerPrefs::SetInt("Resolution", 1);
  PlayerPrefs::SetInt("Quality", 4);
  PlayerPrefs::SetFloat("MusicVolume", 0.6f);
  world.Step();
  EXPECT_TRUE(menu->showDistance->isOn());
  EXPECT_FALSE(menu->coinAudio->isOn());
  EXPECT_EQ(menu->currentResolution->text, "720P");
  EXPECT_EQ(menu->currentQuality->text, "as set") << "4 has no label";
  EXPECT_FLOAT_EQ(menu->musicVolume->value(), 0.6f);
  EXPECT_FLOAT_EQ(menu->engineVolume->value(), 1.0f) << "never moved: the engine plays full";
}

TEST_F(SettingsMenuTest, TogglesAreWrittenAtTheEndOfTheirFrame) {
  // Lets the menu start on an empty store before the toggles are moved by hand.
  world.Step();
  // A routine that runs after the frame's end-of-frame waits sees the written value.
  menu->showDistance->SetIsOnWithoutNotify(true);
  menu->SetShowDistance();
  menu->coinAudio->SetIsOnWithoutNotify(false);
  menu->SetCoinAudio();
  // Checked before the next Step: calling the setter only schedules the write, and the frame has
  // to finish before the key exists.
  EXPECT_FALSE(PlayerPrefs::HasKey("ShowDistance")) << "not before the end of the frame";
  world.Step();
  EXPECT_EQ(PlayerPrefs::GetInt("ShowDistance"), 3);
  // Off is written as 0, and the default of -1 shows that it was written and not just missing.
  EXPECT_EQ(PlayerPrefs::GetInt("CoinAudio", -1), 0);

  menu->engineVolume->SetValueWithoutNotify(0.4f);
  // Unlike the toggles, the engine volume is stored at once, so no frame is stepped before the
  // check.
  menu->SetEngineVolume();
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("EngineVolume"), 0.4f);
}

TEST_F(SettingsMenuTest, ResolutionAndQualityChoices) {
  world.Step();
  const struct {
    int value;
    const char* label;
  } resolutions[] = {{0, "500"}, {2, "1080P"}, {5, "1080P"}};
  // The number is stored as given, even 5. For 5 the label reads 1080P, the same text as in the
  // row before.
  for (const auto& r : resolutions) {
    menu->SetResolution(r.value);
    EXPECT_EQ(PlayerPrefs::GetInt("Resolution"), r.value);
    EXPECT_EQ(menu->currentResolution->text, r.label);
  }
  menu->SetQualityLevel(3);
  EXPECT_EQ(menu->currentQuality->text, "Medium");
  EXPECT_EQ(lw::QualitySettings::GetQualityLevel(), 3);
  // Level 2 is stored and applied like any other, but the label keeps the text from level 3. The
  // label alone therefore does not tell which level is active.
  menu->SetQualityLevel(2);
  EXPECT_EQ(PlayerPrefs::GetInt("Quality"), 2);
  EXPECT_EQ(lw::QualitySettings::GetQualityLevel(), 2);
  EXPECT_EQ(menu->currentQuality->text, "Medium") << "2 has no label";
}

TEST_F(SettingsMenuTest, DeveloperCodesWorkOnlyWhenSwitchedOn) {
  world.Step();
  // Stored after the menu has started. A balance other than 0 shows whether the coin code adds to
  // it or overwrites it.
  PlayerPrefs::SetInt("TotalCurrency", 5);
  const std::string codes[] = {SettingsMenu::kCoinCodes[0], "lw-level3", "lw-car2", "lw-car-all"};
  // The first pass runs with activateCheats untouched and must change nothing. The same codes are
  // entered again once the flag is set, so the flag is the only difference.
  for (const std::string& code : codes) {
    menu->cheatBox->SetText(code);
    menu->EnterCheat();
  }
  EXPECT_EQ(PlayerPrefs::GetInt("TotalCurrency"), 5);
  EXPECT_FALSE(PlayerPrefs::HasKey("Level3"));
  EXPECT_FALSE(PlayerPrefs::HasKey("Car2"));

  menu->activateCheats = true;
  for (const std::string& code : codes) {
    menu->cheatBox->SetText(code);
    menu->EnterCheat();
  }
  // The coin code adds its amount to the 5 already there. The amount is taken from the table entry
  // with the same index as the code.
  EXPECT_EQ(PlayerPrefs::GetInt("TotalCurrency"), 5 + SettingsMenu::kCoinAmounts[0]);
  EXPECT_EQ(PlayerPrefs::GetInt("Level3"), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("Car2"), 3);
  // Car0 and Car99 were not named by a code of their own, so their value of 3 comes from the code
  // for all cars.
  EXPECT_EQ(PlayerPrefs::GetInt("Car0"), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("Car99"), 3);
  // Only the beginning of a car code, with no number after it. It must not be taken for a car or a
  // level.
  menu->cheatBox->SetText("lw-car");
  menu->EnterCheat();  // not a code: nothing
  EXPECT_FALSE(PlayerPrefs::HasKey("Level0"));
}

}  // namespace
