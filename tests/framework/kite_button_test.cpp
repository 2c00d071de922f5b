// The configurable button: presses reach Kite behaviours at once, actions run on release
// after the delay, released names select buttons by containment, submit skips the
// broadcast, every button type does its action, and the authoring check's log lines.
#include "framework/kite_button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "framework/kite.h"
#include "framework/kite_events.h"
#include "framework/product_config.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/services/os.h"
#include "platform/store/store.h"
#include "platform/ui/ui_elements.h"
#include "testkit/test_world.h"

namespace {

// Every raise of the hub and of the button broadcast, as "Event:payload".
std::vector<std::string> heard;

// Writes events into the shared list. buttonDown gets its own subscription beside the
// KiteEvents::All() list; Raised() later filters those lines out.
struct Recorder {
  void Listen() {
    auto listen = [this](KiteEvent& e) {
      // Capturing the reference is valid after the helper returns, since it refers to the event
      // object itself and not to the parameter.
      KiteEvents::Subscribe(e, this, e.name(), [&e](const KiteSender& s, const KiteEventArgs*) {
        heard.push_back(std::string(e.name()) + ":" + s.Text());
      });
    };
    for (KiteEvent* e : KiteEvents::All()) listen(*e);
    listen(KiteButton::buttonDown);
  }
};
Recorder recorder;

// Stands for a Kite that hears presses. It puts its own object name in front, so a line shows who
// received the press and from which button.
class Menu : public Kite {
 public:
  void OnButtonClick(const KiteSender& s, const KiteEventArgs*) override {
    heard.push_back(name() + " saw press:" + s.Text());
  }
};

// Has no behaviour of its own; the script button types only need something with an enabled flag.
class Switchable : public lw::Behaviour {};

// Three empty scenes in build order. The order matters: LoadNextLevel goes from Menu to Level1,
// and Level2 has no successor.
void Scenes(std::vector<lw::SceneDef>& out) {
  for (const char* n : {"Menu", "Level1", "Level2"}) {
    out.push_back({n, [] { return std::vector<lw::SceneStep>{}; }});
  }
}
std::vector<lw::SceneDef> BuildOrder() {
  std::vector<lw::SceneDef> out;
  Scenes(out);
  return out;
}

class KiteButtonTest : public ::testing::Test {
 protected:
  KiteButtonTest() : world(BuildOrder()) {}
  void SetUp() override {
    // Loaded before the list is cleared, so lines recorded up to then do not count.
    world.Load("Menu");
    heard.clear();
    recorder.Listen();
    ProductSettings product;
    product.app.identifier = "org.example.leanway";
    product.links.developerPageUrl = "https://example.org/dev";
    product.links.socialPageUrl = "https://example.org/social";
    product.links.promotedGameStoreUrl = "https://example.org/store/other";
    product.links.storePageUrlPrefix = "https://example.org/store?id=";
    // The configuration is shared by all tests, and one of them blanks an address; setting it anew
    // here keeps that change from carrying over.
    ProductConfig::Set(product);
  }

  // Type and references are set inside the build, before the button comes to life. Buttons stay in
  // the scene after a release, so a later release also runs them if its name contains theirs.
  KiteButton* Button(const std::string& name, ButtonType type,
                     const std::function<void(KiteButton&)>& setUp = {}) {
    engine().BeginBuild();
    auto* b = engine().CreateGameObject(name)->AddComponent<KiteButton>();
    b->SelectedButtonType = type;
    if (setUp) setUp(*b);
    engine().EndBuild();
    return b;
  }
  static void Press(KiteButton* b) { b->OnPointerDown({}); }
  // The action never runs inside OnPointerUp; even without a delay it needs a frame. Passing 0
  // frames leaves the run pending.
  void Release(KiteButton* b, int frames = 1) {
    b->OnPointerUp({});
    world.Step(frames);
  }
  static int Count(const std::string& line) {
    return static_cast<int>(std::count(heard.begin(), heard.end(), line));
  }
  // What was heard, without the broadcast itself.
  static std::vector<std::string> Raised() {
    std::vector<std::string> out;
    for (const auto& h : heard) {
      // Searching backwards from position 0 can only match at the start, which makes this a prefix
      // test.
      if (h.rfind("buttonDown:", 0) != 0) out.push_back(h);
    }
    return out;
  }

  lw::Engine& engine() { return world.engine(); }

  lw::testkit::TestWorld world;
};

TEST_F(KiteButtonTest, PressReachesKitesAtOnceAndTheActionRunsOnReleaseAfterItsDelay) {
  auto* menu = engine().CreateGameObject("MainMenu")->AddComponent<Menu>();
  auto* panel = engine().CreateGameObject("Panel");
  panel->SetActive(false);
  KiteButton* b = Button("Btn_Settings", ButtonType::TargetActiveOnly, [&](KiteButton& k) {
    k.ObjectToActivate = panel;
    k.DelayInAction = 0.5f;
  });
  Press(b);
  EXPECT_EQ(Count("MainMenu saw press:Btn_Settings"), 1);
  // About one second, twice the delay, so a run started by the press would have shown by now.
  world.Step(60);
  EXPECT_FALSE(panel->activeSelf());  // a press alone runs nothing

  // 20 frames are about 0.33 s of the 0.5 s delay. The click sound waits along with the action and
  // is not played at the release.
  Release(b, 20);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(Count("PlaySingleShotSound:Click"), 0);
  world.Step(20);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(Count("PlaySingleShotSound:Click"), 1);

  // Each release schedules its own run.
  panel->SetActive(false);
  // No frame passes between the two releases, so both runs wait at once. The 45 frames, about 0.75
  // s, complete both and raise the count from 1 to 3.
  Release(b, 0);
  Release(b, 45);
  EXPECT_EQ(Count("PlaySingleShotSound:Click"), 3);

  // An inactive Kite sees no press; an inactive button sends none.
  menu->gameObject()->SetActive(false);
  Press(b);
  EXPECT_EQ(Count("MainMenu saw press:Btn_Settings"), 1);
  b->gameObject()->SetActive(false);
  menu->gameObject()->SetActive(true);
  Press(b);
  EXPECT_EQ(Count("MainMenu saw press:Btn_Settings"), 1);
}

TEST_F(KiteButtonTest, APressOfTheUiButtonItSitsOnIsBroadcastAndRunsTheAction) {
  engine().CreateGameObject("MainMenu")->AddComponent<Menu>();
  engine().BeginBuild();
  auto* go = engine().CreateGameObject("Btn_Garage");
  // Both components share one object, so pressing the UI button has to drive the KiteButton
  // without a direct pointer call.
  auto* ui = go->AddComponent<lw::Button>();
  auto* b = go->AddComponent<KiteButton>();
  b->SelectedButtonType = ButtonType::KiteTweenScriptCall;
  b->kiteActionScriptIDName = "garageIn";
  engine().EndBuild();
  ASSERT_TRUE(ui->Press());
  EXPECT_EQ(Count("MainMenu saw press:Btn_Garage"), 1);
  world.Step(1);
  EXPECT_EQ(Count("KiteTweenCall:garageIn"), 1);
}

TEST_F(KiteButtonTest, ReleasedNameSelectsEveryButtonWhoseNameItContains) {
  KiteButton* play = Button("Btn_Play", ButtonType::KiteTweenScriptCall,
                            [](KiteButton& k) { k.kiteActionScriptIDName = "play"; });
  KiteButton* playVr = Button("Btn_Play_VR", ButtonType::KiteTweenScriptCall,
                              [](KiteButton& k) { k.kiteActionScriptIDName = "vr"; });
  // "Btn_Play_VR" contains "Btn_Play", so both buttons run.
  Release(playVr);
  EXPECT_EQ(Count("KiteTweenCall:play"), 1);
  EXPECT_EQ(Count("KiteTweenCall:vr"), 1);
  // The other way round there is no match: "Btn_Play" does not contain "Btn_Play_VR", and the vr
  // count stays at 1.
  Release(play);
  EXPECT_EQ(Count("KiteTweenCall:play"), 2);
  EXPECT_EQ(Count("KiteTweenCall:vr"), 1);

  // A button whose object is inactive runs nothing.
  play->gameObject()->SetActive(false);
  Release(playVr);
  EXPECT_EQ(Count("KiteTweenCall:play"), 2);
}

TEST_F(KiteButtonTest, SubmitRunsTheActionWithoutTheBroadcast) {
  engine().CreateGameObject("MainMenu")->AddComponent<Menu>();
  KiteButton* b = Button("Btn_Quit", ButtonType::EventGenerator);
  lw::BaseEventData data;
  // A submit carries the selected object instead of a pointer position.
  data.selected = b->gameObject();
  b->OnSubmit(data);
  world.Step(1);
  // The action and its click still run; only the press broadcast is left out.
  EXPECT_EQ(Raised(), (std::vector<std::string>{"PlaySingleShotSound:Click"}));
  EXPECT_EQ(Count("MainMenu saw press:Btn_Quit"), 0);
  EXPECT_EQ(Count("buttonDown:Btn_Quit"), 0);
}

// Types whose whole action is raising hub events (after the click).
TEST_F(KiteButtonTest, EventTypesRaiseTheirEvents) {
  struct Case {
    ButtonType type;
    std::vector<std::string> raised;
  };
  const Case cases[] = {
      {ButtonType::EventGenerator, {"PlaySingleShotSound:Click"}},
      {ButtonType::StopMusic, {"PlaySingleShotSound:Click", "MuteSound:"}},
      {ButtonType::StartMusic, {"PlaySingleShotSound:Click", "playSound:"}},
      {ButtonType::KiteActionScriptCall, {"PlaySingleShotSound:Click", "KiteActionCall:Doors"}},
      {ButtonType::KiteTweenScriptCall, {"PlaySingleShotSound:Click", "KiteTweenCall:Doors"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    heard.clear();
    KiteButton* b =
        Button("Btn", c.type, [](KiteButton& k) { k.kiteActionScriptIDName = "Doors"; });
    Release(b);
    // The order counts too: the click comes before the event of the type.
    EXPECT_EQ(Raised(), c.raised);
    // The next row uses the name "Btn" again, so a button left over would answer that release as
    // well and add its events.
    engine().Destroy(b->gameObject());
    world.Step(1);
  }
}

TEST_F(KiteButtonTest, PauseAndResumeSilenceAndStopGameTime) {
  // Both are built before the pause, and neither name contains the other, so each release runs one
  // button.
  KiteButton* pause = Button("Btn_Pause", ButtonType::GamePaused);
  KiteButton* resume = Button("Btn_Resume", ButtonType::Gameresumed);
  Release(pause);
  EXPECT_EQ(Raised(), (std::vector<std::string>{"PlaySingleShotSound:Click", "MuteSound:"}));
  EXPECT_EQ(lw::Time::timeScale(), 0);
  // With a time scale of 0 the clock does not move at all, so exact comparison is right after 30
  // frames.
  const double frozen = lw::Time::time();
  world.Step(30);
  EXPECT_EQ(lw::Time::time(), frozen);

  heard.clear();
  Release(resume);  // runs with game time stopped: a zero delay waits one frame only
  EXPECT_EQ(Raised(), (std::vector<std::string>{"PlaySingleShotSound:Click", "playSound:"}));
  EXPECT_EQ(lw::Time::timeScale(), 1);
}

TEST_F(KiteButtonTest, StateTypesSwitchObjectsBehavioursAndSavedValues) {
  auto* a = engine().CreateGameObject("A");
  auto* b = engine().CreateGameObject("B");
  a->SetActive(false);
  auto* script = engine().CreateGameObject("S")->AddComponent<Switchable>();

  Release(Button("Btn1", ButtonType::TargetActiveDeactiveParent, [&](KiteButton& k) {
    k.ObjectToActivate = a;
    k.ObjectToDeActivate = b;
  }));
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());

  Release(Button("Btn2", ButtonType::TargetActiveOnly, [&](KiteButton& k) {
    k.ObjectToActivate = b;
    // This type ignores ObjectToDeActivate: a was switched on by the first button and has to stay
    // on.
    k.ObjectToDeActivate = a;
  }));
  EXPECT_TRUE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());

  Release(Button("Btn3", ButtonType::ScriptDisable, [&](KiteButton& k) { k.behaviour = script; }));
  EXPECT_FALSE(script->enabled());
  Release(Button("Btn4", ButtonType::ScriptActive, [&](KiteButton& k) { k.behaviour = script; }));
  EXPECT_TRUE(script->enabled());
  // Missing references are skipped.
  Release(Button("Btn5", ButtonType::TargetActiveDeactiveParent));

  Release(Button("Btn6", ButtonType::SetPlayerPrefence, [](KiteButton& k) {
    // For this type stringValue is the key and levelToLoad the text saved under it.
    k.stringValue = "nextLevel";
    k.levelToLoad = "Level3";
  }));
  EXPECT_EQ(lw::PlayerPrefs::GetString("nextLevel"), "Level3");

  Release(Button("Btn7", ButtonType::SetPlayerPrefenceInt,
                 [](KiteButton& k) { k.levelToLoad = "12"; }));
  // The integer type uses the fixed key "PlayerIndex" and takes only its value from the button.
  EXPECT_EQ(lw::PlayerPrefs::GetInt("PlayerIndex"), 12);
  // Trailing letters, empty text, a number above the 32-bit limit of 2147483647 and a fraction are
  // all refused, and the saved 12 stays. The button for the empty text is called just "Bad", so it
  // runs again with the two releases after it, still without saving.
  for (const char* bad : {"12a", "", "9999999999", "1.5"}) {
    Release(Button(std::string("Bad") + bad, ButtonType::SetPlayerPrefenceInt,
                   [bad](KiteButton& k) { k.levelToLoad = bad; }));
    EXPECT_EQ(lw::PlayerPrefs::GetInt("PlayerIndex"), 12) << bad;
  }
  EXPECT_TRUE(world.log().Contains("not a whole number", lw::LogLevel::Warning));
}

TEST_F(KiteButtonTest, LinkTypesOpenTheirPages) {
  struct Case {
    ButtonType type;
    std::string link;
  };
  const Case cases[] = {
      {ButtonType::OpenUrl, "https://example.org/dev"},
      {ButtonType::FbLike, "https://example.org/social"},
      {ButtonType::PramoteGame, "https://example.org/store/other"},
      {ButtonType::OpenReview, "https://example.org/store?id=org.example.leanway"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // The running number keeps the names apart, so an earlier link button is not run again by a
    // later release.
    Release(Button("Btn_Link" + std::to_string(n++), c.type));
    ASSERT_FALSE(lw::OS::openedLinks().empty());
    // The store page link is put together from the configured prefix and the application
    // identifier.
    EXPECT_EQ(lw::OS::openedLinks().back(), c.link);
  }
  EXPECT_EQ(lw::OS::openedLinks().size(), 4u);
  EXPECT_EQ(Count("OpenMoreGames:"), 1);  // only after the developer page

  // An address the product does not set is logged, not opened.
  ProductSettings product = ProductConfig::Get();
  product.links.socialPageUrl.clear();
  ProductConfig::Set(product);
  Release(Button("Btn_Fb", ButtonType::FbLike));
  // Still four, as the blank address adds no entry.
  EXPECT_EQ(lw::OS::openedLinks().size(), 4u);
  EXPECT_TRUE(world.log().Contains("socialPageUrl", lw::LogLevel::Warning));
}

TEST_F(KiteButtonTest, SceneTypesLoadReloadAndQuit) {
  // Five frames leave time for the action's own frame and for the scene change after it.
  Release(Button("Btn_Next", ButtonType::LoadNextLevel), 5);
  EXPECT_EQ(lw::SceneManager::GetActiveScene().name(), "Level1");

  Release(
      Button("Btn_Load", ButtonType::LoadLevel, [](KiteButton& k) { k.levelToLoad = "Level2"; }),
      5);
  EXPECT_EQ(lw::SceneManager::GetActiveScene().name(), "Level2");

  // Reloading keeps the scene name, so only the longer history shows that a load took place.
  const size_t loads = engine().sceneHistory().size();
  Release(Button("Btn_Retry", ButtonType::LoadedLevel), 2);
  EXPECT_EQ(lw::SceneManager::GetActiveScene().name(), "Level2");
  EXPECT_EQ(engine().sceneHistory().size(), loads + 1);

  // Past the last scene: logged by the engine, nothing loads.
  Release(Button("Btn_Next", ButtonType::LoadNextLevel), 5);
  EXPECT_EQ(lw::SceneManager::GetActiveScene().name(), "Level2");

  Release(Button("Btn_Exit", ButtonType::ApplicationQuit));
  EXPECT_TRUE(engine().quitRequested());
  EXPECT_TRUE(world.log().Contains("Exit"));
}

TEST_F(KiteButtonTest, AuthoringCheckNamesTheMissingReference) {
  struct Case {
    ButtonType type;
    const char* line;  // nullptr: nothing to report
  };
  const Case cases[] = {
      {ButtonType::ScriptActive, "Btn_X plz give reference to behaviour variable"},
      {ButtonType::ScriptDisable, "Btn_X plz give reference to behaviour variable"},
      {ButtonType::TargetActiveDeactiveParent,
       "Btn_X plz give reference to ObjectToActivate variable"},
      {ButtonType::TargetActiveOnly, "Btn_X plz give reference to ObjectToActivate variable"},
      {ButtonType::LoadLevel, nullptr},
  };
  for (const Case& c : cases) {
    // The log collects across rows, and an old error line would satisfy or break the next check.
    world.log().Clear();
    KiteButton* b = Button("Btn_X", c.type);
    // Called directly on the button, without a press or release; the check only writes to the log.
    b->OnValidate();
    if (c.line) {
      EXPECT_TRUE(world.log().Contains(c.line, lw::LogLevel::Error)) << c.line;
    } else {
      // A type that needs no object reference must not log an error, even with none set.
      EXPECT_EQ(world.log().errors(), 0);
    }
    engine().Destroy(b->gameObject());
    world.Step(1);
  }
}

}  // namespace
