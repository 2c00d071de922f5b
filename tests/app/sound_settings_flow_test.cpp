// The settings panel's two volume sliders as a player uses them: from a first start into
// the menu's settings, a touch on the ENGINE and the MUSIC VOL. sliders, back out, through
// the garage to a ride; the ride's engine sound and music must play at what the sliders
// chose ("FXVolume" - 0.25 times the engine share; the stored music volume).
#include <gtest/gtest.h>

#include <string>

#include "app/headless.h"
#include "controls/vehicle_audio.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/scripted_input.h"
#include "platform/render/null_renderer.h"
#include "platform/render/renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"
#include "ride/game_play_manager.h"
#include "testkit/menu_paths.h"
#include "testkit/test_world.h"

namespace {

const std::string kMenuSettingsThenLevel1 = R"(
await scene Menu 10
await active MainMenu_Panel
wait 0.3
press FirtTime_VRMode
press Btn_Option
await active EngineVolumeSlider 5
wait 1
press Btn_Back_SettingPanel
wait 0.5
)" + lw::testkit::kMainMenuToLevel1 + R"(wait 3
quit
)";

constexpr float kEngineShare = 0.5f;  // where the finger lands along each slider
constexpr float kMusicShare = 0.8f;

// A headless run with a hand: it touches the settings sliders once they are on screen,
// and notes what the ride's engine and music sources play at.
class SliderHand : public lw::app::RunFrontend {
 public:
  lw::ScriptedInput* input() override { return &input_; }
  void Attach(lw::Engine& engine) override {
    lw::Renderer::Install(&renderer_);
    engine.AddSystem(&renderer_);
  }
  bool FrameDone(lw::Engine& engine) override {
    if (engine.activeScene().name() == "Menu") TouchSliders();
    if (engine.activeScene().name() == "Level1") ListenToTheRide();
    return true;
  }

  float engineSlider = -1, musicSlider = -1;  // the sliders' values after the touches
  float engineVolume = -1, musicVolume = -1;  // the ride's sources, last seen
  bool musicEnabled = false;

 private:
  // One touch a frame: down on a slider, then up, then the next slider.
  void TouchSliders() {
    const char* names[] = {"EngineVolumeSlider", "MusicVolumeSlider"};
    const float shares[] = {kEngineShare, kMusicShare};
    if (step_ >= 4) return;
    lw::GameObject* go = lw::GameObject::Find(names[step_ / 2]);
    if (!go) return;
    const lw::UiRect r = lw::RectTransform::Of(go)->screenRect();
    // The panel slides in: touch once it has stood still for a few frames.
    still_ = r.width() > 0 && r.min == last_.min && r.max == last_.max ? still_ + 1 : 0;
    last_ = r;
    if (still_ < 10) return;
    const float x = r.min.x + r.width() * shares[step_ / 2], y = r.center().y;
    if (step_ % 2 == 0) {
      finger_ = input_.TouchDown(x, y);
    } else {
      input_.TouchUp(finger_, x, y);
      const float value = go->GetComponent<lw::Slider>()->value();
      (step_ / 2 == 0 ? engineSlider : musicSlider) = value;
    }
    ++step_;
  }
  void ListenToTheRide() {
    auto* engine = lw::FindObjectOfType<VehicleAudio>();
    auto* run = lw::FindObjectOfType<GamePlayManager>();
    if (!engine || !engine->engineSource || !run || !run->audioGamePlay) return;
    const auto* music = run->audioGamePlay->GetComponent<lw::AudioSource>();
    engineVolume = engine->engineSource->volume;
    musicVolume = music->volume;
    musicEnabled = music->enabled();
  }

  lw::ScriptedInput input_;
  lw::NullRenderer renderer_;
  int step_ = 0;
  int finger_ = -1;
  lw::UiRect last_;
  int still_ = 0;
};

TEST(SoundSettingsFlow, TheVolumeSlidersOfTheMenuReachTheRide) {
  lw::testkit::TempFolder data;
  lw::testkit::ScopedEnv quiet("ALSOFT_DRIVERS", "null");  // a device that plays nothing
  SliderHand hand;
  lw::app::RunOptions options;
  options.scene = "Splash";
  options.dataDir = data.path().string();
  options.scriptText = kMenuSettingsThenLevel1;
  options.seconds = 60;
  options.frontend = &hand;
  const lw::app::RunResult run = lw::app::RunHeadless(options);
  ASSERT_EQ(run.exitCode, lw::app::kExitOk) << run.error;
  ASSERT_EQ(run.summary["scene"], "Level1");

  EXPECT_NEAR(hand.engineSlider, kEngineShare, 0.05f) << "the touch missed the ENGINE slider";
  EXPECT_NEAR(hand.musicSlider, kMusicShare, 0.05f) << "the touch missed the MUSIC VOL. slider";
  const auto& store = run.summary["store"];
  EXPECT_FLOAT_EQ(store["EngineVolume"].get<float>(), hand.engineSlider);
  EXPECT_FLOAT_EQ(store["MusicVolume"].get<float>(), hand.musicSlider);
  // First-run effects volume 0.3: the engine rule leaves 0.05, scaled by the slider.
  EXPECT_NEAR(hand.engineVolume, (0.3f - 0.25f) * hand.engineSlider, 1e-4f);
  EXPECT_TRUE(hand.musicEnabled);
  EXPECT_FLOAT_EQ(hand.musicVolume, hand.musicSlider);
}

}  // namespace
