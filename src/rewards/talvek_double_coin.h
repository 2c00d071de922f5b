// TalvekDoubleCoin: the double-coin offer at the end of a run with a positive score (the
// run manager has already paid the score into the wallet). The player watches a video to
// double the run's coins or cancels; either way the offer completes once with the
// best-score check, the finish panel and a second credit of the (possibly doubled) score.
// Depends on the ad service, the ride's run (RewardedRun), platform (store, UI, analytics).
#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/ui_elements.h"

class TalvekDoubleCoin : public lw::Behaviour {
 public:
  static inline lw::Ref<TalvekDoubleCoin> Static;  // the live offer, from its first start

  lw::Ref<lw::GameObject> DoubleCoinDialouge;
  lw::Ref<lw::GameObject> RewardErrorDialouge;
  lw::Ref<lw::GameObject> WifiErrorDialouge;
  lw::Ref<lw::GameObject> finishMenu;
  lw::Ref<lw::GameObject> TopScore;
  lw::Ref<lw::Text> SingleScore;
  lw::Ref<lw::Text> DoubleScore;
  lw::Ref<lw::Text> GameCompleteScore;
  lw::Ref<lw::Text> GameCompleteTotalScore;
  bool isAchivedNewBest = false;

  // The watch button: requests a "doublecoin" video, or shows why none can be shown and
  // completes the offer as a cancel 3 seconds later.
  void WatchVideoDoublCoin();
  void CancelDialouge();    // completes the offer without doubling
  void DoubleCoinsGiven();  // completes it after the reward doubled CurrentScore
  // Best score, finish panel ("YOU EARNED :  " + what the run added to the wallet), wallet.
  void TopScoreCheck();
  // No "doublecoin" video could be shown: the message panel, then a cancel 3 s later.
  void ShowRewardedVideoErrorDialouge();
  bool IsOfferOpen() const { return open_; }  // shown and not completed yet

 protected:
  void OnEnable() override;
  void Start() override;

 private:
  void CancelLater();

  bool open_ = false;
  int runCredit_ = 0;  // what the run manager paid when the run ended
};
