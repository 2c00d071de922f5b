// The wallet at the edges of its balance (large and out-of-range sums, debt), the
// operations left for scene set-up, the label pulse while counting, and the streak
// label's own guards (no tween, disabled mid-streak).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "framework/kite_tweener.h"
#include "framework/pref_keys.h"
#include "menu_fixture.h"
#include "menus/coins_ui_punch.h"
#include "menus/total_currency.h"
#include "platform/store/store.h"

namespace {

using lw::PlayerPrefs;
using menutest::EventRecorder;

// The ends of the stored balance's range. Results beyond them are expected to stop there and not
// wrap round.
constexpr int kMax = std::numeric_limits<int32_t>::max();
constexpr int kMin = std::numeric_limits<int32_t>::min();

// A wallet that has already granted its starting coins, on a label with a pulse tween.
class WalletEdgeTest : public menutest::MenuWorld {
 protected:
  // The order matters: restart to clear the shared counting fields, store the balance, build, then
  // step so the wallet starts from that balance.
  TotalCurrency* MakeWallet(int balance) {
    // The counting fields are shared by every wallet: each case is a fresh program.
    world.Restart();
    // Marks the starting coins as granted already. Otherwise the grant could shift the balance
    // each case names.
    PlayerPrefs::SetInt(PrefKeys::ONETIMECASH, 1);
    PlayerPrefs::SetInt(PrefKeys::TotalCurrency, balance);
    TotalCurrency* wallet = nullptr;
    Build([&] {
      lw::GameObject* go = lw::NewGameObject("CoinLabel");
      label = go->AddComponent<lw::Text>();
      pulse = go->AddComponent<KiteTweener>();
      pulse->selectedType = TweenerType::Scale;
      // The tween must not start by itself, so that a running pulse can be put down to the wallet.
      pulse->PlayTweenOnStart = false;
      wallet = go->AddComponent<TotalCurrency>();
      wallet->TotalCurrencytext = label;
    });
    world.Step();  // Start
    return wallet;
  }
  // Throws if the label does not begin with a number, so an empty label fails the test and is not
  // read as 0.
  int Shown() const { return std::stoi(label->text); }

  lw::Text* label = nullptr;
  KiteTweener* pulse = nullptr;
};

TEST_F(WalletEdgeTest, CountsEndExactlyOnTheTargetWhateverTheBalance) {
  struct Case {
    int balance;
    int amount;  // > 0 adds, < 0 subtracts
  };
  // Past 2^24 a float no longer holds every whole number.
  const std::vector<Case> cases = {
      {1000, -300}, {0, 7}, {100000001, -3}, {16777217, 2}, {2000000000, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.balance) + " " + std::to_string(c.amount));
    TotalCurrency* wallet = MakeWallet(c.balance);
    if (c.amount > 0) {
      TotalCurrency::CountedAdd(c.amount);
    } else {
      // The row's sign picks the call, but CountedSubtract takes a positive amount: the row {1000,
      // -300} passes 300.
      TotalCurrency::CountedSubtract(-c.amount);
    }
    // For {16777217, 2} the target is 16777219. As floats the two would round to 16777216 and
    // 16777220, one below and one above the true range, so the bounds checked on each frame would
    // catch either.
    const int target = c.balance + c.amount;
    const int low = std::min(c.balance, target);
    const int high = std::max(c.balance, target);
    // Every frame is checked, not just the last, so a count that overshoots and comes back also
    // fails.
    for (int frame = 0; frame < 95; ++frame) {
      world.Step();
      ASSERT_GE(Shown(), low) << "frame " << frame;
      ASSERT_LE(Shown(), high) << "frame " << frame;
    }
    EXPECT_EQ(Shown(), target);
    EXPECT_EQ(wallet->score, target);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::TotalCurrency), target);
    lw::Destroy(wallet->gameObject());
    world.Step();
  }
}

TEST_F(WalletEdgeTest, SumsPastTheStoredRangeAreHeldAtItsEnds) {
  struct Case {
    const char* what;
    int balance;
    // A plain function pointer is enough because the lambdas capture nothing. The wallet is passed
    // in, so one table covers member calls and the static CountedAdd.
    void (*change)(TotalCurrency&);
    int expected;
    bool warns;
  };
  // The first row goes 90 past the top: kMax - 10 + 100. Subtracting kMin from 0 would give
  // 2147483648, one more than kMax, so it is held at the top and not at the bottom.
  const std::vector<Case> cases = {
      {"add near the top", kMax - 10, [](TotalCurrency& w) { w.AddCurrency(100); }, kMax, true},
      {"subtract near the bottom", kMin + 5, [](TotalCurrency& w) { w.SubtractCurrency(100); },
       kMin, true},
      {"subtract the lowest int", 0, [](TotalCurrency& w) { w.SubtractCurrency(kMin); }, kMax,
       true},
      {"counted add past the top", kMax - 1, [](TotalCurrency&) { TotalCurrency::CountedAdd(5); },
       kMax, true},
      {"a debt is not a range fault", 20, [](TotalCurrency& w) { w.SubtractCurrency(50); }, -30,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TotalCurrency* wallet = MakeWallet(c.balance);
    // Drops whatever the set-up logged, so the warning count below belongs to this one change.
    world.log().Clear();
    c.change(*wallet);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::TotalCurrency), c.expected);
    // Read before any frame is stepped, so the label must show the limited sum straight away. The
    // later check makes sure that a running count does not move it off again.
    EXPECT_EQ(label->text, std::to_string(c.expected));
    EXPECT_EQ(world.log().warnings(), c.warns ? 1 : 0);
    world.StepSeconds(1.6);
    EXPECT_EQ(label->text, std::to_string(c.expected)) << "a count ends on the stored balance";
    lw::Destroy(wallet->gameObject());
    world.Step();
  }
}

TEST_F(WalletEdgeTest, SceneOperationsGrantClearAndStopTheCount) {
  TotalCurrency* wallet = MakeWallet(40);
  wallet->firstTimeCash = 60;
  // Called directly, it adds 60 to the stored 40 even though the starting coins are already marked
  // as granted.
  wallet->FirstTimeCash();
  EXPECT_EQ(wallet->getCurrencyCount(), 100);
  EXPECT_EQ(label->text, "100");

  TotalCurrency::CountedAdd(900);
  world.Step(10);
  wallet->cashCounterBoolFalse();
  const std::string stopped = label->text;
  // Proves that the count from 100 to 1000 was stopped halfway. If it had already finished, the
  // check after two more seconds would show nothing.
  EXPECT_NE(stopped, "1000");
  world.StepSeconds(2);
  EXPECT_EQ(label->text, stopped) << "a stopped count leaves the label where it was";

  // A key that has nothing to do with the balance. Its disappearance shows that ClearCurrency
  // empties the whole store, car entries included.
  PlayerPrefs::SetInt(PrefKeys::Car(2), 1);
  wallet->ClearCurrency();
  EXPECT_TRUE(world.store().entries().empty());
  EXPECT_EQ(wallet->getCurrencyCount(), 0);
}

TEST_F(WalletEdgeTest, EveryCountingFrameSwitchesTheLabelPulseOn) {
  MakeWallet(10);
  // Switched off by hand, so that finding it enabled later can only come from the wallet's
  // counting.
  pulse->SetEnabled(false);
  world.Step();
  EXPECT_FALSE(pulse->enabled()) << "no count, no pulse";
  TotalCurrency::CountedAdd(5);
  world.Step();
  EXPECT_TRUE(pulse->enabled());
  // Switched off again while the count is still active: the next frame must turn it back on, so
  // the wallet does this on each counting frame and not just at the start.
  pulse->SetEnabled(false);
  world.Step();
  EXPECT_TRUE(pulse->enabled()) << "the count keeps holding its target and pulsing";
}

class StreakGuardTest : public menutest::MenuWorld {
 protected:
  // The tween is optional so that both paths can be tested. When wanted, it is added to the object
  // before the punch component.
  CoinsUiPunch* Make(bool withTween) {
    CoinsUiPunch* punch = nullptr;
    Build([&] {
      lw::GameObject* go = lw::NewGameObject("CoinStreak");
      label = go->AddComponent<lw::Text>();
      if (withTween) {
        auto* tween = go->AddComponent<KiteTweener>();
        tween->selectedType = TweenerType::Scale;
        tween->PlayTweenOnStart = false;
      }
      punch = go->AddComponent<CoinsUiPunch>();
      punch->ui = label;
    });
    world.Step();
    return punch;
  }
  lw::Text* label = nullptr;
};

TEST_F(StreakGuardTest, WithoutATweenTriggersChangeNothing) {
  CoinsUiPunch* punch = Make(false);
  KiteEvents::Raise(KiteEvents::KiteTweenCall, "atomPunch");
  EXPECT_EQ(punch->count, 0);
  // A single space is the label's resting text, also seen after a streak resets, so the trigger
  // left no trace.
  EXPECT_EQ(label->text, " ");
}

TEST_F(StreakGuardTest, DisablingCancelsThePendingResetAndStopsListening) {
  CoinsUiPunch* punch = Make(true);
  KiteEvents::Raise(KiteEvents::KiteTweenCall, "atomPunch");
  ASSERT_EQ(label->text, "+1");
  punch->SetEnabled(false);
  // Longer than the 0.6 seconds after which the same reset is seen to happen at the end of this
  // test, so a reset still pending would have shown by now.
  world.StepSeconds(0.7);
  EXPECT_EQ(label->text, "+1") << "the reset was cancelled";
  EXPECT_EQ(punch->count, 1);
  KiteEvents::Raise(KiteEvents::KiteTweenCall, "atomPunch");
  EXPECT_EQ(punch->count, 1) << "a disabled label does not listen";

  punch->SetEnabled(true);
  // The count goes from 1 to 2: the trigger sent while disabled was not added, and disabling did
  // not clear the streak.
  KiteEvents::Raise(KiteEvents::KiteTweenCall, "atomPunch");
  EXPECT_EQ(label->text, "+2") << "the streak had not been reset";
  world.StepSeconds(0.6);
  EXPECT_EQ(label->text, " ");
}

}  // namespace
