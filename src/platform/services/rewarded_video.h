// The rewarded-video service as the game sees it: the contract a phone's advertising SDK
// sits behind, and the registry that hands the game the provider in use (the local one
// of local_ad_provider.h unless another is installed).
//
// Threads: calls into a provider and an ad are made on the main thread. Every completion
// and notification (start done, load done, earned reward, closed, ...) arrives on the
// provider's own thread, as a phone SDK delivers them: the receiver moves it onto the main
// thread with MainThread::Post before it touches game state, and must not block.
//
//   provider.Start([] { lw::MainThread::Post([] { /* started */ }); });
//   provider.Load(unitId, lw::DefaultAdRequest(), [](std::shared_ptr<lw::RewardedAd> ad,
//   std::optional<lw::AdError> e) {
//     lw::MainThread::Post([ad, e] { ... });
//   });
//
// Depends on nothing.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace lw {

struct AdError {
  int code = 0;
  std::string message;
};

// What one load asks for. Built by DefaultAdRequest (consent.h) from the consent answer.
struct AdRequest {
  bool nonPersonalizedAds = true;  // limited ads, nothing chosen from data about the user
  bool operator==(const AdRequest&) const = default;
};

struct AdReward {
  std::string type = "coins";
  int amount = 1;
};

// One loaded rewarded video. Shown at most once.
class RewardedAd {
 public:
  // The full-screen events of a video; each may be empty. Called on the provider's thread.
  struct Events {
    std::function<void()> paid;
    std::function<void()> impressionRecorded;
    std::function<void()> clicked;
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void(const AdError&)> failedToOpen;
  };

  virtual ~RewardedAd() = default;
  virtual void SetEvents(Events events) = 0;  // before Show
  virtual bool CanShow() const = 0;           // loaded, not yet shown, not destroyed
  // Shows the video; `earned` is called (provider's thread) once the video has earned its
  // reward, before `closed`. A video that cannot be shown reports failedToOpen.
  virtual void Show(std::function<void(const AdReward&)> earned) = 0;
  virtual void Destroy() = 0;  // no more events after this returns
};

class RewardedVideoProvider {
 public:
  using LoadDone = std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;

  virtual ~RewardedVideoProvider() = default;
  // Starts the service; `done` reports completion (whatever the outcome).
  virtual void Start(std::function<void()> done) = 0;
  // Loads one video for an ad unit id; `done` gets the ad, or no ad and an error.
  virtual void Load(const std::string& adUnitId, const AdRequest& request, LoadDone done) = 0;
};

class AdServices {
 public:
  // The installed provider, else the local one (made from the product settings on first
  // use and kept until Reset).
  static RewardedVideoProvider& rewarded();
  static void Install(RewardedVideoProvider* provider);  // null: back to the local one
  // Drops the local provider (its thread ends); tests call this between worlds.
  static void Reset();
};

}  // namespace lw
