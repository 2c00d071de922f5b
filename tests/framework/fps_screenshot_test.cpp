// The screenshot keys: G and H write numbered captures named after the product at 1x and
// 5x the screen size, and each capture advances the saved number.
#include <gtest/gtest.h>

#include "framework/take_screen_shot.h"
#include "menus/pref_keys.h"
#include "platform/core/data_dir.h"
#include "platform/core/game_object.h"
#include "platform/render/null_renderer.h"
#include "platform/render/scene_visuals.h"
#include "platform/render/screenshot.h"
#include "platform/services/os.h"
#include "testkit/test_world.h"

namespace {

TEST(TakeScreenShot, GAndHWriteNumberedCapturesAtOneAndFiveTimesTheScreen) {
  lw::testkit::TempFolder folder;
  const std::filesystem::path before = lw::DataDir::Current();
  lw::DataDir::Set(folder.Path());
  lw::testkit::TestWorld world;
  lw::NullRenderer renderer;
  lw::Renderer::Install(&renderer);
  world.engine().AddSystem(&renderer);
  lw::Screen::SetSize(64, 36);
  lw::OS::SetIdentity("Leanway", "com.example.leanway", "1.0");
  auto& e = world.engine();
  e.BeginBuild();
  auto* shot = e.CreateGameObject("Shots")->AddComponent<takeScreenShot>();
  e.EndBuild();
  world.Step();

  world.input().SetKey(lw::KeyCode::G, true);
  world.Step();
  world.input().SetKey(lw::KeyCode::G, false);
  world.Step();
  world.input().SetKey(lw::KeyCode::G, true);
  world.input().SetKey(lw::KeyCode::H, true);  // both in one frame: G first
  world.Step();
  lw::Renderer::Install(nullptr);

  EXPECT_EQ(shot->resolution, "64X36");
  EXPECT_EQ(world.store().GetInt(PrefKeys::number), 3);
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
  lw::DataDir::Set(before);
}

}  // namespace
