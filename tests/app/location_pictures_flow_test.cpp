// A player's way to the location screen shows a picture on every location card: in a
// window the renderer's drawing of that location (kept in the data folder for the next
// start), headless the painted one (and no folder made), with no error on the way.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/desktop.h"
#include "app/headless.h"
#include "platform/core/game_object.h"
#include "platform/render_fixture.h"
#include "platform/ui/sprite_registry.h"
#include "platform/ui/ui_elements.h"
#include "testkit/test_world.h"

namespace {

namespace fs = std::filesystem;
using lw::testkit::TempFolder;

constexpr int kLocations = 4;

const std::string kToTheLocations = R"(await scene Menu 20
await active MainMenu_Panel
wait 0.3
press? FirtTime_VRMode
press Btn_Next
wait 0.5
press Bike_0
wait 0.5
press Mode_0
press ModeNext
await active LocationPanel 5
wait 0.5
quit
)";

// The width of the picture each location card shows (0: none shown, or an unknown one).
std::vector<int> CardPictureWidths() {
  std::vector<int> widths;
  for (int i = 0; i < kLocations; ++i) {
    int width = 0;
    const std::string card = "Location_" + std::to_string(i);
    if (lw::GameObject* go = lw::GameObject::Find(card)) {
      for (lw::Image* image : go->GetComponentsInChildren<lw::Image>()) {
        if (image->sprite.name != card) continue;
        if (const lw::SpritePicture* p = lw::SpriteRegistry::Find(card)) width = p->width;
      }
    }
    widths.push_back(width);
  }
  return widths;
}

lw::app::RunOptions ToTheLocations(const TempFolder& data, std::vector<int>& widths) {
  lw::app::RunOptions run;
  run.scene = "Menu";
  run.dataDir = data.Path().string();
  run.scriptText = kToTheLocations;
  run.seconds = 30;
  run.atEnd = [&widths](lw::Engine&) { widths = CardPictureWidths(); };
  return run;
}

TEST(LocationPicturesFlow, HeadlessEveryCardShowsItsPaintedPicture) {
  TempFolder data;
  std::vector<int> widths;
  const lw::app::RunResult result = lw::app::RunHeadless(ToTheLocations(data, widths));
  ASSERT_EQ(result.exitCode, lw::app::kExitOk) << result.error;
  EXPECT_EQ(result.summary["log_errors"], 0);
  EXPECT_EQ(widths, std::vector<int>(kLocations, 192));
  EXPECT_FALSE(fs::exists(data / "pictures"));
}

TEST(LocationPicturesFlow, InAWindowEveryCardShowsADrawingOfItsLocationKeptInTheDataFolder) {
  if (!lw::rendertest::Display().available())
    GTEST_SKIP() << "no display: " << lw::rendertest::Display().why();
  TempFolder data;
  std::vector<int> widths;
  lw::app::DesktopOptions options;
  options.run = ToTheLocations(data, widths);
  options.timed = true;
  options.window.width = 640;
  options.window.height = 360;
  options.window.hidden = true;
  options.window.gles = lw::rendertest::GlesWanted();
  std::string why;
  const auto first = lw::app::RunDesktop(options, why);
  if (!first) {
    if (lw::rendertest::GlesWanted()) FAIL() << "no GLES window: " << why;
    GTEST_SKIP() << "no window: " << why;
  }
  ASSERT_EQ(first->exitCode, lw::app::kExitOk) << first->error;
  EXPECT_EQ(first->summary["log_errors"], 0);
  EXPECT_EQ(widths, std::vector<int>(kLocations, 480));
  int files = 0;
  for (const auto& entry : fs::directory_iterator(data / "pictures")) {
    files += entry.path().extension() == ".png";
  }
  EXPECT_EQ(files, kLocations);
}

}  // namespace
