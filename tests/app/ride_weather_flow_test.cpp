// The rainy city's weather as a player meets it from a first start: menu → Level1 →
// RETRY from the pause panel → again. The run manager's toggle counts run starts since the
// program started and brings the weather (rain and its sound) on every second one: not on
// the first ride, on the second, not on the third.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/headless.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/null_renderer.h"
#include "platform/render/renderer.h"
#include "ride/game_play_manager.h"
#include "testkit/menu_paths.h"
#include "testkit/test_world.h"

namespace {

// Rides a while, then RETRY from the pause panel.
constexpr const char* kRetry = R"(
wait 4
key down Escape
wait 0.1
key up Escape
await active RetryButton 5
press RetryButton
await scene Level1 20
)";

// Notes, for every run start, whether the rain came and whether its sound played.
class WeatherWatch : public lw::app::RunFrontend {
 public:
  struct Ride {
    bool rain = false;
    bool rainSound = false;
  };
  std::vector<Ride> rides;

  void Attach(lw::Engine& engine) override {
    lw::Renderer::Install(&renderer_);
    engine.AddSystem(&renderer_);
  }
  bool FrameDone(lw::Engine& engine) override {
    GamePlayManager* run = GamePlayManager::Static.get();
    if (engine.activeScene().name() != "Level1" || !run) return true;
    if (last_.get() != run) {  // a retry's run manager is a new one
      last_ = run;
      rides.emplace_back();
    }
    if (lw::GameObject* rain = lw::GameObject::Find("Rain")) {
      rides.back().rain = true;
      if (auto* sound = rain->GetComponent<lw::AudioSource>()) {
        rides.back().rainSound = rides.back().rainSound || sound->isPlaying();
      }
    }
    return true;
  }

 private:
  lw::Ref<GamePlayManager> last_;
  lw::NullRenderer renderer_;
};

TEST(RideWeatherFlow, TheRainComesOnEverySecondRideFromTheFirstStart) {
  lw::testkit::TempFolder data;
  lw::testkit::ScopedEnv quiet("ALSOFT_DRIVERS", "null");  // a device that plays nothing
  WeatherWatch watch;
  lw::app::RunOptions options;
  options.scene = "Splash";
  options.dataDir = data.path().string();
  options.scriptText = std::string(lw::testkit::kMenuToLevel1) + kRetry + kRetry + "wait 4\nquit\n";
  options.seconds = 120;
  options.frontend = &watch;
  const lw::app::RunResult run = lw::app::RunHeadless(options);
  ASSERT_EQ(run.exitCode, lw::app::kExitOk) << run.error;
  ASSERT_EQ(watch.rides.size(), 3u);
  const bool expected[] = {false, true, false};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE("ride " + std::to_string(i + 1));
    EXPECT_EQ(watch.rides[i].rain, expected[i]);
    EXPECT_EQ(watch.rides[i].rainSound, expected[i]);
  }
}

}  // namespace
