// TalvekDoubleCoin: watch or cancel, then the one completion of the offer.
#include "rewards/talvek_double_coin.h"

#include "framework/pref_keys.h"
#include "menus/coin_sum.h"
#include "platform/core/class_state.h"
#include "platform/core/log.h"
#include "platform/services/analytics.h"
#include "platform/services/os.h"
#include "platform/store/store.h"
#include "rewards/ad_manager.h"
#include "rewards/rewarded_run.h"

namespace {

// Class-wide state: each new engine starts it as a fresh program would.
const lw::ClassState kClassState{LW_CLASS_FIELD(TalvekDoubleCoin::Static)};

// Seconds a message panel stays up before the offer completes as a cancel.
constexpr float kCancelDelay = 3;

void SetText(const lw::Ref<lw::Text>& label, const std::string& text) {
  if (label) label->text = text;
}

}  // namespace

void TalvekDoubleCoin::OnEnable() {
  open_ = true;
  const int score = RewardedRun::Get().Coins();
  runCredit_ = score;
  SetText(SingleScore, std::to_string(score));
  SetText(DoubleScore, std::to_string(Coins::CoinSum(score, score, false)));
}

void TalvekDoubleCoin::Start() { Static = this; }

void TalvekDoubleCoin::WatchVideoDoublCoin() {
  if (!open_) return;
  AdManager* ads = AdManager::Instance();
  const bool network = ads ? ads->NetworkStatsCheck() : lw::OS::internetReachable();
  if (network && ads && AdManager::isVideoAvailableToShow) {
    ads->RewardedAdShowMultiple("doublecoin");
    lw::Analytics::LogEvent("DoubleCoinsWatchVideoCall");
    SetActive(DoubleCoinDialouge, false);
    return;
  }
  SetActive(network ? RewardErrorDialouge : WifiErrorDialouge, true);
  CancelLater();
}

void TalvekDoubleCoin::ShowRewardedVideoErrorDialouge() {
  SetActive(RewardErrorDialouge, true);
  // The offer dialog was hidden when the video was asked for; without this the player
  // would be left on the message panel with no result.
  CancelLater();
}

void TalvekDoubleCoin::CancelLater() {
  // Repeated clicks neither queue a second cancel nor restart the delay, which runs from the first
  // one.
  if (!IsInvoking("CancelDialouge"))
    Invoke("CancelDialouge", kCancelDelay, [this] { CancelDialouge(); });
}

void TalvekDoubleCoin::CancelDialouge() {
  if (!open_) {
    lw::Log::Info("CancelDialouge: the double-coin offer has completed already");
    return;
  }
  TopScoreCheck();
  lw::Analytics::LogEvent("DoubleCoinsDialougeCancel");
}

// CurrentScore must already be doubled when this is called, since TopScoreCheck reads it for the
// credit.
void TalvekDoubleCoin::DoubleCoinsGiven() {
  if (!open_) {
    lw::Log::Info("DoubleCoinsGiven: the double-coin offer has completed already");
    return;
  }
  TopScoreCheck();
  lw::Analytics::LogEvent("DoubleCoinsRewardGiven");
}

void TalvekDoubleCoin::TopScoreCheck() {
  // One completion per offer: a second one would credit the wallet again.
  if (!open_) return;
  open_ = false;
  CancelInvoke("CancelDialouge");
  const int s = RewardedRun::Get().Coins();
  if (s > lw::PlayerPrefs::GetInt(PrefKeys::BestScore, 0)) {
    isAchivedNewBest = true;
    lw::PlayerPrefs::SetInt(PrefKeys::BestScore, s);
  }
  SetActive(DoubleCoinDialouge, false);
  SetActive(finishMenu, true);
  SetText(GameCompleteScore,
          "YOU EARNED :  " + std::to_string(Coins::CoinSum(runCredit_, s, false)));
  if (isAchivedNewBest) SetActive(TopScore, true);
  SetText(GameCompleteTotalScore, std::to_string(Coins::AddToStoredBalance(s)));
}
