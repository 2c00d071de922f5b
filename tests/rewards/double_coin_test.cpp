// The double-coin offer: what the wallet, the best score and the finish panel get when
// the offer is cancelled, watched, watched and then closed, or asked twice without video.
#include <cstdint>
#include <limits>

#include "platform/services/analytics.h"
#include "rewards/reward_fixture.h"

namespace {

// Follows the coins of one run through the double-coin offer into the wallet, the best score and
// the finish panel. EndRun has the run manager pay the score once and open the offer; the offer
// then pays a second time, with the plain score when declined and the doubled score when watched.
// A declined run is therefore worth twice its score and a watched one three times. Wallet and best
// score live in PlayerPrefs, and a test that wants a video must have it loaded before the offer is
// answered.
class DoubleCoinTest : public RewardTest {
 protected:
  DoubleCoinTest() {
    build["Level1"] = [this] {
      rewards::BuildAdService();
      BuildRide();
    };
  }

  // The stored values go in before the load so that the scene starts with them. The last call
  // refreshes the availability flag, which does not yet reflect the loaded video.
  void StartWithVideo(int wallet, int best) {
    lw::PlayerPrefs::SetInt("TotalCurrency", wallet);
    lw::PlayerPrefs::SetInt("BestScore", best);
    Load("Level1");
    WaitForVideo();
    AdManager::_instance->UpdateRewardVieoAvailableStatus();
  }
  int Best() { return lw::PlayerPrefs::GetInt("BestScore", 0); }
};

TEST_F(DoubleCoinTest, PayoutsForEachWayTheOfferEnds) {
  struct Case {
    const char* what;
    int score, best;
    int walletGain;  // the run's payment plus the offer's credit
    const char* earned;
    int bestAfter;
    bool badge;
  };
  // Take the watched run of 60 against a best of 100: the run pays 60, the offer pays 120, the
  // wallet gains 180, and 120 becomes the new best although 60 alone would not. A score equal to
  // the best is no new best and earns no badge.
  const std::vector<Case> cases = {
      {"cancelled", 30, 100, 30 + 30, "YOU EARNED :  60", 100, false},
      {"cancelled with a new best", 130, 100, 130 + 130, "YOU EARNED :  260", 130, true},
      {"watched", 30, 100, 30 + 60, "YOU EARNED :  90", 100, false},
      {"watched: the best check uses the doubled score", 60, 100, 60 + 120, "YOU EARNED :  180",
       120, true},
      {"cancelled at the best score exactly", 100, 100, 200, "YOU EARNED :  200", 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new store, so the wallet and best score of the last one do not leak in.
    Restart();
    StartWithVideo(1000, c.best);
    EndRun(c.score);
    ASSERT_TRUE(Shown(ride.doubleCoin));
    EXPECT_EQ(Wallet(), 1000 + c.score) << "the run paid its score first";
    // The name picks the path: a case takes the video branch when its text begins with "watched".
    if (std::string(c.what).starts_with("watched")) {
      ASSERT_TRUE(ride.watch->Press());
      Step();
      // The offer's dialog is out of the way while the video plays.
      EXPECT_FALSE(Shown(ride.dialog));
      WatchToTheEnd();
    } else {
      ASSERT_TRUE(ride.cancel->Press());
      Step();
    }
    EXPECT_TRUE(Shown(ride.finish));
    EXPECT_EQ(Wallet(), 1000 + c.walletGain);
    EXPECT_EQ(ride.earned->text, c.earned) << "the earned line says what reached the wallet";
    EXPECT_EQ(ride.total->text, std::to_string(1000 + c.walletGain));
    EXPECT_EQ(Best(), c.bestAfter);
    EXPECT_EQ(Shown(ride.topScore), c.badge);
  }
}

// The declined credit and the doubled score are held at the top of the stored range.
TEST_F(DoubleCoinTest, CreditsNearTheTopOfTheWalletAreHeldThere) {
  constexpr int kMax = std::numeric_limits<int32_t>::max();
  for (bool watched : {false, true}) {
    SCOPED_TRACE(watched ? "watched" : "cancelled");
    Restart();
    // The run's 30 coins bring the wallet to kMax - 10. Just 10 more fit, so the second credit, 30
    // or 60, must stop at the limit.
    StartWithVideo(kMax - 40, 0);
    EndRun(30);
    EXPECT_EQ(Wallet(), kMax - 10);
    if (watched) {
      ASSERT_TRUE(ride.watch->Press());
      Step();
      WatchToTheEnd();
    } else {
      ASSERT_TRUE(ride.cancel->Press());
      Step();
    }
    EXPECT_EQ(Wallet(), kMax) << "held, not wrapped into a debt";
    EXPECT_EQ(ride.total->text, std::to_string(kMax));
  }
  // A doubled score that would not fit is held as well.
  Restart();
  StartWithVideo(0, 0);
  // Doubling kMax - 5 passes the 32-bit range, so the score itself has to be held before it is
  // credited to a wallet already near the limit.
  EndRun(kMax - 5);
  ASSERT_TRUE(ride.watch->Press());
  Step();
  WatchToTheEnd();
  EXPECT_EQ(GamePlayManager::CurrentScore, kMax);
  EXPECT_EQ(Wallet(), kMax);
}

TEST_F(DoubleCoinTest, AWatchedVideoThatThenClosesCompletesTheOfferOnce) {
  StartWithVideo(0, 0);
  EndRun(25);
  ride.offer->WatchVideoDoublCoin();
  Step();
  WatchToTheEnd();  // earned, then closed
  // Leaves time for a late second completion to show up in the counts below.
  Seconds(4);
  const auto events = lw::Analytics::recordedNames();
  EXPECT_EQ(Count(events, "DoubleCoinsRewardGiven"), 1);
  EXPECT_EQ(Count(events, "DoubleCoinsDialougeCancel"), 0) << "the close after the reward";
  EXPECT_EQ(GamePlayManager::CurrentScore, 50);
  // The run paid 25 and the offer 50; a close treated as a cancel would have added a further
  // credit.
  EXPECT_EQ(Wallet(), 25 + 50) << "one credit of the doubled score";
  EXPECT_EQ(Best(), 50);
  EXPECT_EQ(ride.earned->text, "YOU EARNED :  75");
}

TEST_F(DoubleCoinTest, AVideoClosedEarlyCompletesTheOfferAsACancel) {
  StartWithVideo(0, 0);
  EndRun(25);
  ride.offer->WatchVideoDoublCoin();
  Step();
  CloseEarly();
  EXPECT_TRUE(Shown(ride.finish));
  EXPECT_EQ(GamePlayManager::CurrentScore, 25);
  // The run's 25 and a declined credit of 25, with the score left undoubled.
  EXPECT_EQ(Wallet(), 50);
  EXPECT_EQ(Count(lw::Analytics::recordedNames(), "DoubleCoinsDialougeCancel"), 1);
}

TEST_F(DoubleCoinTest, WatchPressedTwiceWithoutAVideoPaysOnce) {
  provider->settings().loadFails = true;
  Load("Level1");
  ASSERT_TRUE(world->StepUntil([] { return AdManager::isAdServiceInitialized; }));
  EndRun(20);
  ASSERT_TRUE(ride.watch->Press());
  // Half a second separates the presses, so the second comes while the first message is still up.
  Step(30);
  ASSERT_TRUE(ride.watch->Press());
  EXPECT_TRUE(Shown(ride.rewardError));
  Seconds(4);
  EXPECT_TRUE(Shown(ride.finish));
  // 20 from the run and 20 from one cancel; a second completion would make it 60.
  EXPECT_EQ(Wallet(), 40);
  EXPECT_EQ(Count(lw::Analytics::recordedNames(), "DoubleCoinsDialougeCancel"), 1);
}

TEST_F(DoubleCoinTest, AVideoGoneBetweenTheCheckAndTheShowStillEndsTheOffer) {
  StartWithVideo(0, 0);
  // Availability was seen, then the video went (shown elsewhere): the request finds none.
  AdManager::_instance->RewardedAdShowMultiple("freecoins");
  // Uses up the loaded video; the next one needs 0.2 s and is still on its way when the offer
  // asks.
  CloseEarly();
  ASSERT_TRUE(AdManager::isVideoAvailableToShow) << "the flag stays set while the next loads";
  EndRun(10);
  ride.offer->WatchVideoDoublCoin();
  Step();
  EXPECT_TRUE(Shown(ride.rewardError));
  // The message panel stands for about three seconds before the offer finishes.
  Seconds(3.2);
  EXPECT_TRUE(Shown(ride.finish)) << "the player is not left on the message";
  // The run's 10 and a declined credit of 10, as if the player had cancelled.
  EXPECT_EQ(Wallet(), 20);
}

}  // namespace
