// Every shot of the screen gallery (scripts/gallery/shots.txt), played headless as the
// gallery plays it windowed: each path a player takes to a screen or panel of the menu
// and the rides runs to its end, and no picture on the way is missing (an unknown
// sprite is a logged error, so it shows in the summary's log_errors). Each shot is its
// own process, as in the gallery. Also: a picture the product settings name that does
// not exist is reported, once, and counted in log_errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/process.h"
#include "testkit/test_world.h"

namespace {

using lw::testkit::TempFolder;
using nlohmann::json;

const std::string kGallery = std::string(LEANWAY_SOURCE_DIR) + "/scripts/gallery/";

struct Shot {
  std::string name, scene, script;
  std::vector<std::string> options;
};

void PrintTo(const Shot& shot, std::ostream* os) { *os << shot.name; }

std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::vector<Shot> ReadShots() {
  std::vector<Shot> shots;
  std::ifstream file(kGallery + "shots.txt");
  for (std::string line; std::getline(file, line);) {
    if (Trim(line).empty() || Trim(line)[0] == '#') continue;
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '|');) fields.push_back(Trim(field));
    Shot shot;
    shot.name = fields.size() > 0 ? fields[0] : "";
    shot.scene = fields.size() > 1 ? fields[1] : "";
    shot.script = fields.size() > 3 ? fields[3] : "";
    std::istringstream words(fields.size() > 2 ? fields[2] : "");
    for (std::string word; words >> word;) {
      if (word != "-") shot.options.push_back(word);
    }
    shots.push_back(std::move(shot));
  }
  return shots;
}

int UnknownSpriteLines(const std::string& err) {
  int n = 0;
  for (auto at = err.find("unknown sprite '"); at != std::string::npos;
       at = err.find("unknown sprite '", at + 1))
    ++n;
  return n;
}

class GalleryShot : public ::testing::TestWithParam<Shot> {};

TEST_P(GalleryShot, PlaysToItsEndWithEveryPictureItShows) {
  const Shot& shot = GetParam();
  TempFolder data;
  std::string args = "--headless --scene " + shot.scene + " --script '" + kGallery + shot.script +
                     "' --seed 7 --seconds 240 --data-dir '" + data.Path().string() + "'";
  std::string env;
  for (const std::string& option : shot.options) {
    if (option == "vr" || option == "autopilot") {
      args += " --" + option;
    } else if (option.rfind("config=", 0) == 0) {
      env = "LEANWAY_CONFIG='" + kGallery + option.substr(7) + "'";
    } else {
      ADD_FAILURE() << shot.name << ": unknown option " << option;
    }
  }
  const lw::testkit::ProcessOutcome o = lw::testkit::RunLeanway(args, env);
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(UnknownSpriteLines(o.err), 0) << o.err;
  const json summary = json::parse(o.out, nullptr, false);
  ASSERT_TRUE(summary.is_object()) << o.out;
  EXPECT_EQ(summary["log_errors"], 0) << o.err;
}

std::string ShotName(const ::testing::TestParamInfo<Shot>& info) {
  std::string name = info.param.name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Shots, GalleryShot, ::testing::ValuesIn(ReadShots()), ShotName);

TEST(GalleryShots, TheListNamesEveryMenuPanelAndRidePanelOnce) {
  std::vector<std::string> names, scripts;
  for (const Shot& shot : ReadShots()) {
    EXPECT_EQ(std::find(names.begin(), names.end(), shot.name), names.end()) << shot.name;
    names.push_back(shot.name);
    scripts.push_back(shot.script);
    EXPECT_TRUE(std::ifstream(kGallery + shot.script).good()) << shot.script;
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
