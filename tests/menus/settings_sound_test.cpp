// Settings as the player hears and sees them: the dialog's music and sound switches
// driving the real sound controller and the settings loader, the VR switch reaching the
// main menu and the dialog in the order they subscribed, and the Menu scene's settings
// panel wired to both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/kite_button.h"
#include "framework/kite_events.h"
#include "framework/sound_manager.h"
#include "menu_fixture.h"
#include "menus/main_menu.h"
#include "menus/setting_dialog.h"
#include "menus/settings_loader.h"
#include "platform/audio/audio.h"
#include "platform/store/store.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_system.h"
#include "scenes/menu_scene.h"

namespace {

using lw::PlayerPrefs;

// The menu's sound set-up (controller, "MainMenuMusic" child loop, loader on the same
// object) next to a settings dialog, as the Menu scene lays them out.
class SettingsSoundTest : public menutest::MenuWorld {
 protected:
  // Stored preferences have to be set before this call, because the loader and the dialog take
  // them up while they are built and stepped. A test that wants other components to subscribe
  // earlier must build them first.
  void Make() {
    Build([&] {
      lw::GameObject* root = lw::NewGameObject("SoundController");
      sounds = root->AddComponent<SoundController>();
      // Tests raise PlaySingleShotSound with this same name, and ClicksHeard looks for it in the
      // audio log, so the spellings have to agree.
      sounds->SingleShotSounds = {{"Click", lw::MakeClip("Click", 0.1f), 0.5f}};
      // The name is also the text that PlayLoopSound carries in these tests. The music source sits
      // on a child of the controller's object, while the loader is added to the parent and handed
      // the source directly.
      lw::GameObject* musicGo = lw::NewGameObject("MainMenuMusic", root->transform());
      music = musicGo->AddComponent<lw::AudioSource>();
      music->clip = lw::MakeClip("MainMenuMusic", 8);
      root->AddComponent<SettingsLoader>()->musicSource = music;

      panel = lw::NewGameObject("SettingPanel");
      dialog = panel->AddComponent<SettingDialog>();
      dialog->musicOnSprite = {"MusicOn"};
      dialog->musicOffSprite = {"MusicOff"};
      dialog->soundOnSprite = {"SoundOn"};
      dialog->soundOFfSprite = {"SoundOff"};
      dialog->musicImg = lw::NewGameObject("MusicToggle")->AddComponent<lw::Image>();
      dialog->soundImg = lw::NewGameObject("SoundToggle")->AddComponent<lw::Image>();
    });
    world.Step();
  }
  // What the wallet asks for when the menu starts with music on.
  static void WalletStartsMusic() { KiteEvents::Raise(KiteEvents::PlayLoopSound, "MainMenuMusic"); }
  // Returns a running total over the whole log, not the clicks since the last call, so a silenced
  // click shows up as an unchanged number.
  int ClicksHeard() const {
    int n = 0;
    for (const std::string& s : lw::AudioLog::started()) n += s == "Click" ? 1 : 0;
    return n;
  }

  SoundController* sounds = nullptr;
  lw::AudioSource* music = nullptr;
  lw::GameObject* panel = nullptr;
  SettingDialog* dialog = nullptr;
};

TEST_F(SettingsSoundTest, MusicSwitchStopsTheMenuMusicAndRestartsItFromTheBeginning) {
  // Stored before Make so that the loader finds it. A value other than full volume makes it
  // visible that the loader really wrote to the source.
  PlayerPrefs::SetFloat("MusicVolume", 0.3f);
  Make();
  WalletStartsMusic();
  ASSERT_TRUE(music->isPlaying());
  EXPECT_FLOAT_EQ(music->volume, 0.3f) << "the loader applied the stored volume";
  // Playback has to move well away from the start here. Otherwise the later check for time 0 could
  // not tell a restart from a resume.
  world.StepSeconds(2);
  EXPECT_GT(music->time(), 1.0f);

  dialog->musicButonClick();
  // The stored flag is inverted: BG is 1 when music is off and 0 when it is on, which is also what
  // an empty store means.
  EXPECT_EQ(PlayerPrefs::GetInt("BG"), 1);
  EXPECT_FALSE(music->isPlaying());
  // Switching off disables the source as well as stopping it, so both states are checked.
  EXPECT_FALSE(music->enabled());
  WalletStartsMusic();  // music off: a later start request is ignored
  EXPECT_FALSE(music->isPlaying());

  dialog->musicButonClick();
  EXPECT_EQ(PlayerPrefs::GetInt("BG"), 0);
  EXPECT_TRUE(music->isPlaying());
  // No frame is stepped between the click and this check, so the position must be exactly 0. Any
  // other value would mean the music resumed where it had stopped.
  EXPECT_EQ(music->time(), 0.0f);
  EXPECT_FLOAT_EQ(music->volume, 0.3f);
}

TEST_F(SettingsSoundTest, MusicStoredOffStaysSilentUntilTheDialogSwitchesItOn) {
  PlayerPrefs::SetInt("BG", 1);
  Make();
  EXPECT_EQ(dialog->musicImg->sprite.name, "MusicOff");
  WalletStartsMusic();
  EXPECT_FALSE(music->enabled());
  EXPECT_FALSE(music->isPlaying());

  dialog->musicButonClick();
  EXPECT_EQ(dialog->musicImg->sprite.name, "MusicOn");
  EXPECT_TRUE(music->isPlaying());
  // The log holds every start so far. A single entry proves that the wallet's request while music
  // was off started nothing, and that the dialog's click started the music once.
  EXPECT_EQ(lw::AudioLog::started(), std::vector<std::string>{"MainMenuMusic"});
}

TEST_F(SettingsSoundTest, SoundSwitchSilencesOneShotsButLeavesTheMusic) {
  Make();
  WalletStartsMusic();
  KiteEvents::Raise(KiteEvents::PlaySingleShotSound, "Click");
  EXPECT_EQ(ClicksHeard(), 1);

  dialog->soundButtonClick();
  // Sounds is inverted in the same way as BG: 1 means effects are off.
  EXPECT_EQ(PlayerPrefs::GetInt("Sounds"), 1);
  KiteEvents::Raise(KiteEvents::PlaySingleShotSound, "Click");
  EXPECT_EQ(ClicksHeard(), 1) << "effects off";
  EXPECT_TRUE(music->isPlaying()) << "music has its own switch";

  dialog->soundButtonClick();
  KiteEvents::Raise(KiteEvents::PlaySingleShotSound, "Click");
  EXPECT_EQ(ClicksHeard(), 2);
}

TEST_F(SettingsSoundTest, VrSwitchReachesTheMainMenuThenTheDialogWhileBothAreActive) {
  PlayerPrefs::SetInt("FirstTime", 1);
  // The main menu is built before Make creates the dialog, so it subscribes first. The order of
  // log lines expected below depends on this.
  Build([] { lw::NewGameObject("MainMenuController")->AddComponent<MainMenu>(); });
  Make();
  // Makes a phone choice other than tilt while VR is off. It is the value that must survive VR
  // mode and come back at the end.
  dialog->ControllerTypeSet(2);
  // Keeps the matching lines in log order, so comparing the whole vector checks who heard the
  // event first as well as who heard it.
  auto vrLines = [&] {
    std::vector<std::string> lines;
    for (const auto& [level, text] : world.log().lines()) {
      if (text.find("VR Mode Change") != std::string::npos) lines.push_back(text);
    }
    return lines;
  };

  PlayerPrefs::SetInt("VrMode", 1);
  KiteEvents::Raise(KiteEvents::VRModeChange);
  EXPECT_EQ(vrLines(), (std::vector<std::string>{"VR Mode Change From Main Menu",
                                                 "VR Mode Change Button Clicked"}));
  // VR forces tilt into SteerMode, while ControllerType keeps the phone choice. Keeping the two
  // keys apart is what lets the dialog restore 2 later.
  EXPECT_EQ(PlayerPrefs::GetInt("SteerMode"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("ControllerType"), 2);

  // A closed dialog does not hear it; opened again, it hears each raise once.
  panel->SetActive(false);
  PlayerPrefs::SetInt("VrMode", 0);
  KiteEvents::Raise(KiteEvents::VRModeChange);
  // Two lines from the first raise plus one from the main menu make 3. A closed dialog that still
  // listened would make it 4.
  EXPECT_EQ(vrLines().size(), 3u);
  EXPECT_EQ(PlayerPrefs::GetInt("SteerMode"), 0) << "nothing rewrote it";
  panel->SetActive(true);
  KiteEvents::Raise(KiteEvents::VRModeChange);
  // Both listeners add a line to the earlier 3, giving 5. If reopening had subscribed the dialog a
  // second time, the total would be 6.
  EXPECT_EQ(vrLines().size(), 5u);
  EXPECT_EQ(vrLines().back(), "VR Mode Change Button Clicked");
  EXPECT_EQ(PlayerPrefs::GetInt("SteerMode"), 2) << "back to the stored phone choice";
  // One listener each for the main menu and the dialog, so closing and reopening the panel left no
  // extra subscription behind.
  EXPECT_EQ(KiteEvents::ListenerCount(KiteEvents::VRModeChange), 2u);
  EXPECT_EQ(KiteEvents::ListenerCount(KiteButton::buttonDown), 2u);
}

// The settings panel of the real Menu scene.
class MenuSceneSettingsTest : public ::testing::Test {
 protected:
  MenuSceneSettingsTest() : world({MenuScene()}) {}

  // Returns void because the fatal ASSERT macros can only be used in functions that do.
  // Preferences that the scene should start from must be stored before it is called.
  void Open() {
    ASSERT_TRUE(world.Load("Menu"));
    world.Step(10);
    ASSERT_TRUE(Press("Btn_Option"));
    world.StepSeconds(0.7);
  }
  // Steps a frame whether or not the press was accepted, so callers can check the effect at once.
  // A locked button gives false, which the VR test relies on.
  bool Press(const std::string& name) {
    const bool pressed = lw::UiSystem::PressButton(name);
    world.Step();
    return pressed;
  }
  // Gives null when the object is not in the scene, so callers assert on the result before using
  // it.
  static lw::AudioSource* Music() {
    lw::GameObject* go = lw::GameObject::Find("MainMenuMusic");
    return go ? go->GetComponent<lw::AudioSource>() : nullptr;
  }

  lw::testkit::TestWorld world;
};

TEST_F(MenuSceneSettingsTest, TheMusicButtonStopsAndRestartsTheMenuMusic) {
  PlayerPrefs::SetInt("FirstTime", 1);
  Open();
  lw::AudioSource* music = Music();
  ASSERT_NE(music, nullptr);
  ASSERT_TRUE(music->isPlaying()) << "the wallet starts it with music on";

  ASSERT_TRUE(Press("MusicToggle"));
  EXPECT_EQ(PlayerPrefs::GetInt("BG"), 1);
  EXPECT_FALSE(music->isPlaying());
  ASSERT_TRUE(Press("MusicToggle"));
  EXPECT_EQ(PlayerPrefs::GetInt("BG"), 0);
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(MenuSceneSettingsTest, AFreshInstallStartsInVrWithOnlyTiltSelectable) {
  Open();  // first run: VR mode on, tilt steering
  ASSERT_EQ(PlayerPrefs::GetInt("VrMode"), 1);
  // Press is expected to fail here: in VR mode the arrow and wheel options take no presses, and
  // SteerMode stays at 0.
  EXPECT_FALSE(Press("Control_1")) << "the arrow option is locked in VR mode";
  EXPECT_FALSE(Press("Control_2"));
  EXPECT_EQ(PlayerPrefs::GetInt("SteerMode"), 0);
  // The choice's mark in its corner shows it chosen; the button keeps its own face.
  lw::Transform* mark = lw::GameObject::Find("Control_0")->transform()->Find("Mark");
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->gameObject()->GetComponent<lw::Image>()->sprite.name, "Control_On");
  EXPECT_EQ(lw::GameObject::Find("Control_1")
                ->transform()
                ->Find("Mark")
                ->gameObject()
                ->GetComponent<lw::Image>()
                ->sprite.name,
            "Control_Off");
}

}  // namespace
