// The consent form as a player in a consent region meets it: the whole game from the
// splash, the form over the first menu, the two answers stored apart and carried by the
// ad requests, the settings' privacy panel putting the form up again, and a later start
// of the program that asks no more.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/headless.h"
#include "framework/product_config.h"
#include "platform/services/consent.h"
#include "platform/services/local_ad_provider.h"
#include "rewards/ad_manager.h"
#include "rewards/ads_ids_initialize.h"
#include "testkit/test_world.h"

namespace {

using lw::ConsentChoice;
using lw::testkit::TempFolder;

struct ConsentRun {
  lw::app::RunResult result;
  std::vector<lw::AdRequest> requests;  // every video load, in order
  int formsShown = 0;
};

// One start of the program, in a region where consent is required.
ConsentRun StartTheGame(const TempFolder& data, const std::string& script) {
  ProductSettings settings;
  settings.services.consentStatus = lw::ConsentStatus::Required;
  settings.services.startLatencySeconds = 0.05;
  settings.services.loadLatencySeconds = 0.05;
  lw::LocalRewardedVideoProvider provider(settings.services);
  lw::AdServices::Install(&provider);

  lw::app::RunOptions options;
  options.scene = "Splash";
  options.dataDir = data.path().string();
  options.scriptText = script;
  options.seconds = 60;
  options.product = settings;
  ConsentRun run;
  run.result = lw::app::RunHeadless(options);
  run.requests = provider.requests();
  run.formsShown = lw::ConsentInformation::formsShown();
  lw::AdServices::Install(nullptr);
  return run;
}

// To the menu, where the form is up over the first-run popup, and answer it.
std::string AnswerTheForm(const char* button) {
  return std::string(
             "await scene Menu 10\n"
             "await active ConsentForm 10\n"
             "wait 0.5\n"
             "press ") +
         button +
         "\n"
         "wait 1\n"
         "press FirtTime_VRMode\n";
}

// Settings, privacy, AD CHOICES: the form again, answered with `button`.
std::string ChangeTheAnswer(const char* button) {
  return std::string(
             "press Btn_Option\n"
             "wait 0.5\n"
             "press Btn_Privacy\n"
             "wait 0.5\n"
             "press Btn_AdChoices\n"
             "await active ConsentForm 5\n"
             "press ") +
         button + "\nwait 1\n";
}

int StoredChoice(const ConsentRun& run) {
  const auto& store = run.result.summary["store"];
  return store.contains(lw::kConsentChoiceKey) ? store[lw::kConsentChoiceKey].get<int>() : -1;
}

TEST(ConsentFlow, TheTwoAnswersAreStoredApartAndReachTheAdRequests) {
  struct Case {
    const char* button;
    ConsentChoice choice;
    bool personalised;  // the request in use after the answer
  };
  for (const Case& c : {Case{lw::kConsentAgreeName, ConsentChoice::Agreed, true},
                        Case{lw::kConsentDeclineName, ConsentChoice::Declined, false}}) {
    SCOPED_TRACE(c.button);
    TempFolder data;
    const ConsentRun run = StartTheGame(data, AnswerTheForm(c.button) + "wait 1\nquit\n");
    ASSERT_EQ(run.result.exitCode, lw::app::kExitOk) << run.result.error;
    EXPECT_EQ(run.formsShown, 1) << "shown once, not again once answered";
    EXPECT_EQ(StoredChoice(run), static_cast<int>(c.choice));
    EXPECT_EQ(lw::ConsentInformation::status(), lw::ConsentStatus::Obtained)
        << "either answer is an answer";
    ASSERT_FALSE(run.requests.empty());
    // Asked before the answer came: nothing personal.
    EXPECT_TRUE(run.requests.front().nonPersonalizedAds);
    EXPECT_EQ(!run.requests.back().nonPersonalizedAds, c.personalised);
    EXPECT_EQ(run.result.summary["log_errors"], 0);
  }
}

TEST(ConsentFlow, TheSettingsPutTheFormUpAgainAndALaterStartAsksNoMore) {
  TempFolder data;
  const ConsentRun first =
      StartTheGame(data, AnswerTheForm(lw::kConsentDeclineName) +
                             ChangeTheAnswer(lw::kConsentAgreeName) + "quit\n");
  ASSERT_EQ(first.result.exitCode, lw::app::kExitOk) << first.result.error;
  EXPECT_EQ(first.formsShown, 2);
  EXPECT_EQ(StoredChoice(first), static_cast<int>(ConsentChoice::Agreed));
  ASSERT_GE(first.requests.size(), 2u);
  EXPECT_FALSE(first.requests.back().nonPersonalizedAds) << "the new answer is asked with";

  // The next start keeps the answer: no form, and the first request is personalised.
  const ConsentRun second =
      StartTheGame(data, "await scene Menu 10\nawait active MainMenu_Panel\nwait 1\nquit\n");
  ASSERT_EQ(second.result.exitCode, lw::app::kExitOk) << second.result.error;
  EXPECT_EQ(second.formsShown, 0);
  ASSERT_FALSE(second.requests.empty());
  EXPECT_FALSE(second.requests.front().nonPersonalizedAds);

  // Declining from the settings goes back to limited ads.
  const ConsentRun third =
      StartTheGame(data, "await scene Menu 10\nawait active MainMenu_Panel\nwait 0.5\n" +
                             ChangeTheAnswer(lw::kConsentDeclineName) + "quit\n");
  ASSERT_EQ(third.result.exitCode, lw::app::kExitOk) << third.result.error;
  EXPECT_EQ(StoredChoice(third), static_cast<int>(ConsentChoice::Declined));
  EXPECT_TRUE(third.requests.back().nonPersonalizedAds);
}

}  // namespace
