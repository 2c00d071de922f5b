// The frame-rate display: 60 frames a second read "60 FPS" once per half second, and a
// shipped build of 9 scenes hides the display.
#include "framework/fps_counter.h"

#include <gtest/gtest.h>

#include "framework/pref_keys.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_elements.h"
#include "platform/window/screen.h"
#include "testkit/test_world.h"

namespace {

// Runs the frame-rate display in a stepped world and compares its text with exact strings. One
// test follows the readings across half-second periods, the other varies how many scenes the world
// is given. The scenes are empty and never loaded, since only their number matters.
lw::SceneDef Empty(const std::string& name) {
  return {name, [] { return std::vector<lw::SceneStep>{[] {}}; }};
}

TEST(FpsCounter, ShowsTheRateOncePerHalfSecondWithTheResolution) {
  lw::testkit::TestWorld world;
  lw::Screen::SetSize(1280, 720);
  auto& e = world.engine();
  e.BeginBuild();
  lw::GameObject* go = e.CreateGameObject("FPS");
  auto* text = go->AddComponent<lw::Text>();
  auto* fps = go->AddComponent<FPSCounter>();
  e.EndBuild();
  world.Step(20);
  EXPECT_EQ(text->text, "") << "the first reading comes half a second after the start";
  world.Step(20);
  EXPECT_NE(text->text, "") << "the first reading (its period also holds the start frame)";
  // This reaches frame 70, past the second reading at about frame 60, the first whose period is a
  // full 30 frames.
  world.Step(30);
  EXPECT_EQ(text->text, "60 FPS\nResolution  1280 x 720 @ 60Hz") << "30 frames, doubled";
  EXPECT_EQ(fps->m_CurrentFps, 60);
  // A marker that any rebuild would overwrite: it survives to frame 80 and is gone by frame 100,
  // after the reading near 90.
  text->text = "kept";
  world.Step(10);
  EXPECT_EQ(text->text, "kept") << "rebuilt only once per half second";
  world.Step(20);
  EXPECT_EQ(text->text, "60 FPS\nResolution  1280 x 720 @ 60Hz");
}

TEST(FpsCounter, AShippedBuildOfNineScenesHidesTheDisplay) {
  struct Case {
    int scenes;
    bool shown;
  };
  for (const Case& c : {Case{8, true}, Case{9, false}, Case{12, false}}) {
    SCOPED_TRACE(c.scenes);
    std::vector<lw::SceneDef> scenes;
    for (int i = 0; i < c.scenes; ++i) scenes.push_back(Empty("S" + std::to_string(i)));
    lw::testkit::TestWorld world(scenes);
    auto& e = world.engine();
    e.BeginBuild();
    lw::GameObject* go = e.CreateGameObject("FPS");
    auto* text = go->AddComponent<lw::Text>();
    go->AddComponent<FPSCounter>();
    e.EndBuild();
    // Checked before any step, so the hiding must happen by the time the build closes.
    EXPECT_EQ(go->activeSelf(), c.shown);
    world.Step(40);
    EXPECT_EQ(text->text.empty(), !c.shown) << "a hidden display never measures";
  }
}

}  // namespace
