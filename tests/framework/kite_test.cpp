// The behaviour base Kite (button presses while active, hub shortcuts, class-wide values)
// and KiteHelper::waitThenCallback on game time.
#include "framework/kite.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/kite_button.h"
#include "framework/kite_events.h"
#include "framework/kite_helper.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace {

// Runs Kite components on an engine and checks what reaches them and what they send out. Presses
// are raised directly on KiteButton::buttonDown, and a menu that hears one adds a line here, so
// the list shows who was subscribed at that moment. Other tests probe the hub events behind the
// shortcuts, the class-wide values and scene loading. The last group starts a waiting coroutine on
// a menu and steps frames to see whether its callback runs.
std::vector<std::string> clicks;

class Menu : public Kite {
 public:
  void OnButtonClick(const KiteSender& s, const KiteEventArgs*) override {
    clicks.push_back(name() + ":" + s.Text());
  }
};

// Has activation steps of its own and keeps the base steps.
class MenuWithOwnSteps : public Menu {
 public:
  int enables = 0;

 protected:
  // The call to Menu::OnEnable keeps the subscription to presses; without it the menu would hear
  // nothing, like MenuReplacingSteps.
  void OnEnable() override {
    Menu::OnEnable();
    ++enables;
  }
  void OnDisable() override { Menu::OnDisable(); }
};

// Replaces the base steps, and so hears no presses.
class MenuReplacingSteps : public Menu {
 protected:
  void OnEnable() override {}
  void OnDisable() override {}
};

class KiteTest : public ::testing::Test {
 protected:
  void SetUp() override { clicks.clear(); }
  // Steps n frames of 1/60 s, so 30 frames are about 0.5 s at time scale 1.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
  }
  static void Press(const char* button) { KiteEvents::Raise(KiteButton::buttonDown, button); }

  lw::Engine engine;
};

TEST_F(KiteTest, PressesReachAKiteOnlyWhileItIsActive) {
  auto* go = engine.CreateGameObject("main menu");
  auto* menu = go->AddComponent<Menu>();
  Press("Btn_Next");
  EXPECT_EQ(clicks, (std::vector<std::string>{"main menu:Btn_Next"}));

  clicks.clear();
  go->SetActive(false);
  Press("Btn_Next");
  EXPECT_TRUE(clicks.empty());
  go->SetActive(true);
  Press("Btn_Next");
  EXPECT_EQ(clicks.size(), 1u);

  clicks.clear();
  menu->SetEnabled(false);
  Press("Btn_Next");
  EXPECT_TRUE(clicks.empty());
  menu->SetEnabled(true);
  Press("Btn_Next");
  EXPECT_EQ(clicks.size(), 1u);

  lw::Destroy(go);
  Frames(1);
  EXPECT_EQ(KiteEvents::ListenerCount(KiteButton::buttonDown), 0u);
}

TEST_F(KiteTest, DerivedActivationStepsKeepOrReplaceTheBaseSteps) {
  auto* keeps = engine.CreateGameObject("keeps");
  auto* own = keeps->AddComponent<MenuWithOwnSteps>();
  engine.CreateGameObject("replaces")->AddComponent<MenuReplacingSteps>();
  Press("Btn_Back");
  EXPECT_EQ(clicks, (std::vector<std::string>{"keeps:Btn_Back"}));
  EXPECT_EQ(own->enables, 1);

  clicks.clear();
  // Going off and on shows that the base steps undo themselves: a leftover subscription would give
  // two clicks and a count of 2.
  keeps->SetActive(false);
  keeps->SetActive(true);
  Press("Btn_Back");
  EXPECT_EQ(clicks, (std::vector<std::string>{"keeps:Btn_Back"}));
  EXPECT_EQ(KiteEvents::ListenerCount(KiteButton::buttonDown), 1u);
}

TEST_F(KiteTest, ShortcutsRaiseTheirHubEvents) {
  // showVideo and showAdd send the object's name as payload, so this name is expected twice below.
  auto* menu = engine.CreateGameObject("Btn_Store_Watch_Now")->AddComponent<Menu>();
  struct Case {
    KiteEvent& event;
    std::function<void()> call;
    std::string heard;  // "<none>" for no payload
  };
  const std::vector<Case> cases = {
      {KiteEvents::PlaySingleShotSound, [] { Kite::PlayerSingleShotSound("Click"); }, "Click"},
      {KiteEvents::PlayLoopSound, [] { Kite::PlayLoopSpound("MainMenuMusic"); }, "MainMenuMusic"},
      {KiteEvents::StopLoopSound, [] { Kite::StopLoopSpound("MainMenuMusic"); }, "MainMenuMusic"},
      {KiteEvents::showVideo, [menu] { menu->ShowVideoReWard(); }, "Btn_Store_Watch_Now"},
      {KiteEvents::showAdd, [menu] { menu->showADD(); }, "Btn_Store_Watch_Now"},
      {KiteEvents::silentScoreSubmit, [] { Kite::SubmitScoreToLeaderBoard(120); }, "120"},
      {KiteEvents::displayLeaderBoard, [] { Kite::ShowLeaderBoard(); }, "<none>"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> heard;
    // The probe writes to this round's local list by reference, so it is removed by its key before
    // the round ends.
    KiteEvents::Subscribe(c.event, menu, "probe", [&](const KiteSender& s, const KiteEventArgs* a) {
      heard.push_back(s.HasText() ? s.Text() : "<none>");
      EXPECT_EQ(a, nullptr);
    });
    c.call();
    EXPECT_EQ(heard, (std::vector<std::string>{c.heard})) << c.event.name();
    KiteEvents::Unsubscribe(c.event, menu, "probe");
  }
}

TEST_F(KiteTest, IsVideoAdAvailableAsksOnlyWhenSomeoneListens) {
  EXPECT_FALSE(Kite::IsVideoAdAvailable());

  bool canShow = true;
  int asked = 0;
  int token = 0;
  KiteEvents::Subscribe(KiteEvents::CheckIfVideoAvailable, &token, "ads",
                        [&](const KiteSender& s, const KiteEventArgs*) {
                          ++asked;
                          EXPECT_TRUE(s.IsNone());
                          // The listener answers by setting the class-wide flag during the raise,
                          // so the answer is there when the raise returns.
                          if (canShow) Kite::isVideoADDAvailable = true;
                        });
  EXPECT_TRUE(Kite::IsVideoAdAvailable());
  canShow = false;  // a stale yes from the last question does not count
  EXPECT_FALSE(Kite::IsVideoAdAvailable());
  EXPECT_EQ(asked, 2);
}

TEST_F(KiteTest, ClassWideValuesStartAsGivenAndAccessorsWriteThrough) {
  // Start values are checked before the writes below, as class-wide values keep what was last
  // written.
  EXPECT_FALSE(Kite::GameRestart);
  EXPECT_EQ(Kite::PlayerHealth, 0.0f);
  EXPECT_FALSE(Kite::Reverse);
  EXPECT_EQ(Kite::BounsCoins, 0);
  EXPECT_EQ(Kite::waitTimeForGameEndUI, 2);
  EXPECT_FALSE(Kite::PlayerTrans);
  EXPECT_EQ(Kite::coinCount, 0);
  EXPECT_EQ(Kite::distance, 0.0f);
  EXPECT_EQ(Kite::JumpCount, 0.0f);
  EXPECT_EQ(Kite::StuntPlayTime, 0.0f);
  EXPECT_FALSE(Kite::isVideoADDAvailable);

  // The accessors hand out references, so assigning to the call changes the field itself.
  Kite::CoinCount() = 15;
  Kite::DistanceCount() = 2.5f;
  Kite::jumpCount() = 3;
  Kite::stuntPlayTime() = 1.5f;
  EXPECT_EQ(Kite::coinCount, 15);
  EXPECT_EQ(Kite::distance, 2.5f);
  EXPECT_EQ(Kite::JumpCount, 3.0f);
  EXPECT_EQ(Kite::StuntPlayTime, 1.5f);
}

TEST_F(KiteTest, ThisTransIsTheObjectsPlacementAndThereIsNoBodyYet) {
  auto* go = engine.CreateGameObject("mover");
  auto* menu = go->AddComponent<Menu>();
  EXPECT_EQ(menu->thisTrans(), go->transform());
  EXPECT_EQ(menu->thisTrans(), go->transform());
  EXPECT_EQ(menu->rigidBody(), nullptr);
}

TEST_F(KiteTest, LoadSceneLoadsAsynchronouslyByNameOrIndex) {
  // Each scene is built in three steps; the 10 frames stepped after each load leave room for them.
  auto steps = [] { return std::vector<lw::SceneStep>(3, [] { lw::NewGameObject("part"); }); };
  // The position in this list is the scene index, so LoadScene(0) below means "Menu".
  engine.SetBuildOrder({{"Menu", steps}, {"Level1", steps}});
  ASSERT_TRUE(engine.LoadSceneImmediate("Menu"));

  Kite::LoadScene("Level1");
  EXPECT_EQ(lw::SceneManager::GetActiveScene().name(), "Menu");
  EXPECT_TRUE(engine.sceneChangePending());
  Frames(10);
  EXPECT_EQ(lw::SceneManager::GetActiveScene().name(), "Level1");

  Kite::LoadScene(0);
  EXPECT_EQ(lw::SceneManager::GetActiveScene().name(), "Level1");
  Frames(10);
  EXPECT_EQ(lw::SceneManager::GetActiveScene().name(), "Menu");
}

class WaitThenCallbackTest : public KiteTest {
 protected:
  void Start(float seconds) {
    host->StartCoroutine(KiteHelper::waitThenCallback(seconds, [this] { ++fired; }));
  }
  lw::GameObject* go = engine.CreateGameObject("action");
  // Needs go, which in turn needs the base fixture's engine, so the two members must stay in this
  // order.
  Menu* host = go->AddComponent<Menu>();
  int fired = 0;
};

TEST_F(WaitThenCallbackTest, CallsBackOnceAfterItsGameTime) {
  Start(0.5f);
  // 0.5 s is 30 frames: 29 are about 0.483 s, too early, and 31 about 0.517 s, enough.
  Frames(29);
  EXPECT_EQ(fired, 0);
  Frames(2);
  EXPECT_EQ(fired, 1);
  Frames(60);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(WaitThenCallbackTest, FreezesWhileTheGameIsPaused) {
  Start(0.5f);
  // Nearly stopped, not zero: 600 frames are 10 s, which at this scale add only about 1e-10 s of
  // game time.
  lw::Time::SetTimeScale(0.00000000001f);
  Frames(600);
  EXPECT_EQ(fired, 0);
  lw::Time::SetTimeScale(1);
  Frames(31);
  EXPECT_EQ(fired, 1);
}

TEST_F(WaitThenCallbackTest, EndsWithItsObjectButNotWithADisabledBehaviour) {
  Start(0.5f);
  Frames(10);
  // Deactivating the object ends the routine for good; activating it again does not resume it,
  // though the next 60 frames are twice the wait.
  go->SetActive(false);
  Frames(60);
  go->SetActive(true);
  Frames(60);
  EXPECT_EQ(fired, 0);

  Start(0.5f);
  // Disabling only the behaviour leaves the routine running, so the callback still comes on time.
  host->SetEnabled(false);
  Frames(31);
  EXPECT_EQ(fired, 1);

  Start(0.5f);
  lw::Destroy(go);
  Frames(60);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(engine.routineCount(), 0u);
}

}  // namespace
