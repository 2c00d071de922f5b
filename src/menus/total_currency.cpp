#include "menus/total_currency.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "framework/kite_events.h"
#include "framework/kite_tweener.h"
#include "framework/pref_keys.h"
#include "menus/coin_sum.h"
#include "platform/core/class_state.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/store/store.h"

namespace {

// Class-wide state: each new engine starts it as a fresh program would.
const lw::ClassState kClassState{
    LW_CLASS_FIELD(TotalCurrency::Static), LW_CLASS_FIELD(TotalCurrency::cashCounterBool),
    LW_CLASS_FIELD(TotalCurrency::lerp), LW_CLASS_FIELD(TotalCurrency::duration)};

}  // namespace

namespace K = PrefKeys;
using lw::PlayerPrefs;

void TotalCurrency::AddCurrency(int AddingCurrency) {
  Coins::AddToStoredBalance(AddingCurrency);
  UpdateCurrency();
}

void TotalCurrency::SubtractCurrency(int SubtractingCurrency) {
  KiteEvents::Raise(KiteEvents::PlaySingleShotSound, "CoinIncrement");
  Coins::AddToStoredBalance(-static_cast<int64_t>(SubtractingCurrency));
  UpdateCurrency();
}

void TotalCurrency::UpdateCurrency() {
  if (TotalCurrencytext) TotalCurrencytext->text = std::to_string(getCurrencyCount());
}

int TotalCurrency::getCurrencyCount() { return PlayerPrefs::GetInt(K::TotalCurrency, 0); }

void TotalCurrency::FirstTimeCash() { AddCurrency(firstTimeCash); }

void TotalCurrency::ClearCurrency() { PlayerPrefs::DeleteAll(); }

void TotalCurrency::cashCounterBoolFalse() { cashCounterBool = false; }

static void StartCount(int64_t delta) {
  const int balance = PlayerPrefs::GetInt(K::TotalCurrency, 0);
  TotalCurrency* wallet = TotalCurrency::Static.get();
  if (wallet) {
    TotalCurrency::lerp = 0;
    wallet->score = balance;
    wallet->scoretemp = Coins::CoinSum(balance, delta, false);  // the write below warns
    TotalCurrency::cashCounterBool = true;
  }
}

void TotalCurrency::CountedAdd(int amount) {
  StartCount(amount);
  if (TotalCurrency* wallet = Static.get()) {
    wallet->AddCurrency(amount);
  } else {
    Coins::AddToStoredBalance(amount);
  }
}

void TotalCurrency::CountedSubtract(int amount) {
  StartCount(-static_cast<int64_t>(amount));
  if (TotalCurrency* wallet = Static.get()) {
    wallet->SubtractCurrency(amount);
  } else {
    KiteEvents::Raise(KiteEvents::PlaySingleShotSound, "CoinIncrement");
    Coins::AddToStoredBalance(-static_cast<int64_t>(amount));
  }
}

void TotalCurrency::Start() {
  Static = this;
  lw::Time::SetTimeScale(1);
  if (!PlayerPrefs::HasKey(K::ONETIMECASH)) {
    AddCurrency(firstTimeCash);
    PlayerPrefs::SetInt(K::ONETIMECASH, K::kPresent);
  }
  UpdateCurrency();
  // The count is class-wide, but its start and target belong to the wallet that began it:
  // a wallet that starts later (the menu again after a ride) would count to its own 0.
  cashCounterBool = false;
  lerp = 0;
  score = scoretemp = getCurrencyCount();
  if (PlayerPrefs::GetInt(K::BG, 0) == K::kSoundOn) {
    KiteEvents::Raise(KiteEvents::PlayLoopSound, "MainMenuMusic");
  }
}

void TotalCurrency::Update() {
  if (developerKeys) {
    if (lw::Input::GetKeyDown(lw::KeyCode::P)) AddCurrency(developerKeyCoins);
    if (lw::Input::GetKeyDown(lw::KeyCode::Q)) {
      lw::Log::Warning("wallet: developer key Q erased the saved state");
      ClearCurrency();
    }
  }
  if (!cashCounterBool) return;
  // Unscaled: a video break stops game time, and a count held under it rested on the
  // number one below its target (the truncation's last step) until the video was over.
  lerp += lw::Time::unscaledDeltaTime() / duration;
  const float t = std::clamp(lerp, 0.0f, 1.0f);
  if (t >= 1) {
    // The count is over: the label holds the stored balance, whatever changed it since
    // the count began (a developer key, a code, a run paid while no wallet was live).
    scoretemp = getCurrencyCount();
  }
  // In double: a float cannot hold every balance past 2^24, and the count must end on
  // its target exactly.
  score = static_cast<int>((static_cast<double>(scoretemp) - score) * t + score);
  if (!TotalCurrencytext) return;
  TotalCurrencytext->text = std::to_string(score);
  if (auto* tweener = TotalCurrencytext->GetComponent<KiteTweener>()) tweener->SetEnabled(true);
}
