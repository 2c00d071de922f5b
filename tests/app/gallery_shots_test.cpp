// Every shot of the screen gallery (scripts/gallery/shots.txt), played headless as the
// gallery plays it windowed: each path a player takes to a screen or panel of the menu
// and the rides runs to its end, and no picture on the way is missing (an unknown
// sprite is a logged error, so it shows in the summary's log_errors). Each shot is its
// own process, as in the gallery. Also: a picture the product settings name that does
// not exist is reported, once, and counted in log_errors.
#include "testkit/gallery_shots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "testkit/process.h"
#include "testkit/test_world.h"

namespace {

using lw::testkit::TempFolder;
using nlohmann::json;

int UnknownSpriteLines(const std::string& err) {
  int n = 0;
  for (auto at = err.find("unknown sprite '"); at != std::string::npos;
       at = err.find("unknown sprite '", at + 1))
    ++n;
  return n;
}

class GalleryShot : public ::testing::TestWithParam<lw::testkit::GalleryShot> {};

TEST_P(GalleryShot, PlaysToItsEndWithEveryPictureItShows) {
  TempFolder data;
  const lw::testkit::GalleryCommand command =
      lw::testkit::GalleryShotCommand(GetParam(), data.path().string());
  ASSERT_EQ(command.error, "");
  const lw::testkit::ProcessOutcome o = lw::testkit::RunLeanway(command.args, command.env);
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(UnknownSpriteLines(o.err), 0) << o.err;
  const json summary = json::parse(o.out, nullptr, false);
  ASSERT_TRUE(summary.is_object()) << o.out;
  EXPECT_EQ(summary["log_errors"], 0) << o.err;
}

INSTANTIATE_TEST_SUITE_P(Shots, GalleryShot, ::testing::ValuesIn(lw::testkit::ReadGalleryShots()),
                         [](const auto& info) {
                           return lw::testkit::GalleryTestName(info.param.name);
                         });

TEST(GalleryShots, TheListNamesEveryMenuPanelAndRidePanelOnce) {
  std::vector<std::string> names, scripts;
  for (const lw::testkit::GalleryShot& shot : lw::testkit::ReadGalleryShots()) {
    EXPECT_EQ(std::find(names.begin(), names.end(), shot.name), names.end()) << shot.name;
    names.push_back(shot.name);
    scripts.push_back(shot.script);
    EXPECT_FALSE(shot.scene.empty()) << shot.name;
    EXPECT_FALSE(shot.script.empty()) << shot.name;
    EXPECT_TRUE(std::filesystem::is_regular_file(lw::testkit::GalleryFolder() + shot.script))
        << shot.name << ": " << shot.script;
  }
  for (const char* expected :
       {"menu-main",         "menu-garage",       "menu-modes",     "menu-locations",
        "menu-vr-choice",    "menu-gamepad",      "menu-controls",  "menu-coin-store",
        "menu-settings",     "menu-quit",         "menu-first-run", "ride-pause",
        "ride-revive",       "ride-double-coins", "ride-finish",    "ride-fail",
        "ride-reward-error", "ride-wifi-error",   "ride-rating",    "level1-phone",
        "level2-phone",      "level3-phone",      "level4-phone",   "level1-vr",
        "level2-vr",         "level3-vr",         "level4-vr"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  }
}

TEST(GalleryShots, APictureTheSettingsNameThatDoesNotExistIsOneCountedError) {
  TempFolder data;
  std::ofstream(data / "product.json")
      << R"({"links": {"promotedGames": [{"package": "com.leanway.x", "bannerLink": "",
           "popupLink": "", "picture": "NoSuchPromoPicture"}]}})";
  std::ofstream(data / "menu.txt") << "await scene Menu 20\nawait active MainMenu_Panel\nwait 1\n"
                                      "press FirtTime_VRMode\nwait 1\nquit\n";
  const lw::testkit::ProcessOutcome o = lw::testkit::RunLeanway(
      "--headless --scene Splash --seconds 60 --script '" + (data / "menu.txt").string() +
          "' --data-dir '" + (data / "state").string() + "'",
      "LEANWAY_CONFIG='" + (data / "product.json").string() + "'");
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(UnknownSpriteLines(o.err), 1) << o.err;
  EXPECT_NE(o.err.find("unknown sprite 'NoSuchPromoPicture'"), std::string::npos) << o.err;
  const json summary = json::parse(o.out, nullptr, false);
  ASSERT_TRUE(summary.is_object()) << o.out;
  EXPECT_EQ(summary["log_errors"], 1) << o.err;
}

}  // namespace
