// AdManager: start, one loaded video, the next load after a close, one instance across
// scene loads, and the start-up behaviours around it.
#include "rewards/gdpr_script.h"
#include "rewards/initialize_online_services.h"
#include "rewards/reward_fixture.h"

namespace {

// Follows the ad service from its start through loading, showing and closing videos, and checks
// the consent and online services that start beside it. "Menu" builds the ad service alone and
// "Level1" builds it together with a ride, so going from one to the other creates a second
// AdManager while the first is still alive. The provider counts load requests, which shows whether
// a duplicate, a failure or a close asked for another video. Settings and scene builders must be
// changed before Load, because the scene is built from them at that moment.
class AdManagerTest : public RewardTest {
 protected:
  AdManagerTest() {
    build["Menu"] = [] { rewards::BuildAdService(); };
    build["Level1"] = [this] {
      rewards::BuildAdService();
      BuildRide();
    };
  }
};

TEST_F(AdManagerTest, StartsTheServiceThenLoadsOneVideoForTheTrimmedId) {
  settings.ads.rewardedAdUnitId = "  unit-test \t";  // the provider refuses untrimmed ids
  // The fixture installed the settings in its constructor, so the changed id is installed again
  // before the scene reads it.
  ProductConfig::Set(settings);
  Load("Menu");
  // The handed-over id keeps its blanks; the trimming has to happen on the way to the provider, or
  // the load below would be refused.
  EXPECT_EQ(AdManager::rewardedAdsId, "  unit-test \t");
  // The service takes 0.1 s to start, so it cannot be ready straight after the load.
  EXPECT_FALSE(AdManager::isAdServiceInitialized);
  WaitForVideo();
  EXPECT_EQ(provider->loadsRequested(), 1);
  AdManager::_instance->UpdateRewardVieoAvailableStatus();
  EXPECT_TRUE(AdManager::isVideoAvailableToShow);
  EXPECT_EQ(world->log().warnings(), 0);
}

TEST_F(AdManagerTest, ASecondAdManagerRemovesItselfAndTheFirstKeepsItsVideoAndState) {
  Load("Menu");
  WaitForVideo();
  AdManager* first = AdManager::_instance.get();
  // Kept to compare after the scene change, which shows that the loaded video itself survived and
  // not just some video.
  auto video = first->rewardBasedVideo;
  lw::SceneManager::LoadScene("Level1");
  // Gives the scene change and the duplicate's removal a few frames to finish.
  Step(3);
  EXPECT_EQ(AdManager::_instance.get(), first);
  EXPECT_EQ(lw::FindObjectsOfType<AdManager>().size(), 1u);
  EXPECT_EQ(first->rewardBasedVideo, video);
  EXPECT_TRUE(AdManager::isAdServiceInitialized) << "the duplicate does not reset the service";
  // A duplicate that started up would have asked for a second video.
  EXPECT_EQ(provider->loadsRequested(), 1);
  first->UpdateRewardVieoAvailableStatus();
  EXPECT_TRUE(AdManager::isVideoAvailableToShow);
}

TEST_F(AdManagerTest, AFailedLoadIsNotRetriedAndRequestsFallBackToTheNoVideoPanels) {
  // Changed on the running provider, before the scene makes its first request.
  provider->settings().loadFails = true;
  Load("Level1");
  ASSERT_TRUE(world->StepUntil([] { return AdManager::isAdServiceInitialized; }));
  // One second is five times the load latency, long enough for a retry to be counted.
  Seconds(1);
  EXPECT_EQ(provider->loadsRequested(), 1);
  EXPECT_FALSE(AdManager::_instance->rewardBasedVideo);
  EXPECT_TRUE(world->log().Contains("rewarded video failed to load", lw::LogLevel::Warning));
  // With no video held, the request must end in the message panel and open no break.
  AdManager::_instance->RewardedAdShowMultiple("liferevive");
  EXPECT_TRUE(Shown(ride.rewardError));
  EXPECT_EQ(lw::VideoBreak::current(), nullptr);
}

TEST_F(AdManagerTest, AClosedVideoLoadsTheNextAndARequestBeforeItArrivesHasNoVideo) {
  Load("Level1");
  WaitForVideo();
  AdManager::_instance->RewardedAdShowMultiple("freecoins");
  CloseEarly();
  EXPECT_EQ(provider->loadsRequested(), 2) << "the next video is asked for at the close";
  // CloseEarly steps four frames, about 0.07 s, while a load takes 0.2 s, so the request below
  // falls into the gap.
  ASSERT_FALSE(AdManager::_instance->rewardBasedVideo) << "still loading";
  ride.manager->ReviveOption();
  AdManager::_instance->RewardedAdShowMultiple("liferevive");
  EXPECT_TRUE(Shown(ride.rewardError));
  EXPECT_EQ(lw::VideoBreak::current(), nullptr);
  // The second video does arrive, so the gap was temporary.
  WaitForVideo();
}

TEST_F(AdManagerTest, TheConsentFormShowsOnlyWhileConsentIsRequired) {
  struct Case {
    lw::ConsentStatus status;
    bool updateFails;
    int forms;
  };
  // The consent flow on an object of its own: the ad service object of a reload removes
  // itself (and its consent flow with it).
  build["Menu"] = [] {
    lw::GameObject* ads = lw::NewGameObject("AdManager");
    ads->AddComponent<adsIdsInitialize>()->RewardedAdUnitId = "unit-test";
    ads->AddComponent<AdManager>();
    lw::NewGameObject("Consent")->AddComponent<GDPRScript>();
  };
  // A form needs both a Required status and a successful update; the last case has the status but
  // a failing update, so no form comes up.
  const std::vector<Case> cases = {{lw::ConsentStatus::Required, false, 1},
                                   {lw::ConsentStatus::NotRequired, false, 0},
                                   {lw::ConsentStatus::Obtained, false, 0},
                                   {lw::ConsentStatus::Required, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(lw::ConsentStatusName(c.status) + std::string(c.updateFails ? " failing" : ""));
    settings.services.consentStatus = c.status;
    settings.services.consentUpdateFails = c.updateFails;
    Restart();  // a fresh program with these settings
    Load("Menu");
    Step(4);
    EXPECT_EQ(lw::ConsentInformation::formsShown(), c.forms);
    lw::GameObject* agree = lw::GameObject::Find(lw::kConsentAgreeName);
    EXPECT_EQ(agree != nullptr, c.forms > 0);
    if (agree) {
      ASSERT_TRUE(agree->GetComponent<lw::Button>()->Press());
      Step(4);
      EXPECT_EQ(lw::ConsentInformation::status(), lw::ConsentStatus::Obtained);
      // The count stays at the one form that was answered.
      EXPECT_EQ(lw::ConsentInformation::formsShown(), 1) << "not shown again once obtained";
      EXPECT_EQ(lw::GameObject::Find(lw::kConsentFormName), nullptr);
    }
    // Logged in all four cases, successful updates included, despite the word error in its text.
    EXPECT_TRUE(world->log().Contains("OnConsentInfoUpdated-before error"));
    EXPECT_EQ(world->log().Contains("consent information", lw::LogLevel::Warning), c.updateFails);
    WaitForVideo();  // the ad service starts whatever the consent flow does
  }
}

TEST_F(AdManagerTest, OnlineServicesStartInProduction) {
  Load("Menu");
  Step(2);
  EXPECT_TRUE(lw::OnlineServices::initialized());
  EXPECT_EQ(lw::OnlineServices::environment(), "production");
  EXPECT_TRUE(world->log().Contains("Online services started"));
}

TEST_F(AdManagerTest, OnlineServicesThatThrowAtOnceAreLogged) {
  settings.services.onlineServicesError = "no services account";
  ProductConfig::Set(settings);
  Load("Menu");
  Step(2);
  // The failure ends in a warning and an uninitialized service; the exception does not escape into
  // the frame loop.
  EXPECT_FALSE(lw::OnlineServices::initialized());
  EXPECT_TRUE(world->log().Contains("Online services failed to start: no services account.",
                                    lw::LogLevel::Warning));
}

TEST_F(AdManagerTest, TheAdUnitIdIsHandedOverOncePerProgram) {
  Load("Menu");
  EXPECT_EQ(AdManager::rewardedAdsId, "unit-test");
  // A marker value: if the second load handed the id over again, "unit-test" would be back.
  AdManager::rewardedAdsId = "changed";
  Load("Menu");
  EXPECT_EQ(AdManager::rewardedAdsId, "changed") << "a reload changes nothing";
}

}  // namespace
