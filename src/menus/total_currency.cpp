/*
 * Keeps the balance in the saved state; additions and subtractions go through StoreBalancePlus,
 * which reads it, adds the change and writes it back. Counting is display only: CountedAdd and
 * CountedSubtract set up the start and target, store the new balance at once, and leave Update to
 * move the label towards it.
 */
#include "menus/total_currency.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "framework/kite_events.h"
#include "framework/kite_tweener.h"
#include "menus/pref_keys.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/store/store.h"

namespace K = PrefKeys;
using lw::PlayerPrefs;

namespace {

// balance + delta, held at the ends of the stored 32-bit range: a wrapped sum would turn
// a rich wallet into a deep debt (and signed overflow is undefined besides).
int BalancePlus(int balance, int64_t delta, bool warn = true) {
  // Summed in 64 bits so the overflow can be seen: 2147483000 + 1000 gives 2147484000, which is
  // held at 2147483647.
  const int64_t sum = static_cast<int64_t>(balance) + delta;
  const int64_t held = std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                           std::numeric_limits<int32_t>::max());
  if (held != sum && warn) {
    lw::Log::Warning("wallet: balance " + std::to_string(sum) + " is out of range; keeping " +
                     std::to_string(held));
  }
  return static_cast<int>(held);
}

void StoreBalancePlus(int64_t delta) {
  PlayerPrefs::SetInt(K::TotalCurrency,
                      BalancePlus(PlayerPrefs::GetInt(K::TotalCurrency, 0), delta));
}

}  // namespace

void TotalCurrency::AddCurrency(int AddingCurrency) {
  StoreBalancePlus(AddingCurrency);
  UpdateCurrency();
}

void TotalCurrency::SubtractCurrency(int SubtractingCurrency) {
  KiteEvents::Raise(KiteEvents::PlaySingleShotSound, "CoinIncrement");
  // Widened before the minus sign, because the negative of the lowest int does not fit in an int.
  StoreBalancePlus(-static_cast<int64_t>(SubtractingCurrency));
  UpdateCurrency();
}

void TotalCurrency::UpdateCurrency() {
  if (TotalCurrencytext) TotalCurrencytext->text = std::to_string(getCurrencyCount());
}

int TotalCurrency::getCurrencyCount() { return PlayerPrefs::GetInt(K::TotalCurrency, 0); }

void TotalCurrency::FirstTimeCash() { AddCurrency(firstTimeCash); }

void TotalCurrency::ClearCurrency() { PlayerPrefs::DeleteAll(); }

void TotalCurrency::cashCounterBoolFalse() { cashCounterBool = false; }

// Must run before the balance is written, since score takes the old balance from the store. With
// 500 stored and a delta of -200, score is 500 and scoretemp 300.
static void StartCount(int64_t delta) {
  const int balance = PlayerPrefs::GetInt(K::TotalCurrency, 0);
  TotalCurrency* wallet = TotalCurrency::Static.get();
  if (wallet) {
    TotalCurrency::lerp = 0;
    wallet->score = balance;
    wallet->scoretemp = BalancePlus(balance, delta, false);  // the write below warns
    TotalCurrency::cashCounterBool = true;
  }
}

void TotalCurrency::CountedAdd(int amount) {
  StartCount(amount);
  if (TotalCurrency* wallet = Static.get()) {
    // This puts the final balance on the label at once; Update then overwrites it with the running
    // number while cashCounterBool is set.
    wallet->AddCurrency(amount);
  } else {
    StoreBalancePlus(amount);
  }
}

void TotalCurrency::CountedSubtract(int amount) {
  StartCount(-static_cast<int64_t>(amount));
  if (TotalCurrency* wallet = Static.get()) {
    wallet->SubtractCurrency(amount);
  } else {
    KiteEvents::Raise(KiteEvents::PlaySingleShotSound, "CoinIncrement");
    StoreBalancePlus(-static_cast<int64_t>(amount));
  }
}

void TotalCurrency::Start() {
  Static = this;
  lw::Time::SetTimeScale(1);
  // The key's presence marks the grant as done, so after ClearCurrency has erased the store the
  // next Start grants the coins again.
  if (!PlayerPrefs::HasKey(K::ONETIMECASH)) {
    AddCurrency(firstTimeCash);
    PlayerPrefs::SetInt(K::ONETIMECASH, K::kPresent);
  }
  UpdateCurrency();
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
  // lerp reaches 1 after `duration` seconds and goes on rising while the flag is set, hence the
  // clamp. Each frame covers the share t of the distance still left, because score is both start
  // and result: from 0 to 1000, t = 0.1 gives 100, then t = 0.2 gives 280. At t = 1 score equals
  // scoretemp.
  lerp += lw::Time::deltaTime() / duration;
  const float t = std::clamp(lerp, 0.0f, 1.0f);
  // In double: a float cannot hold every balance past 2^24, and the count must end on
  // its target exactly.
  score = static_cast<int>((static_cast<double>(scoretemp) - score) * t + score);
  if (!TotalCurrencytext) return;
  TotalCurrencytext->text = std::to_string(score);
  if (auto* tweener = TotalCurrencytext->GetComponent<KiteTweener>()) tweener->SetEnabled(true);
}
