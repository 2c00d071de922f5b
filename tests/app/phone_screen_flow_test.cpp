// A phone's screen, on the player's way through a ride: on a 2400 x 1080 display with a
// cutout margin kept clear at both sides, every box of the HUD and of the pause panel is
// inside the safe area and no two HUD boxes overlap; and a tilted phone recentred from
// the pause panel (a phone has no R key) rides straight after the resume.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/headless.h"
#include "framework/pref_keys.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"
#include "platform/window/screen.h"
#include "ride/bike_controller.h"
#include "ride/game_play_manager.h"
#include "testkit/test_world.h"

namespace {

using lw::testkit::TempFolder;

struct Box {
  std::string name;
  lw::UiRect rect;
};

// The drawn boxes of a subtree: active images with no drawn image above them below `root`.
std::vector<Box> TopBoxes(const char* rootName) {
  std::vector<Box> boxes;
  lw::GameObject* root = lw::GameObject::Find(rootName);
  if (!root) return boxes;
  for (lw::Image* image : root->GetComponentsInChildren<lw::Image>()) {
    if (!image->enabled() || image->gameObject() == root) continue;
    bool nested = false;
    for (lw::Transform* t = image->transform()->parent(); t && t != root->transform();
         t = t->parent()) {
      if (auto* above = t->gameObject()->GetComponent<lw::Image>(); above && above->enabled())
        nested = true;
    }
    if (!nested)
      boxes.push_back(
          {image->gameObject()->name, lw::RectTransform::Of(image->gameObject())->screenRect()});
  }
  return boxes;
}

bool Inside(const lw::UiRect& box, const lw::UiRect& area) {
  constexpr float kSlack = 0.5f;  // rounding of the canvas scale
  return box.min.x >= area.min.x - kSlack && box.min.y >= area.min.y - kSlack &&
         box.max.x <= area.max.x + kSlack && box.max.y <= area.max.y + kSlack;
}

std::string Describe(const Box& b) {
  return b.name + " [" + std::to_string(b.rect.min.x) + ", " + std::to_string(b.rect.min.y) +
         " .. " + std::to_string(b.rect.max.x) + ", " + std::to_string(b.rect.max.y) + "]";
}

class ScreenSize {
 public:
  ScreenSize(int w, int h) { lw::Screen::SetSize(w, h); }
  ~ScreenSize() {
    lw::Screen::SetSize(1280, 720);
    lw::Screen::SetSafeMargins(glm::vec4(0.0f));
  }
};

// A store as a player on the phone screen left it: tilt steering, automatic throttle.
void WritePhoneRider(const TempFolder& data, float safeMargin) {
  lw::Store store(std::make_unique<lw::SqliteStore>(data / lw::kStoreFileName));
  store.SetInt(PrefKeys::FirstTime, 1);
  store.SetInt(PrefKeys::VrMode, 0);
  store.SetInt(PrefKeys::SteerMode, 0);
  store.SetInt(PrefKeys::ControllerType, 0);
  store.SetInt(PrefKeys::ThrottleMode, 0);
  store.SetFloat(PrefKeys::SteerSpeed, 14);
  store.SetFloat(PrefKeys::FXVolume, 0.3f);
  if (safeMargin > 0) store.SetFloat(PrefKeys::SafeAreaMargin, safeMargin);
}

// The script's way to the on-screen tilt controls (the desktop rides on the keys).
constexpr const char* kPickTilt =
    "wait 0.5\npress PauseButton\nwait 0.2\npress TiltIcon\nwait 0.2\npress ResumeButton\n";

bool Paused() { return GamePlayManager::isPaused; }

TEST(PhoneScreen, OnAWidePhoneWithACutoutTheHudAndThePausePanelStayInTheSafeArea) {
  ScreenSize screen(2400, 1080);
  constexpr float kMargin = 0.05f;  // 120 pixels each side
  TempFolder data;
  WritePhoneRider(data, kMargin);
  const lw::UiRect safe{{2400 * kMargin, 0}, {2400 * (1 - kMargin), 1080}};
  std::vector<Box> hud, panel;
  lw::app::RunOptions options;
  options.scene = "Level1";
  options.dataDir = data.path().string();
  options.seconds = 10;
  options.scriptText = std::string(kPickTilt) + "wait 1\npress PauseButton\nwait 0.5\nquit\n";
  int pauses = 0;
  bool wasPaused = false;
  options.afterFrame = [&](lw::Engine&) {
    const bool paused = Paused();
    pauses += paused && !wasPaused;
    wasPaused = paused;
    if (pauses == 1 && !paused) hud = TopBoxes("GameController");
  };
  options.atEnd = [&](lw::Engine&) { panel = TopBoxes("PauseMenu"); };
  const lw::app::RunResult r = lw::app::RunHeadless(options);
  ASSERT_EQ(r.exitCode, 0) << r.error;
  EXPECT_EQ(lw::Screen::safeInsets(), glm::vec4(120, 0, 120, 0)) << "the stored margin applies";

  std::string names;
  for (const Box& b : hud) names += b.name + " ";
  ASSERT_GE(hud.size(), 9u) << "score, speed, distance, clock, pause and the tilt controls: "
                            << names;
  for (std::size_t i = 0; i < hud.size(); ++i) {
    EXPECT_TRUE(Inside(hud[i].rect, safe)) << Describe(hud[i]);
    for (std::size_t j = i + 1; j < hud.size(); ++j) {
      EXPECT_FALSE(hud[i].rect.Overlaps(hud[j].rect))
          << Describe(hud[i]) << " / " << Describe(hud[j]);
    }
  }
  ASSERT_FALSE(panel.empty());
  for (const Box& b : panel) EXPECT_TRUE(Inside(b.rect, safe)) << Describe(b);
}

// Tilted while riding, recentred on the pause panel, resumed: the bike rides straight.
TEST(PhoneScreen, ATiltRecentredFromThePausePanelRidesStraight) {
  TempFolder data;
  WritePhoneRider(data, 0);
  struct Frame {
    int ride;  // 0 before the first pause, 1 between the two, 2 after the recentre
    float steer, x;
  };
  std::vector<Frame> frames;
  lw::app::RunOptions options;
  options.scene = "Level1";
  options.dataDir = data.path().string();
  options.seconds = 30;
  options.scriptText = std::string(kPickTilt) +
                       "wait 1.5\n"
                       "accel 0.4 -0.9165 0\n"  // held tilted to the right
                       "wait 1\n"
                       "press PauseButton\nwait 0.3\n"
                       "press RecenterButton\nwait 0.3\n"
                       "press ResumeButton\n"
                       "wait 3\nquit\n";
  int pauses = 0;
  bool wasPaused = false;
  options.afterFrame = [&](lw::Engine&) {
    const bool paused = Paused();
    pauses += paused && !wasPaused;
    wasPaused = paused;
    auto* bike = lw::FindObjectOfType<BikeController>();
    if (bike && !paused)
      frames.push_back({pauses, bike->steerInput, bike->transform()->position().x});
  };
  const lw::app::RunResult r = lw::app::RunHeadless(options);
  ASSERT_EQ(r.exitCode, 0) << r.error;
  ASSERT_EQ(pauses, 2) << lw::app::DumpSummary(r.summary);
  float tilted = 0;
  std::vector<Frame> after;
  for (const Frame& f : frames) {
    if (f.ride == 1) tilted = std::max(tilted, f.steer);
    if (f.ride == 2) after.push_back(f);
  }
  EXPECT_GT(tilted, 0.01f) << "the tilt steers before the recentre";
  ASSERT_GT(after.size(), 120u);
  for (const Frame& f : after) ASSERT_EQ(f.steer, 0.0f) << "straight after the recentre";
  EXPECT_LT(std::abs(after.back().x - after[60].x), 0.5f) << "no drift across the road";
}

}  // namespace
