// The coin wallet: changes the stored balance ("TotalCurrency") for the menus, shows it
// on a label and makes the label count from the old balance to the new one. Grants the
// one-time starting coins on the very first start and starts the menu music.
// Depends on framework/pref_keys.h, framework (event hub, KiteTweener) and platform (store, UI).
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui_elements.h"

class TotalCurrency : public lw::Behaviour {
 public:
  int firstTimeCash = 0;  // coins granted once, on the first start
  int score = 0;          // the number shown while counting; the start of a count
  int scoretemp = 0;      // the target of the current count
  lw::Ref<lw::Text> TotalCurrencytext;
  // Developer keys (P: +100000 coins, Q: erase the whole save). Off unless a developer
  // setting turns them on: a player's keyboard must never wipe a save.
  bool developerKeys = false;
  int developerKeyCoins = 100000;  // what P adds

  static inline lw::Ref<TotalCurrency> Static;  // the live wallet
  static inline bool cashCounterBool = false;   // the counting animation runs
  static inline float lerp = 0;                 // progress of the count, in durations
  static inline float duration = 1.5f;          // length of a count in unscaled seconds

  // Stored balance + amount, then UpdateCurrency. A sum past the 32-bit range is held at
  // its end (with a warning) instead of wrapping; a negative balance is kept as it is.
  void AddCurrency(int AddingCurrency);
  // Plays "CoinIncrement", stores balance − amount (held the same way), then UpdateCurrency.
  void SubtractCurrency(int SubtractingCurrency);
  void UpdateCurrency();  // label = stored balance
  int getCurrencyCount();
  void FirstTimeCash();  // AddCurrency(firstTimeCash)
  void ClearCurrency();  // erases every key of the store
  void cashCounterBoolFalse();

  // A counted change on the live wallet, the way the bonus, purchases and rewards start
  // one: lerp = 0, score = balance, scoretemp = balance ± amount, counting on, then
  // AddCurrency / SubtractCurrency. Without a live wallet only the store changes.
  static void CountedAdd(int amount);
  static void CountedSubtract(int amount);

 protected:
  void Start() override;
  void Update() override;
};
