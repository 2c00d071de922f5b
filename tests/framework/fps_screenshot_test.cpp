// The screenshot keys: G and H write numbered captures named after the product at 1x and
// 5x the screen size, and each capture advances the saved number.
#include <gtest/gtest.h>

#include "framework/pref_keys.h"
#include "framework/take_screen_shot.h"
#include "platform/core/data_dir.h"
#include "platform/core/game_object.h"
#include "platform/render/null_renderer.h"
#include "platform/render/screenshot.h"
#include "platform/services/os.h"
#include "platform/window/screen.h"
#include "testkit/test_world.h"

namespace {

// A world with the screenshot keys on a screen of the given size, saving into a
// temporary data folder.
class TakeScreenShotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lw::DataDir::Set(folder_.path());
    lw::Renderer::Install(&renderer_);
    world_.engine().AddSystem(&renderer_);
    lw::OS::SetIdentity("Leanway", "com.example.leanway", "1.0");
  }
  void TearDown() override {
    lw::Renderer::Install(nullptr);
    lw::DataDir::Set(before_);
  }
  takeScreenShot* Start(int width, int height) {
    lw::Screen::SetSize(width, height);
    auto& e = world_.engine();
    e.BeginBuild();
    auto* shot = e.CreateGameObject("Shots")->AddComponent<takeScreenShot>();
    e.EndBuild();
    world_.Step();
    return shot;
  }
  void Press(lw::KeyCode key) {
    world_.input().SetKey(key, true);
    world_.Step();
    world_.input().SetKey(key, false);
  }

  lw::testkit::TempFolder folder_;
  const std::filesystem::path before_ = lw::DataDir::current();
  lw::testkit::TestWorld world_;
  lw::NullRenderer renderer_;
};

TEST_F(TakeScreenShotTest, GAndHWriteNumberedCapturesAtOneAndFiveTimesTheScreen) {
  takeScreenShot* shot = Start(64, 36);
  Press(lw::KeyCode::G);
  world_.Step();
  world_.input().SetKey(lw::KeyCode::G, true);
  world_.input().SetKey(lw::KeyCode::H, true);  // both in one frame: G first
  world_.Step();

  EXPECT_EQ(shot->resolution, "64X36");
  EXPECT_EQ(world_.store().GetInt(PrefKeys::number), 3);
  struct Want {
    const char* name;
    int width, height;
  };
  for (const Want& w : {Want{"Leanway_ScreenShot-64X36-0.png", 64, 36},
                        Want{"Leanway_ScreenShot-64X36-1.png", 64, 36},
                        Want{"Leanway_HIGH_ScreenShot-64X36-2.png", 320, 180}}) {
    SCOPED_TRACE(w.name);
    const lw::PixelImage image = lw::ReadPng(lw::ScreenCapture::Resolve(w.name));
    EXPECT_EQ(image.width, w.width);
    EXPECT_EQ(image.height, w.height);
  }
}

TEST_F(TakeScreenShotTest, TheNumberCarriesOnFromTheSavedValue) {
  world_.store().SetInt(PrefKeys::number, 7);  // from an earlier run
  Start(32, 16);
  Press(lw::KeyCode::H);

  EXPECT_EQ(world_.store().GetInt(PrefKeys::number), 8);
  EXPECT_TRUE(
      std::filesystem::exists(lw::ScreenCapture::Resolve("Leanway_HIGH_ScreenShot-32X16-7.png")));
}

}  // namespace
