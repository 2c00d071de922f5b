// RewardedRun: the ride's run as the rewarded offers reach it. The offers sit below the
// ride and cannot name the run manager, so the ride implements this and hands it in when a
// run manager wakes (it stays for the engine's life and forwards to whichever run manager
// is live). An interface and not hub events: the double-coin reward reads and writes the
// run's coins, and an event has no reply.
// With nothing handed in, a stand-in answers: the coins read 0, the revive reports are
// logged and dropped.
// Depends on nothing of the game.
#pragma once

class RewardedRun {
 public:
  // The ride's side, or the stand-in before a run manager has woken in this engine.
  static const RewardedRun& Get();
  static void Set(const RewardedRun* run);  // null: back to the stand-in
  static bool HandedIn() { return current != nullptr; }

  virtual int Coins() const = 0;  // the run's coins (GamePlayManager::CurrentScore)
  virtual void SetCoins(int coins) const = 0;
  virtual void ReviveGiven() const = 0;        // a "liferevive" video earned its reward
  virtual void ReviveVideoFailed() const = 0;  // no "liferevive" video could be shown

 protected:
  ~RewardedRun() = default;

 private:
  static inline const RewardedRun* current = nullptr;
};
