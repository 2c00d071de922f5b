// A small world for the rewarded offers: the local video provider with short latencies
// (start 0.1 s, load 0.2 s, break 2 s) installed, product settings known to the test, the
// offers' class-wide state at its program-start values, and scenes "Menu" and "Level1"
// whose contents a test supplies (rebuilt at every load). Frames are 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/kite_events.h"
#include "framework/product_config.h"
#include "menus/total_currency.h"
#include "platform/core/dispatcher.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/services/consent.h"
#include "platform/services/local_ad_provider.h"
#include "platform/services/online_services.h"
#include "platform/services/os.h"
#include "platform/services/video_break.h"
#include "platform/services/wall_clock.h"
#include "platform/ui/ui_elements.h"
#include "promotion/rating_panel.h"
#include "rewards/ad_manager.h"
#include "rewards/ads_ids_initialize.h"
#include "rewards/reward_panels.h"
#include "rewards/rewarded_video_time_manager.h"
#include "rewards/talvek_double_coin.h"
#include "ride/game_play_manager.h"
#include "testkit/test_world.h"

class RewardTest : public ::testing::Test {
 protected:
  RewardTest() {
    settings.services.startLatencySeconds = 0.1;
    settings.services.loadLatencySeconds = 0.2;
    settings.services.breakSeconds = 2;
    settings.ads.rewardedAdUnitId = "unit-test";
    Restart();
  }

  ~RewardTest() override { TearDownWorld(); }

  // A fresh start of the program: new world (a new engine puts the class-wide state back
  // to its start values), new store, new provider, `settings` in use.
  void Restart() {
    TearDownWorld();
    auto scene = [this](const std::string& name) {
      return lw::SceneDef{name, [this, name] {
                            return std::vector<lw::SceneStep>{[this, name] {
                              if (build[name]) build[name]();
                            }};
                          }};
    };
    world = std::make_unique<lw::testkit::TestWorld>(
        std::vector<lw::SceneDef>{scene("Menu"), scene("Level1")});
    ProductConfig::Set(settings);
    provider = std::make_unique<lw::LocalRewardedVideoProvider>(settings.services);
    lw::AdServices::Install(provider.get());
  }

  void TearDownWorld() {
    lw::MainThread::RunPending();
    world.reset();
    lw::AdServices::Install(nullptr);
    provider.reset();
    lw::MainThread::RunPending();
  }

  void Load(const std::string& scene) { ASSERT_TRUE(world->Load(scene)); }
  void Step(int frames = 1) { world->Step(frames); }
  void Seconds(double s) { world->StepSeconds(s); }

  // Steps until the ad service has started and holds a loaded video.
  void WaitForVideo() {
    ASSERT_TRUE(world->StepUntil([] {
      return AdManager::isAdServiceInitialized && AdManager::_instance &&
             AdManager::_instance->rewardBasedVideo &&
             AdManager::_instance->rewardBasedVideo->CanShow();
    }));
  }
  // Lets the break on screen run out (earned) and its reports arrive.
  void WatchToTheEnd() {
    ASSERT_NE(lw::VideoBreak::current(), nullptr) << "a video break is on screen";
    ASSERT_TRUE(world->StepUntil([] { return lw::VideoBreak::current() == nullptr; }, 400));
    Step(4);
  }
  // Closes the break on screen early and lets its reports arrive.
  void CloseEarly() {
    lw::GameObject* close = lw::GameObject::Find(lw::kVideoBreakCloseName);
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->GetComponent<lw::Button>()->Press());
    Step(4);
  }

  static bool Shown(const lw::Ref<lw::GameObject>& go) { return go && go->activeInHierarchy(); }
  static int Wallet() { return lw::PlayerPrefs::GetInt("TotalCurrency", 0); }
  static int Count(const std::vector<std::string>& names, const std::string& name) {
    int n = 0;
    for (const auto& s : names) n += s == name;
    return n;
  }
  lw::GameObject* Panel(const std::string& name, bool active = false) {
    lw::GameObject* go = lw::NewGameObject(name);
    go->SetActive(active);
    return go;
  }
  lw::Text* Label(const std::string& name) {
    return lw::NewGameObject(name)->AddComponent<lw::Text>();
  }

  // A ride's run manager with the revive panel, the message panels, the double-coin offer
  // with its finish panel and the rating panel; `ride` points at them after each build.
  struct Ride {
    GamePlayManager* manager = nullptr;
    TalvekDoubleCoin* offer = nullptr;
    lw::GameObject* revive = nullptr;
    lw::GameObject* rewardError = nullptr;
    lw::GameObject* wifiError = nullptr;
    lw::GameObject* doubleCoin = nullptr;
    lw::GameObject* dialog = nullptr;
    lw::GameObject* finish = nullptr;
    lw::GameObject* topScore = nullptr;
    lw::GameObject* endDialog = nullptr;
    lw::GameObject* rating = nullptr;
    lw::Text* earned = nullptr;
    lw::Text* total = nullptr;
    lw::Button* watch = nullptr;
    lw::Button* cancel = nullptr;
  };
  void BuildRide(bool ratingPanel = false) {
    Ride r;
    lw::GameObject* go = lw::NewGameObject("GamePlayManager");
    r.manager = go->AddComponent<GamePlayManager>();
    r.revive = Panel("ReviveDialog");
    r.rewardError = Panel("RewardErrorDialog");
    r.wifiError = Panel("WifiErrorDialog");
    r.endDialog = Panel("EndDialog");
    r.doubleCoin = Panel("DoubleCoin");
    r.dialog = lw::NewGameObject("Dialog", r.doubleCoin->transform());
    r.finish = Panel("FinishMenu");
    r.topScore = Panel("TopScore");
    r.earned = Label("Earned");
    r.total = Label("Total");
    r.watch = lw::NewGameObject("DoubleWatch", r.dialog->transform())->AddComponent<lw::Button>();
    r.cancel = lw::NewGameObject("DoubleCancel", r.dialog->transform())->AddComponent<lw::Button>();
    r.manager->RevieDialouge = r.revive;
    r.manager->RewardErrorDialouge = r.rewardError;
    r.manager->WifiErrorDialouge = r.wifiError;
    r.manager->endDialog = r.endDialog;
    r.manager->DoubleCoin = r.doubleCoin;
    r.offer = rewards::AttachDoubleCoinOffer({.panel = r.doubleCoin,
                                              .dialog = r.dialog,
                                              .rewardError = r.rewardError,
                                              .wifiError = r.wifiError,
                                              .finishMenu = r.finish,
                                              .topScore = r.topScore,
                                              .singleScore = Label("Single"),
                                              .doubleScore = Label("Double"),
                                              .gameCompleteScore = r.earned,
                                              .gameCompleteTotalScore = r.total,
                                              .watch = r.watch,
                                              .cancel = r.cancel});
    if (ratingPanel) {
      r.rating = promotion::BuildRatingPanel(nullptr);
      r.manager->RateUsDialouge = r.rating;
    }
    ride = r;
  }
  // The run ends with `score` coins (the run manager pays them and opens the offer).
  void EndRun(int score) {
    GamePlayManager::CurrentScore = score;
    ride.manager->EndGame();
    Step();
  }

  Ride ride;
  ProductSettings settings;
  std::unique_ptr<lw::LocalRewardedVideoProvider> provider;
  std::map<std::string, std::function<void()>> build;
  std::unique_ptr<lw::testkit::TestWorld> world;
};
