// The run manager on a ride scene built by the ride HUD builder: the ride clock, pause
// and resume, scoring, the revive countdown, the run's end with its payment and result
// panels, the rating prompt, the weather effect and the control choice.
#include "ride/game_play_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "controls/input_system.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/services/analytics.h"
#include "platform/services/os.h"
#include "platform/store/store.h"
#include "platform/window/screen.h"
#include "ride/game_play_manager_fixture.h"

namespace {

using RunManager = RideSceneTest;

std::string Label(const lw::Ref<lw::Text>& t) { return t ? t->text : "<none>"; }

TEST_F(RunManager, StartSetsUpThePhoneRide) {
  // This and the flag below are set to what an earlier ride could leave behind, so that the start
  // has to reset them.
  lw::Time::SetTimeScale(0.5f);
  GamePlayManager::levelFailAd = true;
  StartRun();
  EXPECT_EQ(GamePlayManager::Static.get(), &manager());
  EXPECT_EQ(GamePlayManager::Instance(), &manager());
  EXPECT_EQ(lw::Time::targetFrameRate(), 60);
  EXPECT_EQ(lw::Time::vSyncCount(), 0);
  EXPECT_EQ(lw::Time::timeScale(), 1.0f);
  EXPECT_TRUE(lw::Screen::neverSleep());
  EXPECT_FALSE(GamePlayManager::levelFailAd);
  EXPECT_FALSE(GamePlayManager::trafficRideMode);  // drive type 0
  EXPECT_TRUE(Shown(manager().gameControllerGO));
  EXPECT_FALSE(Shown(manager().vrGameControllerGO));
  EXPECT_TRUE(Shown(manager().timeTrialMenu));
  EXPECT_EQ(Label(manager().timeCountText), "0 s");
  EXPECT_EQ(Count(lw::Analytics::recordedNames(), "GamePlayStart"), 1);
  // Music on ("BG" 0) enables the ride music.
  auto* music = manager().audioGamePlay->GetComponent<lw::AudioSource>();
  EXPECT_TRUE(music->enabled());
  EXPECT_TRUE(music->isPlaying());
  ASSERT_TRUE(manager().audioSourceTime);
  EXPECT_TRUE(manager().audioSourceTime->loop);
  // The time sound is prepared at the start but stays silent until something plays it.
  EXPECT_FALSE(manager().audioSourceTime->isPlaying());
}

TEST_F(RunManager, VrStartShowsTheVrInterfaceAndMusicOffStaysSilent) {
  lw::PlayerPrefs::SetInt("VrMode", 1);
  // The stored value works in reverse: 1 turns the music off, 0 leaves it on.
  lw::PlayerPrefs::SetInt("BG", 1);
  StartRun();
  EXPECT_FALSE(Shown(manager().gameControllerGO));
  EXPECT_TRUE(Shown(manager().vrGameControllerGO));
  EXPECT_TRUE(Shown(manager().timeCountText1->gameObject()));
  EXPECT_TRUE(Shown(manager().timeCountText2->gameObject()));
  EXPECT_FALSE(manager().audioGamePlay->GetComponent<lw::AudioSource>()->enabled());
}

TEST_F(RunManager, ClockCountsTwoOfItsSecondsPerSecondAndStopsWhilePaused) {
  StartRun();
  // The clock ticks every half second of game time. A quarter second still shows the opening "0
  // s", half a second shows 00:01, and 0.25 + 0.25 + 29.5 = 30 seconds make 60 ticks, shown as
  // 01:00.
  Seconds(0.25);
  EXPECT_EQ(Label(manager().timeCountText), "0 s");
  Seconds(0.25);
  EXPECT_EQ(Label(manager().timeCountText), "00:01");
  Seconds(29.5);
  EXPECT_EQ(Label(manager().timeCountText), "01:00");
  EXPECT_EQ(Label(manager().timeCountText1), "01:00");
  EXPECT_EQ(Label(manager().timeCountText2), "01:00");

  manager().Pause();
  Seconds(20);
  EXPECT_EQ(Label(manager().timeCountText), "01:00");
  manager().Pause();
  // Five ticks more give 01:05, so the 20 seconds spent paused added nothing and the clock went on
  // from where it stood.
  Seconds(2.5);
  EXPECT_EQ(Label(manager().timeCountText), "01:05");
}

TEST_F(RunManager, DriveTypesDecideClockAndTrafficMode) {
  struct Case {
    int driveType;
    bool clockShown;
    bool clockRuns;
    bool trafficRideMode;
  };
  // Types 0 and 2 are timed, 1 and 3 are not. Type 7, outside these, hides the clock but still
  // runs it and turns traffic mode on, so the three outcomes have to be checked separately.
  const std::vector<Case> cases = {
      {0, true, true, false},  {1, false, false, true}, {2, true, true, false},
      {3, false, false, true}, {7, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("drive type " + std::to_string(c.driveType));
    // The weather counter is static and survives a load, so without a new program the expected 1
    // or 0 would depend on the earlier cases.
    NewProgram();
    lw::PlayerPrefs::SetInt("SelectedDriveType", c.driveType);
    StartRun();
    EXPECT_EQ(Shown(manager().timeTrialMenu), c.clockShown);
    EXPECT_EQ(GamePlayManager::trafficRideMode, c.trafficRideMode);
    Seconds(1);
    EXPECT_EQ(Label(manager().timeCountText) == "00:02", c.clockRuns);
    EXPECT_EQ(GamePlayManager::counter, c.clockRuns ? 1 : 0);  // weather counted
  }
}

TEST_F(RunManager, PauseFreezesTimeAndResumeRestoresTheRide) {
  StartRun();
  manager().Pause();
  EXPECT_TRUE(GamePlayManager::isPaused);
  // Paused time is slowed to almost nothing rather than set to zero, so frames still run while
  // game time practically stands still.
  EXPECT_EQ(lw::Time::timeScale(), 0.00000000001f);
  EXPECT_EQ(lw::Time::targetFrameRate(), 25);
  EXPECT_EQ(lw::Time::vSyncCount(), 0);
  EXPECT_EQ(lw::AudioListener::volume(), 0.0f);
  EXPECT_TRUE(Shown(manager().pauseMenu));

  // Hidden by hand, so that only the resume can bring the controls back.
  hud.input->controlsParent->SetActive(false);
  manager().Pause();
  EXPECT_FALSE(GamePlayManager::isPaused);
  EXPECT_EQ(lw::Time::timeScale(), 1.0f);
  EXPECT_EQ(lw::Time::targetFrameRate(), 60);
  EXPECT_EQ(lw::AudioListener::volume(), 1.0f);
  EXPECT_FALSE(Shown(manager().pauseMenu));
  // Resuming reloads the rider input's settings, which shows the ride controls again.
  EXPECT_TRUE(Shown(hud.input->controlsParent));
  const auto names = lw::Analytics::recordedNames();
  EXPECT_EQ(Count(names, "GamePause"), 1);
  EXPECT_EQ(Count(names, "GameResume"), 1);
}

TEST_F(RunManager, BackKeyPausesAndResumesEvenAfterTheRunEnded) {
  StartRun();
  manager().EndGame();
  // The release gets a frame of its own, so that the next call is seen as a new press and not as a
  // key still held.
  auto press = [&] {
    input().SetKey(lw::KeyCode::Escape, true);
    Frames(1);
    input().SetKey(lw::KeyCode::Escape, false);
    Frames(1);
  };
  press();
  EXPECT_TRUE(GamePlayManager::isPaused);
  EXPECT_TRUE(Shown(manager().pauseMenu));
  press();
  EXPECT_FALSE(GamePlayManager::isPaused);
  EXPECT_FALSE(Shown(manager().pauseMenu));
  // The run's end had hidden these controls; resuming shows them again even though the run is
  // over.
  EXPECT_TRUE(Shown(hud.input->controlsParent));
}

TEST_F(RunManager, AddScorePlaysTheSoundOfItsAmountAndShowsTheScore) {
  StartRun();
  // Drops the sounds of the ride's start, so that the log holds only what AddScore plays.
  lw::AudioLog::Clear();
  manager().AddScore(5);
  manager().AddScore(100);
  // 5 plays "CoinCollect" and 100 plays "Wind", while 7 has no sound but still counts: 5 + 100 + 7
  // = 112.
  manager().AddScore(7);
  EXPECT_EQ(GamePlayManager::CurrentScore, 112);
  EXPECT_EQ(lw::AudioLog::started(), (std::vector<std::string>{"CoinCollect", "Wind"}));
  for (const auto* label : {&manager().score3Text, &manager().score4Text, &manager().score5Text}) {
    EXPECT_EQ(Label(*label), "112");
  }
}

TEST_F(RunManager, PositiveScorePaysTheWalletOnceAndOffersDoubleCoins) {
  lw::PlayerPrefs::SetInt("TotalCurrency", 1000);
  StartRun();
  manager().AddScore(100);
  manager().AddScore(5);
  manager().EndGame();
  // 1000 + 105 = 1105. The first label shows the new wallet total, the second only what this run
  // earned.
  EXPECT_EQ(Wallet(), 1105);
  EXPECT_EQ(Label(manager().score1Text), "1105");
  EXPECT_EQ(Label(manager().score2Text), "YOU EARNED : 105");
  EXPECT_TRUE(Shown(manager().DoubleCoin));
  EXPECT_FALSE(Shown(manager().endDialog));
  for (const auto* hidden : {&manager().healthImage, &manager().pauseMenu, &manager().pauseBTn,
                             &manager().timeTrialMenu, &manager().displayGO}) {
    EXPECT_FALSE(Shown(*hidden));
  }
  EXPECT_FALSE(Shown(hud.input->controlsParent));
  EXPECT_EQ(lw::AudioListener::volume(), 0.0f);

  // A second end or result of the same run pays nothing more.
  manager().EndGame();
  manager().NonVrGameEndShow();
  EXPECT_EQ(Wallet(), 1105);
  // The count still stands at 1, so the repeated end was not taken for another run on the way to
  // the rating prompt.
  EXPECT_EQ(GamePlayManager::isRateusShow, 1);
  EXPECT_EQ(Count(lw::Analytics::recordedNames(), "GamePlayEnd-NonVR"), 1);
}

// The run's payment is held at the ends of the stored range: a wallet near 2^31 used to
// overflow (a signed-overflow report, a deep debt in a release build).
TEST_F(RunManager, APaymentPastTheTopOfTheWalletIsHeldThere) {
  constexpr int kMax = std::numeric_limits<int32_t>::max();
  constexpr int kMin = std::numeric_limits<int32_t>::min();
  struct Case {
    int wallet, score, after;
  };
  // The first case would pass the top by 55 and the second by 5, so both are held at it. The third
  // lands exactly on the top, and the last shows that a deep debt is simply added to.
  for (const Case& c : {Case{kMax - 50, 105, kMax}, Case{kMax, 5, kMax},
                        Case{kMax - 105, 105, kMax}, Case{kMin, 100, kMin + 100}}) {
    SCOPED_TRACE(c.wallet);
    NewProgram();
    lw::PlayerPrefs::SetInt("TotalCurrency", c.wallet);
    StartRun();
    // The score is built from steps of 5, so a case's score must be a multiple of 5; 105 takes 21
    // calls.
    for (int added = 0; added < c.score; added += 5) manager().AddScore(5);
    manager().EndGame();
    EXPECT_EQ(Wallet(), c.after);
    EXPECT_EQ(Label(manager().score1Text), std::to_string(c.after));
  }
  // The run's own score stops at the top too.
  GamePlayManager::CurrentScore = kMax - 2;
  // Two below the top plus 5 would pass it by 3.
  manager().AddScore(5);
  EXPECT_EQ(GamePlayManager::CurrentScore, kMax);
}

TEST_F(RunManager, ZeroScoreShowsTheFailPanelOnce) {
  lw::PlayerPrefs::SetInt("TotalCurrency", 40);
  StartRun();
  manager().EndGame();
  EXPECT_TRUE(Shown(manager().endDialog));
  EXPECT_FALSE(Shown(manager().DoubleCoin));
  EXPECT_EQ(Label(manager().score1Text), "40");
  EXPECT_EQ(Label(manager().score2Text), "YOU EARNED : 0");
  EXPECT_EQ(Wallet(), 40);
  // A run that ends with nothing raises this flag, which the start of the next ride lowers again.
  EXPECT_TRUE(GamePlayManager::levelFailAd);

  // Closed by hand, so that a second call which opened the panel again would be noticed.
  manager().endDialog->SetActive(false);
  manager().NonVrGameEndShow();
  EXPECT_FALSE(Shown(manager().endDialog));
}

// Each round ends with a reload, so the prompt on runs 3 and 6 also shows that the count of run
// ends survives Retry.
TEST_F(RunManager, EveryThirdRunEndAsksForARating) {
  StartRun();
  std::vector<bool> asked;
  for (int run = 1; run <= 6; ++run) {
    manager().AddScore(5);
    manager().EndGame();
    asked.push_back(Shown(manager().RateUsDialouge));
    // While the rating panel is up the result waits (and so does the payment).
    EXPECT_EQ(Shown(manager().DoubleCoin), !asked.back()) << "run " << run;
    if (asked.back()) {
      // On run 3 the wallet still holds the 10 of the first two runs; it reaches 15 only when
      // NonVrGameEndShow opens the result.
      EXPECT_EQ(Wallet(), 5 * (run - 1));
      manager().NonVrGameEndShow();  // the rating panel closes
    }
    EXPECT_EQ(Wallet(), 5 * run);
    manager().Retry();
    // One frame for the reload and two for the run start, as in StartRun.
    Frames(3);
  }
  EXPECT_EQ(asked, (std::vector<bool>{false, false, true, false, false, true}));
}

TEST_F(RunManager, RatedGameOrMissingRatingPanelShowsTheResultAtOnce) {
  for (bool rated : {true, false}) {
    SCOPED_TRACE(rated ? "rated" : "no rating panel");
    NewProgram();
    // Two ends already counted make the coming one the third, which would ask for a rating. It is
    // set after NewProgram, which would put the count back.
    GamePlayManager::isRateusShow = 2;
    lw::PlayerPrefs::SetInt("RateUsDone", rated ? 1 : 0);
    StartRun();
    if (!rated) lw::Destroy(manager().RateUsDialouge.get());
    Frames(1);
    const int before = Wallet();
    manager().AddScore(5);
    manager().EndGame();
    EXPECT_TRUE(Shown(manager().DoubleCoin));
    EXPECT_EQ(Wallet(), before + 5);
  }
}

TEST_F(RunManager, VrRunEndPaysAtOnceAndRetriesTwoSecondsLater) {
  lw::PlayerPrefs::SetInt("VrMode", 1);
  lw::PlayerPrefs::SetInt("TotalCurrency", 10);
  StartRun();
  manager().AddScore(100);
  manager().EndGame();
  EXPECT_EQ(Wallet(), 110);
  EXPECT_TRUE(Shown(manager().endDialog_VR));
  EXPECT_EQ(lw::AudioListener::volume(), 0.0f);
  // A VR end is not counted towards the rating prompt.
  EXPECT_EQ(GamePlayManager::isRateusShow, 0);
  EXPECT_EQ(Count(lw::Analytics::recordedNames(), "GamePlay-VR"), 1);

  // The length of the scene history serves as a load counter: unchanged after 1.9 seconds, one
  // more after 2.1.
  const auto loads = engine().sceneHistory().size();
  Seconds(1.9);
  EXPECT_EQ(engine().sceneHistory().size(), loads);
  Seconds(0.2);
  EXPECT_EQ(engine().sceneHistory().size(), loads + 1);
  EXPECT_EQ(GamePlayManager::CurrentScore, 0);
  // The wallet still holds 10 + 100, so the automatic retry does not pay the run a second time.
  EXPECT_EQ(Wallet(), 110);
  EXPECT_EQ(lw::AudioListener::volume(), 1.0f);
}

TEST_F(RunManager, ReviveCountdownEndsTheRunOnItsFiftySecondTick) {
  StartRun();
  manager().ReviveOption();
  EXPECT_TRUE(Shown(manager().RevieDialouge));
  EXPECT_EQ(Count(lw::Analytics::recordedNames(), "ReviveOptionOffer"), 1);
  // The first value is the wait between two ticks in seconds, the second the share of the ring
  // each tick takes.
  EXPECT_FLOAT_EQ(manager().tempfilltime, 0.06f);
  EXPECT_FLOAT_EQ(manager().tempfill, 0.02f);

  // Watch the ring: every tick but the last takes 0.02 off it.
  int ticks = 0;
  int frames = 0;
  float fill = manager().LifeChance->fillAmount();
  // Runs until the offer closes, with a cap of 640 frames so that a countdown that never ends
  // fails the checks below instead of hanging.
  while (Shown(manager().RevieDialouge) && frames < 64 * 10) {
    Frames(1);
    ++frames;
    if (manager().LifeChance->fillAmount() != fill) {
      fill = manager().LifeChance->fillAmount();
      ++ticks;
    }
  }
  // The last tick closes the offer without changing the ring, so the loop cannot see it and it is
  // added here.
  EXPECT_EQ(ticks + 1, 52);
  // 0.06 s is 3.84 frames, so each wait takes 4 frames or 0.0625 s, and 52 of them last 3.25 s.
  EXPECT_NEAR(frames * kFrame, 52 * 0.0625, 0.02);  // each 0.06 s wait ends on a frame
  EXPECT_TRUE(GamePlayManager::IsRevive);
  EXPECT_TRUE(Shown(manager().endDialog));  // the run ended with score 0
  EXPECT_LT(manager().ChanceTime, 0.0f);
}

TEST_F(RunManager, PauseHoldsTheReviveCountdown) {
  StartRun();
  manager().ReviveOption();
  Seconds(1);
  const float fill = manager().LifeChance->fillAmount();
  manager().Pause();
  Seconds(10);
  // Exact equality is meant: not one tick may fall into the ten paused seconds.
  EXPECT_EQ(manager().LifeChance->fillAmount(), fill);
  EXPECT_TRUE(Shown(manager().RevieDialouge));
  manager().Pause();
  Seconds(1);
  EXPECT_LT(manager().LifeChance->fillAmount(), fill);
}

TEST_F(RunManager, LateReviveRewardDoesNotReopenAnEndedRun) {
  StartRun();
  manager().AddScore(5);
  manager().ReviveOption();
  // Longer than the 3.25 s countdown, so the run has ended by itself, with its 5 points paid,
  // before the reward arrives.
  Seconds(5);
  ASSERT_TRUE(Shown(manager().DoubleCoin));
  const int wallet = Wallet();
  manager().LifeReviveGiven();
  EXPECT_EQ(Count(lw::Analytics::recordedNames(), "ReviveLifeGiven"), 0);
  EXPECT_EQ(Wallet(), wallet);
}

TEST_F(RunManager, RetryAndMenuStartTheNextRunFresh) {
  StartRun();
  manager().AddScore(100);
  // Raised by hand to show that leaving for the menu clears it.
  GamePlayManager::IsRevive = true;
  manager().Pause();
  manager().MenuMethod();
  // The run state is reset within the call itself, before the scene changes; the loop below then
  // gives the load up to five frames.
  EXPECT_FALSE(GamePlayManager::isPaused);
  EXPECT_FALSE(GamePlayManager::IsRevive);
  EXPECT_EQ(GamePlayManager::CurrentScore, 0);
  EXPECT_EQ(lw::Time::timeScale(), 1.0f);
  for (int i = 0; i < 5 && lw::SceneManager::GetActiveScene().name() != "Menu"; ++i) Frames(1);
  EXPECT_EQ(lw::SceneManager::GetActiveScene().name(), "Menu");
  EXPECT_FALSE(GamePlayManager::Static);  // the old run manager went with its scene

  StartRun("Level2");
  manager().AddScore(5);
  manager().Pause();
  manager().Retry();
  Frames(1);
  // Retry loads the scene that was being ridden, here "Level2", not the first level.
  EXPECT_EQ(lw::SceneManager::GetActiveScene().name(), "Level2");
  EXPECT_EQ(GamePlayManager::CurrentScore, 0);
  EXPECT_FALSE(GamePlayManager::isPaused);
  EXPECT_EQ(lw::Time::targetFrameRate(), 60);
}

TEST_F(RunManager, WeatherComesOnEverySecondRunStartInItsScene) {
  // One number counts both kinds: rain adds 1 and snow adds 100, so 101 means one of each.
  int made = 0;
  lw::Prefabs::Register(lw::Prefab{"TestRain", [&made] {
                                     ++made;
                                     return lw::NewGameObject("Rain");
                                   }});
  lw::Prefabs::Register(lw::Prefab{"TestSnow", [&made] {
                                     made += 100;
                                     return lw::NewGameObject("Snow");
                                   }});
  // The builder reads the tuning on each load, so the prefab names must be in place before the
  // first StartRun.
  tuning.rainPrefab = "TestRain";
  tuning.snowPrefab = "TestSnow";
  struct Case {
    const char* scene;
    int made;
    bool rainSound;
  };
  // Starts 1, 3 and 5 stay dry. Start 2 brings rain to "Level1" and start 4 snow to "Level3";
  // start 6 creates nothing in "Level2" but still allows the rain sound. The count goes on across
  // scenes, since no new program begins in between.
  const std::vector<Case> runs = {{"Level1", 0, false},   {"Level1", 1, true},
                                  {"Level1", 1, false},   {"Level3", 101, true},
                                  {"Level2", 101, false}, {"Level2", 101, true}};
  for (std::size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE("run start " + std::to_string(i + 1) + " in " + runs[i].scene);
    StartRun(runs[i].scene);
    EXPECT_EQ(made, runs[i].made);
    EXPECT_EQ(GamePlayManager::canPlayRainSound, runs[i].rainSound);
  }
  // The registered functions refer to the local counter, so they must be gone before it is.
  lw::Prefabs::Clear();
}

TEST_F(RunManager, ControlChoiceIsStoredAndMarked) {
  StartRun();
  struct Case {
    int type;
    const char* tilt;
    const char* arrow;
    const char* wheel;
  };
  // 0 marks tilt and 1 the arrows; 2 and the unknown 9 both mark the wheel, though 9 is stored
  // unchanged under both keys.
  const std::vector<Case> cases = {{0, "Control_On", "Control_Off", "Control_Off"},
                                   {1, "Control_Off", "Control_On", "Control_Off"},
                                   {2, "Control_Off", "Control_Off", "Control_On"},
                                   {9, "Control_Off", "Control_Off", "Control_On"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type));
    manager().ControllerTypeSet(c.type);
    EXPECT_EQ(lw::PlayerPrefs::GetInt("ControllerType", -1), c.type);
    EXPECT_EQ(lw::PlayerPrefs::GetInt("SteerMode", -1), c.type);
    EXPECT_EQ(manager().TiltImg->sprite.name, c.tilt);
    EXPECT_EQ(manager().ArrowImg->sprite.name, c.arrow);
    EXPECT_EQ(manager().SteeringImg->sprite.name, c.wheel);
  }
}

TEST_F(RunManager, StoredControlChoiceIsMarkedWhenTheSceneLoads) {
  lw::PlayerPrefs::SetInt("ControllerType", 1);
  StartRun();
  EXPECT_EQ(manager().ArrowImg->sprite.name, "Control_On");
  // Only ControllerType was stored, so the load itself has copied the choice to SteerMode.
  EXPECT_EQ(lw::PlayerPrefs::GetInt("SteerMode", -1), 1);
}

TEST_F(RunManager, LinksOpenByIndexAndBadIndicesAreIgnored) {
  tuning.GameplayUTMLink = {"https://example.org/a", "https://example.org/b"};
  StartRun();
  lw::OS::ClearOpenedLinks();
  manager().openURL(1);
  // With two entries, index 2 is the first one past the end.
  manager().openURL(2);
  manager().openURL(-1);
  EXPECT_EQ(lw::OS::openedLinks(), (std::vector<std::string>{"https://example.org/b"}));
}

TEST_F(RunManager, CheckpointTimeRestartsTheClock) {
  StartRun();
  Seconds(5);
  // Started here so that the silence checked below is the work of CheckpointTime.
  manager().audioSourceTime->Play();
  manager().CheckpointTime(42);
  EXPECT_EQ(manager().checkpointTime, 0);
  EXPECT_FALSE(manager().audioSourceTime->isPlaying());
  Seconds(0.5);
  // Five seconds had brought the clock to 00:10, so 00:01 half a second after the call means that
  // it began again from zero.
  EXPECT_EQ(Label(manager().timeCountText), "00:01");
}

}  // namespace
