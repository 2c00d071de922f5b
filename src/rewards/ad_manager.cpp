// AdManager: service start, one loaded video, show, reward dispatch and the next load.
#include "rewards/ad_manager.h"

#include "framework/kite_events.h"
#include "framework/reward_events.h"
#include "menus/coin_sum.h"
#include "menus/menu_services.h"
#include "menus/total_currency.h"
#include "platform/core/class_state.h"
#include "platform/core/dispatcher.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/services/consent.h"
#include "platform/services/os.h"
#include "rewards/gdpr_script.h"
#include "rewards/rewarded_run.h"
#include "rewards/rewarded_video_time_manager.h"
#include "rewards/talvek_double_coin.h"

namespace {

// Class-wide state: each new engine starts it as a fresh program would.
const lw::ClassState kClassState{
    LW_CLASS_FIELD(AdManager::_instance),        LW_CLASS_FIELD(AdManager::rewardedAdsId),
    LW_CLASS_FIELD(AdManager::CanWatchedReward), LW_CLASS_FIELD(AdManager::isVideoAvailableToShow),
    LW_CLASS_FIELD(AdManager::rewardCallerName), LW_CLASS_FIELD(AdManager::isAdServiceInitialized)};

constexpr int kFreeCoins = 500;

std::string Trimmed(const std::string& s) {
  const char* space = " \t\r\n\f\v";
  const auto first = s.find_first_not_of(space);
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// Runs `work` on the live AdManager at the start of a later frame; called from the
// service's thread, so it captures nothing of the game.
template <class F>
void OnMainThread(F work) {
  lw::MainThread::Post([work = std::move(work)]() mutable {
    if (AdManager* manager = AdManager::_instance.get()) work(*manager);
  });
}

// The menus' way to the ad service: whichever AdManager is live.
class AdsForMenus final : public MenuAdService {
 public:
  bool Ready() const override { return AdManager::Instance() && AdManager::isAdServiceInitialized; }
  void UpdateRewardVideoAvailability() const override {
    if (AdManager* ads = AdManager::Instance()) ads->UpdateRewardVieoAvailableStatus();
  }
  void ShowRewardedVideo(const std::string& rewardKind) const override {
    if (AdManager* ads = AdManager::Instance()) ads->RewardedAdShowMultiple(rewardKind);
  }
  void ShowConsentForm() const override {
    AdManager* ads = AdManager::Instance();
    GDPRScript* consent = ads ? ads->GetComponent<GDPRScript>() : nullptr;
    if (!consent) {
      lw::Log::Warning("consent form: no consent flow is running");
      return;
    }
    consent->ShowPrivacyOptions();
  }
};

const AdsForMenus kAdsForMenus;

}  // namespace

AdManager* AdManager::Instance() {
  if (!_instance) {
    if (AdManager* found = lw::FindObjectOfType<AdManager>()) {
      _instance = found;
      lw::DontDestroyOnLoad(found->gameObject());
    }
  }
  return _instance.get();
}

void AdManager::Awake() {
  MenuAdService::Set(&kAdsForMenus);
  if (!_instance) {
    // Only the instance that stays starts over; a duplicate clearing the flag would leave
    // the running service looking unstarted for the rest of the program.
    isAdServiceInitialized = false;
    _instance = this;
    lw::DontDestroyOnLoad(gameObject());
  } else if (_instance.get() != this) {
    lw::Destroy(gameObject());
  }
}

void AdManager::Start() {
  if (_instance.get() != this) return;  // a duplicate on its way out
  lw::Time::SetTimeScale(1);
  lw::AdServices::rewarded().Start(
      [] { OnMainThread([](AdManager& manager) { manager.OnServiceStarted(); }); });
}

void AdManager::OnDestroy() {
  if (rewardBasedVideo) rewardBasedVideo->Destroy();
  rewardBasedVideo.reset();
}

void AdManager::OnServiceStarted() {
  isAdServiceInitialized = true;
  RequestRewardedVideo();
}

void AdManager::RequestRewardedVideo() {
  if (rewardBasedVideo) {
    rewardBasedVideo->Destroy();
    rewardBasedVideo.reset();
  }
  const int serial = ++videoSerial_;
  // The default request carries the user's consent answer.
  lastRequest_ = lw::DefaultAdRequest();
  lw::AdServices::rewarded().Load(
      Trimmed(rewardedAdsId), lastRequest_,
      [serial](std::shared_ptr<lw::RewardedAd> ad, std::optional<lw::AdError> error) {
        OnMainThread([serial, ad = std::move(ad), error](AdManager& manager) mutable {
          manager.OnVideoLoaded(serial, std::move(ad), error.has_value(),
                                error ? error->message : std::string());
        });
      });
}

void AdManager::OnVideoLoaded(int serial, std::shared_ptr<lw::RewardedAd> ad, bool failed,
                              const std::string& error) {
  if (serial != videoSerial_) {
    if (ad) ad->Destroy();  // a newer request replaced this one
    return;
  }
  if (failed || !ad) {
    // No retry: videos stay unavailable until the program restarts.
    lw::Log::Warning("rewarded video failed to load: " + (failed ? error : "no video"));
    return;
  }
  lw::RewardedAd::Events events;
  events.closed = [serial] {
    OnMainThread([serial](AdManager& manager) { manager.OnVideoClosed(serial); });
  };
  ad->SetEvents(std::move(events));
  rewardBasedVideo = std::move(ad);
  // The menu's free-coins buttons show the new video without waiting for the next visit.
  UpdateRewardVieoAvailableStatus();
}

void AdManager::OnConsentAnswered() {
  // A video asked for under the old answer is swapped for one under the new answer.
  if (!isAdServiceInitialized || lw::DefaultAdRequest() == lastRequest_) return;
  lw::Log::Info("consent changed: requesting a rewarded video again");
  RequestRewardedVideo();
}

bool AdManager::NetworkStatsCheck() { return lw::OS::internetReachable(); }

void AdManager::RewardedAdShowMultiple(std::string callerName) {
  rewardCallerName = std::move(callerName);
  if (rewardBasedVideo && rewardBasedVideo->CanShow()) {
    shownVideoEarned_ = false;
    const int serial = videoSerial_;
    rewardBasedVideo->Show([serial](const lw::AdReward&) {
      OnMainThread([serial](AdManager& manager) { manager.OnVideoEarned(serial); });
    });
    return;
  }
  if (rewardCallerName == "liferevive") {
    RewardedRun::Get().ReviveVideoFailed();
  } else if (rewardCallerName == "doublecoin") {
    if (TalvekDoubleCoin* offer = TalvekDoubleCoin::Static.get()) {
      offer->ShowRewardedVideoErrorDialouge();
    }
  }
}

void AdManager::OnVideoEarned(int serial) {
  if (serial != videoSerial_) return;
  shownVideoEarned_ = true;
  GiveReward();
}

void AdManager::OnVideoClosed(int serial) {
  if (serial != videoSerial_) return;
  // A double-coin video that earned its reward has completed the offer already; only a
  // video closed early completes it as a cancel.
  if (rewardCallerName == "doublecoin" && !shownVideoEarned_) {
    if (TalvekDoubleCoin* offer = TalvekDoubleCoin::Static.get()) offer->CancelDialouge();
  }
  shownVideoEarned_ = false;
  RequestRewardedVideo();
}

void AdManager::GiveReward() {
  if (rewardCallerName == "freecoins") {
    CanWatchedReward = false;
    if (RewardedVideoTimeManager* timer = RewardedVideoTimeManager::Static.get()) {
      timer->StartRewardTimer();
    }
    TotalCurrency::CountedAdd(kFreeCoins);
    KiteEvents::Raise(KiteEvents::PlaySingleShotSound, "CoinIncrement");
  } else if (rewardCallerName == "liferevive") {
    RewardedRun::Get().ReviveGiven();
  } else if (rewardCallerName == "doublecoin") {
    TalvekDoubleCoin* offer = TalvekDoubleCoin::Static.get();
    if (!offer || !offer->IsOfferOpen()) {
      lw::Log::Info("GiveReward: no double-coin offer is open");
      return;
    }
    const RewardedRun& run = RewardedRun::Get();
    run.SetCoins(Coins::CoinSum(run.Coins(), run.Coins()));
    offer->DoubleCoinsGiven();
  }
}

void AdManager::UpdateRewardVieoAvailableStatus() {
  if (isAdServiceInitialized) {
    if (rewardBasedVideo && rewardBasedVideo->CanShow()) isVideoAvailableToShow = true;
  } else {
    isVideoAvailableToShow = false;
  }
  // Our main menu lives in the scene "Menu".
  const std::string& scene = lw::SceneManager::GetActiveScene().name();
  if (scene == "MainMenu" || scene == "Menu") {
    KiteEvents::Raise(RewardEvents::CheckIfRewaredVideoAvailable);
  }
}
