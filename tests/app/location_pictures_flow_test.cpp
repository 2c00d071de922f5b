// A player's way to the location screen shows a picture on every location card: headless
// the painted one (and no folder made), in a window the renderer's drawing of that
// location, kept in the data folder for the next start; no error on the way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/headless.h"
#include "platform/core/game_object.h"
#include "platform/render/screenshot.h"
#include "platform/render_fixture.h"
#include "platform/ui/sprite_registry.h"
#include "platform/ui/ui_elements.h"
#include "testkit/process.h"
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
  run.dataDir = data.path().string();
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

// The game itself in a window (a child process: the GL driver leaves allocations the leak
// check would count), twice on one data folder: the first start draws the four pictures
// and keeps them, the second reads them and draws none.
TEST(LocationPicturesFlow, InAWindowTheCardsAreDrawnAtTheFirstStartAndReadBackAtTheNext) {
  if (!lw::rendertest::Display().available())
    GTEST_SKIP() << "no display: " << lw::rendertest::Display().why();
  TempFolder data;
  const fs::path script = data / "to-the-locations.txt";
  std::ofstream(script) << kToTheLocations;
  const std::string args = std::string(lw::rendertest::GlesWanted() ? "--gles " : "") +
                           "--scene Menu --seconds 30 --script '" + script.string() +
                           "' --data-dir '" + (data / "d").string() + "'";
  const lw::testkit::ProcessOutcome first =
      lw::testkit::RunLeanway(args, lw::testkit::WithoutLeakCheck());
  if (first.code == 1 && first.err.find("no window") != std::string::npos) {
    if (lw::rendertest::GlesWanted()) FAIL() << first.err;
    GTEST_SKIP() << first.err;
  }
  ASSERT_EQ(first.code, 0) << first.err;
  EXPECT_EQ(nlohmann::json::parse(first.out)["log_errors"], 0);
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(data / "d" / "pictures")) {
    files.push_back(entry.path());
  }
  ASSERT_EQ(files.size(), static_cast<std::size_t>(kLocations));
  for (int i = 0; i < kLocations; ++i) {
    const std::string card = "Location_" + std::to_string(i);
    EXPECT_NE(first.err.find("drew " + card), std::string::npos) << card;
  }
  for (const fs::path& file : files) {
    const lw::PixelImage image = lw::ReadPng(file);
    EXPECT_EQ(image.width, 480) << file;
    EXPECT_EQ(image.height, 270) << file;
  }

  const lw::testkit::ProcessOutcome second =
      lw::testkit::RunLeanway(args, lw::testkit::WithoutLeakCheck());
  ASSERT_EQ(second.code, 0) << second.err;
  EXPECT_EQ(nlohmann::json::parse(second.out)["log_errors"], 0);
  EXPECT_EQ(second.err.find("location pictures: drew"), std::string::npos) << second.err;
  EXPECT_EQ(std::distance(fs::directory_iterator(data / "d" / "pictures"), {}), kLocations);
}

}  // namespace
