// The menu's wallet label as a first-time player watches it, frame by frame: the first-run
// bonus, a free-coins video watched while that count still runs (the video break stops
// game time), a bike bought, a ride left for the menu again. Each counted change may show
// in-between numbers for the length of a count (1.5 s; counting up it rests one below the
// target for the second half, as the truncating count does), but once a count is over the
// label shows the stored balance. It used to rest on 1499 of 1500 behind the video.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/headless.h"
#include "menus/total_currency.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/null_renderer.h"
#include "platform/render/renderer.h"
#include "platform/store/store.h"
#include "platform/ui/ui_elements.h"
#include "testkit/test_world.h"

namespace {

constexpr const char* kFirstTenMinutes = R"(
await scene Menu 10
await active MainMenu_Panel
wait 0.5
press FirtTime_VRMode
wait 1
press Btn_Menu_VideoAvialable
press RewardOfferWatch
wait 8
press Btn_Next
wait 1
press Bike_1
wait 1.5
press Mode_0
wait 0.3
press ModeNext
wait 0.3
press Location_0
wait 0.5
press ChoosePhone
press VRPanelNext
await scene Level1 20
wait 2
key down Escape
wait 0.1
key up Escape
wait 0.5
press MenuButton
await scene Menu 20
await active MainMenu_Panel
wait 2
quit
)";

// A count lasts duration seconds; a frame more covers the frame the change was made in.
const int kCountFrames = static_cast<int>(TotalCurrency::duration * 60) + 1;

// Watches the stored balance and the wallet label after every frame of the menu.
class WalletWatch : public lw::app::RunFrontend {
 public:
  void Attach(lw::Engine& engine) override {
    lw::Renderer::Install(&renderer_);
    engine.AddSystem(&renderer_);
  }
  bool FrameDone(lw::Engine&) override {
    ++frame_;
    const int stored = lw::PlayerPrefs::current() ? lw::PlayerPrefs::GetInt("TotalCurrency", 0) : 0;
    if (stored != lastStored_) {
      ++changes;
      lastStored_ = stored;
      changedAt_ = frame_;
    }
    lw::GameObject* go = lw::GameObject::Find("CoinLabel");
    auto* label = go ? go->GetComponent<lw::Text>() : nullptr;
    if (!label) return true;
    ++menuFrames;
    if (frame_ - changedAt_ > kCountFrames && label->text != std::to_string(stored)) {
      if (wrongFrames++ == 0) {
        firstWrong = "frame " + std::to_string(frame_) + ": the label reads " + label->text +
                     " with " + std::to_string(stored) + " stored, " +
                     std::to_string(frame_ - changedAt_) + " frames after the last change";
      }
    }
    return true;
  }

  int changes = 0, menuFrames = 0, wrongFrames = 0;
  std::string firstWrong;

 private:
  lw::NullRenderer renderer_;
  int frame_ = 0, changedAt_ = 0, lastStored_ = 0;
};

TEST(WalletCountFlow, OnceACountIsOverTheLabelShowsTheStoredBalance) {
  lw::testkit::TempFolder data;
  WalletWatch watch;
  lw::app::RunOptions options;
  options.scene = "Splash";
  options.dataDir = data.path().string();
  options.scriptText = kFirstTenMinutes;
  options.seconds = 90;
  options.frontend = &watch;
  const lw::app::RunResult run = lw::app::RunHeadless(options);
  ASSERT_EQ(run.exitCode, lw::app::kExitOk) << run.error;
  EXPECT_EQ(run.summary["scenes"],
            (nlohmann::ordered_json{"Splash", "Start", "Menu", "Level1", "Menu"}));
  // The starting coins, the bonus, the free coins and the bike: 1000, 1500, 2000, 0.
  EXPECT_EQ(run.summary["store"]["TotalCurrency"], 0);
  EXPECT_EQ(watch.changes, 4);
  EXPECT_GT(watch.menuFrames, 0);
  EXPECT_EQ(watch.wrongFrames, 0) << watch.firstWrong;
}

}  // namespace
