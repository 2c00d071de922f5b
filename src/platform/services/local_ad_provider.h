// The local rewarded-video provider for desktop and headless runs: behaves like a phone
// advertising SDK, from its own thread (service_thread.h). Start completes after the
// start latency; a load delivers a video after the load latency with the fill rate's
// chance (drawn from lw::Random when the load is asked for), or an error when loads are
// set to fail, when nothing was filled, or for an ad unit id that is empty or carries
// white space. Showing a video puts up a full-screen break (video_break.h) with the next
// of the settings' cards (the product's name when there are none), a countdown and a close control:
// a break that runs out earns the reward, then closes; closing early earns nothing. Game time is
// suspended while the break is up, as a phone suspends the game under a full-screen video.
// Depends on services/config.h, rewarded_video.h, service_thread.h, video_break.h.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/services/config.h"
#include "platform/services/rewarded_video.h"
#include "platform/services/service_thread.h"

namespace lw {

inline constexpr int kAdErrorNoFill = 3;
inline constexpr int kAdErrorInvalidRequest = 1;
inline constexpr int kAdErrorInternal = 0;
inline constexpr int kAdErrorAlreadyShown = 4;

class LocalRewardedVideoProvider : public RewardedVideoProvider {
 public:
  explicit LocalRewardedVideoProvider(ServiceSettings settings);
  ~LocalRewardedVideoProvider() override;

  void Start(std::function<void()> done) override;
  void Load(const std::string& adUnitId, const AdRequest& request, LoadDone done) override;

  const ServiceSettings& settings() const { return settings_; }
  ServiceSettings& settings() { return settings_; }  // takes effect from the next call
  int loadsRequested() const { return loads_; }
  // Every load's request, in order (main thread, as the loads are asked for).
  const std::vector<AdRequest>& requests() const { return requests_; }
  // True while called from this provider's thread (tests check where reports arrive).
  bool onProviderThread() const { return thread_->IsServiceThread(); }
  std::size_t pendingCount() const { return thread_->pendingCount(); }

 private:
  ServiceSettings settings_;
  std::shared_ptr<ServiceThread> thread_;
  int loads_ = 0;
  std::vector<AdRequest> requests_;
  int cardIndex_ = 0;
};

}  // namespace lw
