// The margin kept clear of a display cutout, as a player sets it on a 2400 x 1080 phone:
// from a first start into the settings, a touch on the EDGE MARGIN slider, back out and
// through the garage to a ride. The settings screen moves in at once, the value is saved,
// and the ride's HUD keeps inside the safe area, where without the touch it reaches the
// screen's edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/headless.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/scripted_input.h"
#include "platform/render/null_renderer.h"
#include "platform/render/renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"
#include "platform/window/screen.h"
#include "testkit/menu_paths.h"
#include "testkit/test_world.h"

namespace {

constexpr int kWidth = 2400, kHeight = 1080;
constexpr float kSlack = 0.5f;  // rounding of the canvas scale

const std::string kMenuSettingsThenLevel1 = R"(
await scene Menu 10
await active MainMenu_Panel
wait 0.3
press FirtTime_VRMode
press Btn_Option
await active SafeAreaSlider 5
wait 1
press Btn_Back_SettingPanel
wait 0.5
)" + lw::testkit::kMainMenuToLevel1 + R"(wait 1
quit
)";

// A headless run with a hand: once the settings stand still it touches the EDGE MARGIN
// slider at `share` of its length (none when negative), and it notes where the settings'
// BACK button and the ride's HUD boxes are.
class MarginHand : public lw::app::RunFrontend {
 public:
  explicit MarginHand(float share) : share_(share) {}
  lw::ScriptedInput* input() override { return &input_; }
  void Attach(lw::Engine& engine) override {
    lw::Renderer::Install(&renderer_);
    engine.AddSystem(&renderer_);
  }
  bool FrameDone(lw::Engine& engine) override {
    if (engine.activeScene().name() == "Menu") InTheSettings();
    if (engine.activeScene().name() == "Level1") hud = HudBoxes();
    return true;
  }

  float slider = -1;                 // the slider's value after the touch
  lw::UiRect backBefore, backAfter;  // the settings' BACK button before and after it
  std::vector<lw::UiRect> hud;       // the HUD's drawn boxes, last seen

 private:
  void InTheSettings() {
    lw::GameObject* go = lw::GameObject::Find("SafeAreaSlider");
    lw::GameObject* back = lw::GameObject::Find("Btn_Back_SettingPanel");
    if (!go || !back || !go->activeInHierarchy()) return;
    const lw::UiRect r = lw::RectTransform::Of(go)->screenRect();
    // The panel slides in: touch once it has stood still for a few frames.
    still_ = r.width() > 0 && r.min == last_.min && r.max == last_.max ? still_ + 1 : 0;
    last_ = r;
    if (still_ < 10) return;
    const lw::UiRect backNow = lw::RectTransform::Of(back)->screenRect();
    if (step_ == 0) backBefore = backNow;
    if (step_ == 2) backAfter = backNow;  // laid out again since the touch
    if (step_ >= 3) return;
    if (share_ < 0) {
      ++step_;
      return;
    }
    const float x = r.min.x + r.width() * share_, y = r.center().y;
    if (step_ == 0) {
      finger_ = input_.TouchDown(x, y);
    } else if (step_ == 1) {
      input_.TouchUp(finger_, x, y);
      slider = go->GetComponent<lw::Slider>()->value();
    }
    ++step_;
  }

  // The drawn boxes of the HUD: active images with no drawn image above them.
  static std::vector<lw::UiRect> HudBoxes() {
    std::vector<lw::UiRect> boxes;
    lw::GameObject* root = lw::GameObject::Find("GameController");
    if (!root) return boxes;
    for (lw::Image* image : root->GetComponentsInChildren<lw::Image>()) {
      if (!image->enabled() || image->gameObject() == root) continue;
      bool nested = false;
      for (lw::Transform* t = image->transform()->parent(); t && t != root->transform();
           t = t->parent()) {
        if (auto* above = t->gameObject()->GetComponent<lw::Image>(); above && above->enabled()) {
          nested = true;
        }
      }
      if (!nested) boxes.push_back(lw::RectTransform::Of(image->gameObject())->screenRect());
    }
    return boxes;
  }

  float share_;
  lw::ScriptedInput input_;
  lw::NullRenderer renderer_;
  int step_ = 0;
  int finger_ = -1;
  lw::UiRect last_;
  int still_ = 0;
};

struct Ride {
  lw::app::RunResult run;
  float slider = -1;
  lw::UiRect backBefore, backAfter;
  float hudLeft = kWidth, hudRight = 0;  // the outermost HUD box edges
  std::size_t hudBoxes = 0;
};

Ride RideAfterTheSettings(float share) {
  lw::testkit::TempFolder data;
  lw::testkit::ScopedEnv quiet("ALSOFT_DRIVERS", "null");  // a device that plays nothing
  MarginHand hand(share);
  lw::app::RunOptions options;
  options.scene = "Splash";
  options.dataDir = data.path().string();
  options.scriptText = kMenuSettingsThenLevel1;
  options.seconds = 60;
  options.frontend = &hand;
  lw::Screen::SetSize(kWidth, kHeight);
  Ride ride;
  ride.run = lw::app::RunHeadless(options);
  lw::Screen::SetSize(1280, 720);
  lw::Screen::SetSafeMargins(glm::vec4(0.0f));
  ride.slider = hand.slider;
  ride.backBefore = hand.backBefore;
  ride.backAfter = hand.backAfter;
  ride.hudBoxes = hand.hud.size();
  for (const lw::UiRect& box : hand.hud) {
    ride.hudLeft = std::min(ride.hudLeft, box.min.x);
    ride.hudRight = std::max(ride.hudRight, box.max.x);
  }
  return ride;
}

TEST(SafeAreaFlow, AMarginSetInTheSettingsMovesTheSettingsAndTheRidesHudIn) {
  const Ride set = RideAfterTheSettings(0.5f);
  ASSERT_EQ(set.run.exitCode, lw::app::kExitOk) << set.run.error;
  ASSERT_EQ(set.run.summary["scene"], "Level1");
  EXPECT_EQ(set.run.summary["log_errors"], 0);
  ASSERT_NEAR(set.slider, 0.05f, 0.005f) << "the touch missed the EDGE MARGIN slider";
  EXPECT_FLOAT_EQ(set.run.summary["store"]["SafeAreaMargin"].get<float>(), set.slider);
  const float inset = set.slider * kWidth;  // about 120 pixels at each side

  // The settings screen moved in at once, by the margin.
  EXPECT_NEAR(set.backAfter.min.x - set.backBefore.min.x, inset, 1.0f);
  // The ride's HUD keeps to the safe area...
  ASSERT_GE(set.hudBoxes, 5u);
  EXPECT_GE(set.hudLeft, inset - kSlack);
  EXPECT_LE(set.hudRight, kWidth - inset + kSlack);

  // ...where without the margin it reaches into it.
  const Ride unset = RideAfterTheSettings(-1);
  ASSERT_EQ(unset.run.exitCode, lw::app::kExitOk) << unset.run.error;
  EXPECT_FALSE(unset.run.summary["store"].contains("SafeAreaMargin"));
  EXPECT_EQ(unset.backAfter.min.x, unset.backBefore.min.x);
  EXPECT_LT(unset.hudLeft, inset - kSlack);
  EXPECT_GT(unset.hudRight, kWidth - inset + kSlack);
}

}  // namespace
