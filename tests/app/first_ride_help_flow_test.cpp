// The first-ride help as a new player meets it, in one run of the whole game from a fresh
// data folder: Splash → Menu → a ride left after 4 seconds (the help showed all along and
// is not stored as seen) → Menu → a ride of 12 seconds (the help shows for its first 10,
// then "FirstHelp" = 3) → Retry → Menu → a fourth ride: neither of the last two shows it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/headless.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/store/store.h"
#include "ride/game_play_manager.h"
#include "testkit/menu_paths.h"
#include "testkit/test_world.h"

namespace {

using lw::app::RunHeadless;
using lw::app::RunOptions;

// What each ride of the run showed, seen after every frame.
class HelpWatcher : public lw::app::RunFrontend {
 public:
  struct Ride {
    int frames = 0;
    int helpFrames = 0;      // frames with the help box on the screen
    int lastHelpFrame = -1;  // the ride's frame it was last seen in
    int firstHelpAtEnd = 0;  // the stored "FirstHelp" in the ride's last frame
  };
  std::vector<Ride> rides;

  bool FrameDone(lw::Engine&) override {
    GamePlayManager* manager = lw::FindObjectOfType<GamePlayManager>();
    if (!manager) {
      current_.reset();
      return true;
    }
    if (current_.get() != manager) {  // a new ride scene (a reload makes a new manager)
      current_ = manager;
      rides.emplace_back();
    }
    Ride& ride = rides.back();
    lw::GameObject* box = lw::GameObject::Find("HelpBox");
    if (box && box->activeInHierarchy()) {
      ++ride.helpFrames;
      ride.lastHelpFrame = ride.frames;
    }
    ride.firstHelpAtEnd = lw::PlayerPrefs::GetInt("FirstHelp", 0);
    ++ride.frames;
    return true;
  }

 private:
  lw::Ref<GamePlayManager> current_;
};

std::string Pause() { return "key down Escape\nwait 0.1\nkey up Escape\nwait 0.2\n"; }

TEST(FirstRideHelpFlow, ShownUntilOnceSeenInFullThenNeverAgain) {
  const std::string first = lw::testkit::kMenuToLevel1;
  // A returning player's way: the VR introduction is only offered once.
  std::string again = first;
  again.erase(again.find("press FirtTime_VRMode\n"), std::string("press FirtTime_VRMode\n").size());
  const std::string leave = Pause() + "press MenuButton\nawait scene Menu 20\n";
  const std::string script = first + "wait 4\n" + leave +     // ride 1
                             again + "wait 12\n" + Pause() +  // ride 2
                             "press RetryButton\nawait active GamePlayManager 10\nwait 3\n" +
                             leave +                    // ride 3
                             again + "wait 3\nquit\n";  // ride 4

  lw::testkit::TempFolder data;
  HelpWatcher watcher;
  RunOptions options;
  options.scene = "Splash";
  options.dataDir = data.path().string();
  options.scriptText = script;
  options.seconds = 200;
  options.frontend = &watcher;
  const lw::app::RunResult result = RunHeadless(options);
  ASSERT_EQ(result.exitCode, lw::app::kExitOk) << result.error;
  EXPECT_EQ(result.summary["scenes"],
            (nlohmann::ordered_json{"Splash", "Start", "Menu", "Level1", "Menu", "Level1", "Level1",
                                    "Menu", "Level1"}));
  ASSERT_EQ(watcher.rides.size(), 4u);
  const auto& r = watcher.rides;

  // Left after about 4 seconds: shown for all of it, not stored.
  EXPECT_GT(r[0].helpFrames, 4 * 60);
  EXPECT_GE(r[0].lastHelpFrame, r[0].frames - 30) << "still up when the ride was left";
  EXPECT_EQ(r[0].firstHelpAtEnd, 0);

  // Shown again, for the first 10 seconds only, and then stored as seen.
  EXPECT_NEAR(r[1].helpFrames, 10 * 60, 10);
  EXPECT_LT(r[1].lastHelpFrame, r[1].frames - 60);
  EXPECT_EQ(r[1].firstHelpAtEnd, 3);

  // Never again: neither after Retry nor from the menu.
  EXPECT_EQ(r[2].helpFrames, 0);
  EXPECT_EQ(r[3].helpFrames, 0);
  EXPECT_GT(r[3].frames, 60);
  EXPECT_EQ(result.summary["store"]["FirstHelp"], 3);
  EXPECT_EQ(result.summary["log_errors"], 0);
}

}  // namespace
