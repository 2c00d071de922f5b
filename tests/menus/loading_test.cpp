// The start and loading flow: the splash bar, the start screen's floored percentage, the
// loading screen's progress ball, rounded percentage and music fade, and how each loader
// picks its scene.
#include "menus/loading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/sound_manager.h"
#include "menu_fixture.h"
#include "menus/dont_destroy.h"
#include "menus/splash_screen.h"
#include "menus/start_screen.h"
#include "platform/audio/audio.h"
#include "platform/core/time.h"
#include "platform/render/null_renderer.h"
#include "platform/store/store.h"
#include "platform/window/screen.h"

namespace {

// A scene of `steps` build steps, so a load's progress goes 0.9/steps a frame.
lw::SceneDef Stepped(const std::string& name, int steps) {
  // The lambda captures name and steps by value, because the scene definition holds on to it after
  // this call has returned. Each step adds one object, so "Next" with two steps builds "NextPart0"
  // and "NextPart1".
  return {name, [name, steps] {
            std::vector<lw::SceneStep> out;
            for (int i = 0; i < steps; ++i) {
              out.push_back([name, i] { lw::NewGameObject(name + "Part" + std::to_string(i)); });
            }
            return out;
          }};
}

// Runs the loaders from the scene "Here". "Next" stands right after it in the list and is the
// scene expected when a loader is given no name. The step counts fix the progress values checked
// below: halves for "Next", sevenths for "Named".
class LoadingFlowTest : public ::testing::Test {
 protected:
  LoadingFlowTest()
      : world(
            {Stepped("Here", 1), Stepped("Next", 2), Stepped("GamePlay", 1), Stepped("Named", 7)}) {
    world.Load("Here");
  }
  std::string Scene() { return world.engine().activeScene().name(); }
  // Components added in build wake at EndBuild, so the fields a test sets on them are in place by
  // then.
  void Build(const std::function<void()>& build) {
    world.engine().BeginBuild();
    build();
    world.engine().EndBuild();
  }

  lw::testkit::TestWorld world;
};

TEST_F(LoadingFlowTest, SplashFillsItsBarByTheNextScenesBuildAndKeepsTheScreenAwake) {
  lw::Image* bar = nullptr;
  SplashScreen* splash = nullptr;
  Build([&] {
    bar = lw::NewGameObject("Bar")->AddComponent<lw::Image>();
    splash = lw::NewGameObject("Splash")->AddComponent<SplashScreen>();
    splash->LoadingBar = bar;
  });
  world.Step();  // Start, then the first of the two steps of "Next"
  EXPECT_TRUE(lw::Screen::neverSleep());
  ASSERT_TRUE(splash->async);
  EXPECT_EQ(splash->async->sceneName(), "Next");
  splash->loadMenuLevel();  // a second call starts nothing
  world.Step();
  EXPECT_NEAR(bar->fillAmount(), 0.5f, 1e-5f) << "progress 0.45 is half the bar";
  world.Step(2);
  EXPECT_EQ(Scene(), "Next");
}

// Counts the warm-ups asked for, and the frames drawn before each.
struct WarmUpCounter final : lw::NullRenderer {
  void WarmUp() override { framesAtWarmUps.push_back(stats().frames); }
  std::vector<std::int64_t> framesAtWarmUps;
};

TEST_F(LoadingFlowTest, SplashPreparesTheShadersOnceBehindItsFirstFrame) {
  WarmUpCounter renderer;
  lw::Renderer::Install(&renderer);
  world.engine().AddSystem(&renderer);
  Build([] { lw::NewGameObject("Splash")->AddComponent<SplashScreen>(); });
  world.Step(4);  // past the load of "Next"
  EXPECT_EQ(Scene(), "Next");
  EXPECT_EQ(renderer.framesAtWarmUps, std::vector<std::int64_t>{1})
      << "once, with the splash's first frame already drawn";
  // The renderer is a local of this test, while world lives until the fixture is destroyed. Both
  // pointers to it must be withdrawn before the test returns, or they would dangle.
  world.engine().RemoveSystem(&renderer);
  lw::Renderer::Install(nullptr);
}

TEST_F(LoadingFlowTest, StartScreenReportsTheStartAndShowsAFlooredPercentage) {
  lw::Slider* bar = nullptr;
  lw::Text* percent = nullptr;
  Build([&] {
    auto* start = lw::NewGameObject("Start")->AddComponent<StartScreen>();
    start->levelName = "Named";
    bar = lw::NewGameObject("Bar")->AddComponent<lw::Slider>();
    // The bar is checked in percent, up to 90 * 6 / 7 = 77.1, so its range has to hold such
    // values.
    bar->maxValue = 100;
    percent = lw::NewGameObject("Percent")->AddComponent<lw::Text>();
    start->LoadingBar = bar;
    start->LoadingPerctange = percent;
  });
  // progress after k of 7 steps: 0.9 k / 7, shown floored.
  const char* expected[] = {"0%", "12%", "25%", "38%", "51%", "64%", "77%"};
  world.Step();  // the routine's first look: nothing built yet
  EXPECT_EQ(lw::Analytics::recordedNames(), std::vector<std::string>{"GameSplash"});
  // Each pass looks first and steps afterwards, so pass k sees k steps built. For k = 2 progress
  // is 0.9 * 2 / 7 = 0.257, shown as "25%" where rounding would give 26%. Unlike the splash bar,
  // this percentage is not scaled up by 1 / 0.9.
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(percent->text, expected[k]) << "after " << k << " steps";
    EXPECT_NEAR(bar->value(), 90.0f * k / 7, 1e-3f);
    world.Step();
  }
  world.Step(2);
  EXPECT_EQ(Scene(), "Named");
}

class LoadingScreenTest : public LoadingFlowTest {
 protected:
  // A sound system whose music loop plays at `volume`, and an inactive loading screen.
  // `keep`: the objects survive the load, so the last frame's values can be read.
  void MakeScreen(Loading::loadingType type, const std::string& value, float volume = 0.8f,
                  bool keep = false) {
    Build([&] {
      lw::GameObject* sounds = lw::NewGameObject("SoundController");
      sounds->AddComponent<SoundController>();
      lw::GameObject* music = lw::NewGameObject("MainMenuMusic", sounds->transform());
      source = music->AddComponent<lw::AudioSource>();
      source->loop = true;
      source->volume = volume;
      screen = lw::NewGameObject("LoadingScreen");
      loading = screen->AddComponent<Loading>();
      loading->currentType = type;
      loading->value = value;
      ball = lw::NewGameObject("Ball")->AddComponent<lw::Image>();
      text = lw::NewGameObject("Text")->AddComponent<lw::Text>();
      fade = lw::NewGameObject("Fade")->AddComponent<lw::Image>();
      // A fade of zero length clears the black image at once, so the fade a test sees after
      // activation was started by the loading screen.
      fade->CrossFadeAlpha(0, 0, false);
      loading->progressBallImage = ball;
      loading->loadinTextCount = text;
      loading->fadeBlack = fade;
      // Switched off while still inside the build, so the screen does not begin a load until a
      // test activates it.
      screen->SetActive(false);
      if (keep) {
        // The music source is a child of SoundController, so it is the root of each object that
        // gets marked to survive the load.
        for (lw::Component* c :
             std::initializer_list<lw::Component*>{source, loading, ball, text, fade}) {
          lw::DontDestroyOnLoad(c->transform()->root()->gameObject());
        }
      }
    });
    // One frame lets the new objects settle before a test activates the screen.
    world.Step();
  }

  // Plain pointers to objects the scene owns. Without keep they are not to be used once another
  // scene has replaced this one; MakeScreen sets them afresh on each call.
  lw::GameObject* screen = nullptr;
  Loading* loading = nullptr;
  lw::AudioSource* source = nullptr;
  lw::Image* ball = nullptr;
  lw::Text* text = nullptr;
  lw::Image* fade = nullptr;
};

TEST_F(LoadingScreenTest, ProgressDrivesBallPercentageAndMusicFade) {
  MakeScreen(Loading::loadingType::NextLevel, "", 0.8f, true);
  screen->SetActive(true);
  // No frame has run since SetActive, so these values are set by the activation itself: the text
  // begins at "1%" although the ball is empty.
  EXPECT_EQ(text->text, "1%");
  EXPECT_EQ(ball->fillAmount(), 0.0f);
  EXPECT_EQ(loading->bgMusic.get(), source);
  EXPECT_FLOAT_EQ(loading->startingVolume, 0.8f);
  EXPECT_TRUE(fade->isFading());

  world.Step();  // the first of two steps is built: progress 0.45
  world.Step();
  EXPECT_NEAR(ball->fillAmount(), 0.5f, 1e-5f);
  EXPECT_EQ(text->text, "50%");
  // Progress 0.45 of the 0.9 a load reaches before its switch is 0.5, and the volume is 0.8 * (1 -
  // 0.5) = 0.4.
  EXPECT_NEAR(source->volume, 0.4f, 1e-5f) << "half the starting volume";
  world.Step();  // progress 0.9 shown, and the scene switches at the end of this frame
  EXPECT_EQ(Scene(), "Next");
  // These reads come after the switch to "Next" and work only because MakeScreen was called with
  // keep set.
  EXPECT_EQ(ball->fillAmount(), 1.0f);
  EXPECT_EQ(text->text, "100%");
  EXPECT_EQ(source->volume, 0.0f);
}

TEST_F(LoadingScreenTest, PicksTheSceneByNameByStoredNameOrDefault) {
  struct Case {
    Loading::loadingType type;
    std::string value;
    std::string stored;  // under the key named by value; empty: none
    std::string expected;
  };
  const Case cases[] = {
      {Loading::loadingType::LoadFromStringValue, "Named", "", "Named"},
      {Loading::loadingType::LoadFromPlayerPrefence, "NextScene", "Named", "Named"},
      {Loading::loadingType::LoadFromPlayerPrefence, "NextScene", "", "GamePlay"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected + " from '" + c.value + "'");
    // Loading "Here" again drops the previous case's objects, so one loading screen exists per
    // case.
    world.Load("Here");
    // The last two cases share the key "NextScene". Without this the third would find the second's
    // "Named" and not fall back to "GamePlay".
    lw::PlayerPrefs::DeleteAll();
    if (!c.stored.empty()) lw::PlayerPrefs::SetString(c.value, c.stored);
    MakeScreen(c.type, c.value);
    screen->SetActive(true);
    // Checked without stepping: the load must exist as soon as the screen is active, and its scene
    // name is already settled.
    ASSERT_TRUE(loading->async);
    EXPECT_EQ(loading->async->sceneName(), c.expected);
  }
}

TEST_F(LoadingScreenTest, EachActivationStartsANewLoadAndNoMusicIsFine) {
  MakeScreen(Loading::loadingType::LoadFromStringValue, "Named");
  // Destroying the controller takes its music child along, and the frame after it completes the
  // removal before the screen looks for music. From here on source must not be read.
  lw::Destroy(lw::GameObject::Find("SoundController"));
  world.Step();
  screen->SetActive(true);
  auto first = loading->async;
  EXPECT_FALSE(loading->bgMusic);
  screen->SetActive(false);
  screen->SetActive(true);
  EXPECT_NE(loading->async, first);
  // "Named" has seven build steps, so ten frames leave room for the switch that follows them.
  world.Step(10);
  EXPECT_EQ(Scene(), "Named");
  EXPECT_EQ(world.log().errors(), 0);
}

// "Keep" is made in "Here" and looked up again after "Named" has replaced that scene, so finding
// it shows that it outlived the load.
TEST_F(LoadingFlowTest, DontDestroyKeepsItsObjectAndQualityManagerSets60) {
  Build([&] {
    lw::GameObject* keep = lw::NewGameObject("Keep");
    keep->AddComponent<DontDestroy>();
    keep->AddComponent<QualityManager>();
  });
  world.Step();
  EXPECT_EQ(lw::Time::targetFrameRate(), 60);
  world.engine().LoadScene("Named");
  world.Step(2);
  EXPECT_EQ(Scene(), "Named");
  EXPECT_NE(lw::GameObject::Find("Keep"), nullptr);
}

}  // namespace
