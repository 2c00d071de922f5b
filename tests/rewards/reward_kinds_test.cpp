// Every reward kind with a video, without a video and without network, and the revive
// offer granted once.
#include "platform/services/analytics.h"
#include "rewards/reward_fixture.h"
#include "rewards/watch_video_manager.h"

namespace {

class RewardKindsTest : public RewardTest {
 protected:
  // The constructor only stores the scene recipe under a name. Each Load("Level1") needs it, so a
  // test can call Restart, change the provider or network settings, and only then load a scene
  // that meets those settings from its start.
  RewardKindsTest() {
    build["Level1"] = [this] {
      rewards::BuildAdService();
      BuildRide();
      rewards::BuildRewardTimer();
      auto store = rewards::BuildStoreFreeCoins(nullptr);
      storeWatch = store.watch;
      rewards::AttachFreeCoinButtons(lw::NewGameObject("Store"), {.storeWatch = store.watch,
                                                                  .storeNoVideo = store.noVideo,
                                                                  .storeWait = store.wait,
                                                                  .countdown = store.countdown});
    };
  }

  // Asks for the kind the way its screen does.
  void Request(const std::string& kind) {
    // The offer has to be opened before its video is asked for. A revive reward that arrives with
    // no offer open is refused and logged, as the grant-once test checks.
    if (kind == "liferevive") {
      ride.manager->ReviveOption();
      ride.manager->LifeRewardVideoCall();
    } else if (kind == "doublecoin") {
      // The double-coin offer belongs to a finished run, so the run is ended with 40 coins first.
      // Those coins reach the wallet inside this call and are part of the wallet difference
      // checked later.
      EndRun(40);
      ride.offer->WatchVideoDoublCoin();
    } else {
      lw::FindObjectOfType<WatchVideoManager>()->WatchVideoAds();
    }
  }

  lw::GameObject* storeWatch = nullptr;
};

// NoNetwork leaves loadFails false, so a video still loads in that case and reachability is the
// only thing that differs from Video.
enum class Prep { Video, NoVideo, NoNetwork };

TEST_F(RewardKindsTest, EachKindWithAVideoWithoutOneAndWithoutNetwork) {
  struct Case {
    std::string kind;
    Prep setup;
  };
  std::vector<Case> cases;
  for (const char* kind : {"liferevive", "doublecoin", "freecoins"}) {
    for (Prep s : {Prep::Video, Prep::NoVideo, Prep::NoNetwork}) cases.push_back({kind, s});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind + (c.setup == Prep::Video     ? " with a video"
                           : c.setup == Prep::NoVideo ? " without a video"
                                                      : " without network"));
    Restart();
    provider->settings().loadFails = c.setup == Prep::NoVideo;
    lw::OS::SetInternetReachable(c.setup != Prep::NoNetwork);
    Load("Level1");
    // WaitForVideo would have nothing to wait for here. The case waits for the service to
    // initialize instead, then gives the failing load 20 steps to be reported.
    if (c.setup == Prep::NoVideo) {
      ASSERT_TRUE(world->StepUntil([] { return AdManager::isAdServiceInitialized; }));
      Step(20);
    } else {
      WaitForVideo();
    }
    AdManager::_instance->UpdateRewardVieoAvailableStatus();
    // Read before Request, because the doublecoin request itself ends a run and changes the
    // wallet.
    const int walletBefore = Wallet();
    Request(c.kind);
    Step();
    // Sampled one step after the request and before the video is watched, since the break is over
    // once WatchToTheEnd returns.
    const bool video = lw::VideoBreak::current() != nullptr;
    if (video) WatchToTheEnd();
    const auto events = lw::Analytics::recordedNames();

    if (c.kind == "liferevive") {
      EXPECT_EQ(video, c.setup == Prep::Video);
      EXPECT_EQ(Count(events, "ReviveLifeGiven"), c.setup == Prep::Video ? 1 : 0);
      EXPECT_EQ(Count(events, "WatchVideoCallliferevive"), c.setup == Prep::Video ? 1 : 0);
      // The two messages exclude each other: a missing video shows the reward error, while a
      // missing network shows the wifi error even though a video is loaded.
      EXPECT_EQ(Shown(ride.rewardError), c.setup == Prep::NoVideo);
      EXPECT_EQ(Shown(ride.wifiError), c.setup == Prep::NoNetwork);
    } else if (c.kind == "doublecoin") {
      EXPECT_EQ(video, c.setup == Prep::Video);
      EXPECT_EQ(Shown(ride.rewardError), c.setup == Prep::NoVideo);
      EXPECT_EQ(Shown(ride.wifiError), c.setup == Prep::NoNetwork);
      // Without a video the finish panel waits behind the message for about 3 s, and the cancel
      // event is read only after that. This is why the names are fetched again below instead of
      // using the earlier snapshot.
      if (c.setup != Prep::Video) {
        EXPECT_FALSE(Shown(ride.finish)) << "the message first";
        Seconds(3.1);
      }
      EXPECT_TRUE(Shown(ride.finish));
      const bool doubled = c.setup == Prep::Video;
      EXPECT_EQ(Count(lw::Analytics::recordedNames(), "DoubleCoinsRewardGiven"), doubled ? 1 : 0);
      EXPECT_EQ(Count(lw::Analytics::recordedNames(), "DoubleCoinsDialougeCancel"),
                doubled ? 0 : 1);
      // With the 40-coin run, a watched video raises the wallet by 40 + 80 = 120, and a refused
      // one by 40 + 40 = 80.
      EXPECT_EQ(Wallet() - walletBefore, doubled ? 40 + 80 : 40 + 40);
    } else {
      // Free coins need no network check of their own: the video decides.
      EXPECT_EQ(video, c.setup != Prep::NoVideo);
      EXPECT_EQ(Wallet() - walletBefore, video ? 500 : 0);
      EXPECT_EQ(AdManager::CanWatchedReward, !video);
      EXPECT_FALSE(Shown(ride.rewardError)) << "a free-coins request without a video does nothing";
    }
  }
}

TEST_F(RewardKindsTest, TheReviveIsGrantedOnceAndTheCountdownWaitsForTheVideo) {
  Load("Level1");
  WaitForVideo();
  AdManager::_instance->UpdateRewardVieoAvailableStatus();
  ride.manager->ReviveOption();
  ride.manager->LifeRewardVideoCall();
  Step();
  ASSERT_NE(lw::VideoBreak::current(), nullptr);
  // The break (2 s) outlasts what is left of the 3 s countdown only if the countdown ran
  // on under it; it does not.
  Seconds(1.5);
  EXPECT_TRUE(Shown(ride.revive)) << "the offer stays open while the video plays";
  WatchToTheEnd();
  EXPECT_TRUE(GamePlayManager::IsRevive);
  EXPECT_FALSE(Shown(ride.revive));
  EXPECT_EQ(Count(lw::Analytics::recordedNames(), "ReviveLifeGiven"), 1);

  // A second reward (a second video, or a late report) grants nothing more.
  WaitForVideo();
  // Asks for the revive video directly, skipping ReviveOption, so its reward arrives while no
  // offer is open.
  AdManager::_instance->RewardedAdShowMultiple("liferevive");
  Step();
  WatchToTheEnd();
  EXPECT_EQ(Count(lw::Analytics::recordedNames(), "ReviveLifeGiven"), 1);
  EXPECT_TRUE(world->log().Contains("no revive offer is open"));
}

TEST_F(RewardKindsTest, AReviveVideoClosedEarlyGrantsNothing) {
  Load("Level1");
  WaitForVideo();
  AdManager::_instance->UpdateRewardVieoAvailableStatus();
  ride.manager->ReviveOption();
  ride.manager->LifeRewardVideoCall();
  Step();
  CloseEarly();
  EXPECT_FALSE(GamePlayManager::IsRevive);
  EXPECT_EQ(Count(lw::Analytics::recordedNames(), "ReviveLifeGiven"), 0);
  // The 3.5 s exceed the whole 3 s countdown, so the offer must have closed however little of it
  // had passed before the video.
  Seconds(3.5);
  EXPECT_FALSE(Shown(ride.revive)) << "the countdown ran out and ended the run";
}

}  // namespace
