// AdManager: the game's one wrapper around the rewarded-video service. Lives for the
// whole program (its object survives scene loads), starts the service, keeps one video
// loaded, shows it for a reward kind ("freecoins", "liferevive", "doublecoin"), hands the
// earned reward to the offers and loads the next video when one closes. Every report of
// the service arrives on the service's thread and is moved onto the main thread
// (MainThread::Post) before it touches anything here.
// Depends on platform/services (rewarded video, OS), the offers (TalvekDoubleCoin,
// RewardedVideoTimeManager), the ride's run (RewardedRun) and the wallet.
#pragma once

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/services/rewarded_video.h"

class AdManager : public lw::Behaviour {
 public:
  std::shared_ptr<lw::RewardedAd> rewardBasedVideo;  // empty before a load completes

  static inline lw::Ref<AdManager> _instance;
  static inline std::string rewardedAdsId;
  static inline bool CanWatchedReward = true;  // no free-coins wait is running
  static inline bool isVideoAvailableToShow = false;
  static inline std::string rewardCallerName;  // the reward kind last requested
  static inline bool isAdServiceInitialized = false;

  // The live instance; when empty, the scene's AdManager (kept across loads from then on).
  static AdManager* Instance();

  bool NetworkStatsCheck();  // false when the device reports no internet
  // Shows the loaded video for that reward kind, or reports that none can be shown.
  void RewardedAdShowMultiple(std::string callerName);
  void UpdateRewardVieoAvailableStatus();  // refreshes isVideoAvailableToShow
  void GiveReward();                       // grants rewardCallerName's reward
  // Destroys the held video and loads a new one for rewardedAdsId (trimmed), with a
  // default request (it carries the consent answer).
  void RequestRewardedVideo();
  // The consent form was answered: loads again when the answer changes the request.
  void OnConsentAnswered();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnServiceStarted();
  void OnVideoLoaded(int serial, std::shared_ptr<lw::RewardedAd> ad, bool failed,
                     const std::string& error);
  void OnVideoEarned(int serial);
  void OnVideoClosed(int serial);

  int videoSerial_ = 0;            // the load whose video is held; older reports are stale
  bool shownVideoEarned_ = false;  // the video on show has earned its reward
  lw::AdRequest lastRequest_;      // the request of the last load
};
