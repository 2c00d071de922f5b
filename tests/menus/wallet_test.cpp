// The coin wallet (starting coins once, counted changes, sounds, developer keys) and the
// coin streak label.
#include <gtest/gtest.h>

#include <string>

#include "framework/kite_tweener.h"
#include "framework/pref_keys.h"
#include "menu_fixture.h"
#include "menus/coins_ui_punch.h"
#include "menus/total_currency.h"
#include "platform/input/key_code.h"
#include "platform/store/store.h"

namespace {

using lw::PlayerPrefs;
using menutest::EventRecorder;

// Drives a currency label and a streak label through a stepped test world, then checks them by
// reading label text, stored preferences and recorded events. Both fixtures build their object
// inside Build and step once, so start-up has run before a test looks. Start-up reads the
// preferences, so the wallet tests that need a given balance store it before MakeWallet. The
// wallet tests then tell apart the stored balance, which changes at once, and the label, which
// counts towards it over later frames. The streak tests raise KiteTweenCall by hand and step to
// let time pass.
class WalletTest : public menutest::MenuWorld {
 protected:
  TotalCurrency* MakeWallet(int firstTimeCash = 250) {
    TotalCurrency* wallet = nullptr;
    Build([&] {
      lw::GameObject* go = lw::NewGameObject("CoinLabel");
      label = go->AddComponent<lw::Text>();
      wallet = go->AddComponent<TotalCurrency>();
      wallet->firstTimeCash = firstTimeCash;
      wallet->TotalCurrencytext = label;
    });
    world.Step();  // Start
    return wallet;
  }
  lw::Text* label = nullptr;
};

TEST_F(WalletTest, StartingCoinsAreGrantedOnceAcrossStarts) {
  // The recorder must exist before the wallet, because the music event is raised during the
  // wallet's first step.
  EventRecorder events({&KiteEvents::PlayLoopSound});
  TotalCurrency* first = MakeWallet(250);
  EXPECT_EQ(TotalCurrency::Static.get(), first);
  EXPECT_EQ(PlayerPrefs::GetInt("TotalCurrency"), 250);
  EXPECT_EQ(PlayerPrefs::GetInt("ONETIMECASH"), 1);
  EXPECT_EQ(label->text, "250");
  EXPECT_EQ(events.Count("PlayLoopSound:MainMenuMusic"), 1) << "music is on when BG is absent";

  // The preferences outlive the destroyed wallet within this world, so the second one meets
  // ONETIMECASH already at 1.
  lw::Destroy(first->gameObject());
  world.Step();
  PlayerPrefs::SetInt("BG", 1);
  MakeWallet(250);
  EXPECT_EQ(PlayerPrefs::GetInt("TotalCurrency"), 250) << "a later start adds nothing";
  EXPECT_EQ(events.Count("PlayLoopSound:MainMenuMusic"), 1) << "muted music stays off";
}

TEST_F(WalletTest, ACountedPurchaseCountsDownAndEndsExactlyOnTheNewBalance) {
  // Marking the grant as done keeps the default 250 out of the sums, so the wallet starts at
  // exactly 1000.
  PlayerPrefs::SetInt("ONETIMECASH", 1);
  PlayerPrefs::SetInt("TotalCurrency", 1000);
  MakeWallet();
  EventRecorder events({&KiteEvents::PlaySingleShotSound});
  TotalCurrency::CountedSubtract(300);
  EXPECT_EQ(PlayerPrefs::GetInt("TotalCurrency"), 700);
  EXPECT_EQ(events.Count("PlaySingleShotSound:CoinIncrement"), 1);

  int last = 1000;
  bool reached = false;
  for (int frame = 0; frame < 90; ++frame) {  // 1.5 s
    world.Step();
    const int shown = std::stoi(label->text);
    // Each reading becomes the next upper bound, so the label may stand still for a frame but may
    // not rise.
    EXPECT_LE(shown, last) << "frame " << frame;
    EXPECT_GE(shown, 700);
    last = shown;
    reached = reached || shown == 700;
    // Frame 20 is the 21st step, about 0.35 s in; a label that jumped straight to 700 would fail
    // here.
    if (frame == 20) {
      EXPECT_GT(shown, 700) << "still counting a third of the way in";
    }
  }
  world.Step(2);
  EXPECT_TRUE(reached);
  EXPECT_EQ(label->text, "700");
  EXPECT_TRUE(TotalCurrency::cashCounterBool) << "the count keeps holding its target";
}

TEST_F(WalletTest, CountsUpByTheBonusWithoutASound) {
  PlayerPrefs::SetInt("ONETIMECASH", 1);
  PlayerPrefs::SetInt("TotalCurrency", 40);
  TotalCurrency* wallet = MakeWallet();
  EventRecorder events({&KiteEvents::PlaySingleShotSound});
  TotalCurrency::CountedAdd(500);
  EXPECT_EQ(wallet->score, 40);
  // The count runs from score to scoretemp: 40 + 500 = 540.
  EXPECT_EQ(wallet->scoretemp, 540);
  EXPECT_EQ(label->text, "540") << "AddCurrency shows the new balance at once";
  world.Step();
  EXPECT_LT(std::stoi(label->text), 540) << "then the count starts from the old balance";
  world.StepSeconds(1.6);
  EXPECT_EQ(label->text, "540");
  EXPECT_TRUE(events.seen.empty());
}

TEST_F(WalletTest, DeveloperKeysDoNothingUnlessSwitchedOn) {
  PlayerPrefs::SetInt("ONETIMECASH", 1);
  PlayerPrefs::SetInt("TotalCurrency", 10);
  // Car3 stands for the rest of the save, so a wipe shows even if the balance is untouched.
  PlayerPrefs::SetInt("Car3", 1);
  TotalCurrency* wallet = MakeWallet();
  for (lw::KeyCode key : {lw::KeyCode::P, lw::KeyCode::Q}) {
    // Each key gets one frame down and one frame up, so both the press and the release are seen.
    world.input().SetKey(key, true);
    world.Step();
    world.input().SetKey(key, false);
    world.Step();
  }
  EXPECT_EQ(PlayerPrefs::GetInt("TotalCurrency"), 10);
  EXPECT_EQ(PlayerPrefs::GetInt("Car3"), 1) << "a player's keyboard never wipes the save";

  wallet->developerKeys = true;
  world.input().SetKey(lw::KeyCode::P, true);
  world.Step();
  world.input().SetKey(lw::KeyCode::P, false);
  // One press adds 100000 to the stored 10.
  EXPECT_EQ(PlayerPrefs::GetInt("TotalCurrency"), 100010);
  world.input().SetKey(lw::KeyCode::Q, true);
  world.Step();
  EXPECT_FALSE(PlayerPrefs::HasKey("Car3"));
}

class CoinsUiPunchTest : public menutest::MenuWorld {
 protected:
  void SetUp() override {
    Build([&] {
      lw::GameObject* go = lw::NewGameObject("CoinStreak");
      label = go->AddComponent<lw::Text>();
      auto* tween = go->AddComponent<KiteTweener>();
      tween->selectedType = TweenerType::Scale;
      // With the start tween off, only the events raised by the tests can set the label going.
      tween->PlayTweenOnStart = false;
      punch = go->AddComponent<CoinsUiPunch>();
      punch->ui = label;
    });
    world.Step();
  }
  lw::Text* label = nullptr;
  CoinsUiPunch* punch = nullptr;
};

TEST_F(CoinsUiPunchTest, TriggersCloseTogetherExtendOneStreakThenItClears) {
  EXPECT_EQ(label->text, " ");
  // Both this longer name and plain atomPunch count as triggers, while the cut-off atomPunc in the
  // next test does not.
  KiteEvents::Raise(KiteEvents::KiteTweenCall, "coin_atomPunch");
  EXPECT_EQ(label->text, "+1");
  world.StepSeconds(0.2);
  KiteEvents::Raise(KiteEvents::KiteTweenCall, "atomPunch");
  EXPECT_EQ(label->text, "+2");
  world.StepSeconds(0.2);
  KiteEvents::Raise(KiteEvents::KiteTweenCall, "atomPunch");
  EXPECT_EQ(label->text, "+3");
  // The triggers came at 0, 0.2 and 0.4 s, so this looks at 0.85 s, 0.45 s after the last one. The
  // next look, at 0.95 s, finds the label cleared: the wait runs from the latest trigger, not the
  // first.
  world.StepSeconds(0.45);
  EXPECT_EQ(label->text, "+3");
  EXPECT_LT(label->fadeAlpha(), 0.5f) << "the first fades have already run";
  world.StepSeconds(0.1);
  EXPECT_EQ(label->text, " ");
  EXPECT_EQ(punch->count, 0);

  KiteEvents::Raise(KiteEvents::KiteTweenCall, "atomPunch");
  EXPECT_EQ(label->text, "+1") << "a new streak starts at 1";
}

TEST_F(CoinsUiPunchTest, OtherTweenCallsAndInactiveLabelsChangeNothing) {
  KiteEvents::Raise(KiteEvents::KiteTweenCall, "atomPunc");
  KiteEvents::Raise(KiteEvents::KiteTweenCall);
  EXPECT_EQ(label->text, " ");
  punch->gameObject()->SetActive(false);
  KiteEvents::Raise(KiteEvents::KiteTweenCall, "atomPunch");
  EXPECT_EQ(punch->count, 0);
}

}  // namespace
