// The local rewarded-video provider, its videos and the provider registry.
#include "platform/services/local_ad_provider.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/core/class_state.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/services/os.h"
#include "platform/services/video_break.h"

namespace lw {
namespace {

// One video of the local provider. State is main-thread only; the events are read on the
// provider's thread, so they sit behind a lock.
class LocalRewardedAd : public RewardedAd, public std::enable_shared_from_this<LocalRewardedAd> {
 public:
  // The thread is held weakly: tasks queued on it hold the video, so a strong pointer back could
  // form a cycle. Once the provider has released its thread, reports are silently dropped.
  LocalRewardedAd(std::weak_ptr<ServiceThread> thread, VideoCard card, float seconds)
      : thread_(std::move(thread)), card_(std::move(card)), seconds_(seconds) {}

  // Deliver reads the events when it runs, so a replacement also applies to reports already
  // queued.
  void SetEvents(Events events) override {
    std::lock_guard lock(mutex_);
    events_ = std::move(events);
  }

  bool CanShow() const override { return !shown_ && !destroyed_; }

  void Show(std::function<void(const AdReward&)> earned) override {
    if (!CanShow()) {
      const std::string why = destroyed_ ? "the video was destroyed" : "the video was shown";
      Report([why](const Events& e) {
        if (e.failedToOpen) e.failedToOpen(AdError{kAdErrorAlreadyShown, why});
      });
      return;
    }
    shown_ = true;
    // The break does not keep the video alive. The caller must hold on to it until `closed`
    // arrives; if it is released earlier, neither reward nor `closed` is reported.
    std::weak_ptr<LocalRewardedAd> weak = shared_from_this();
    Report([](const Events& e) {
      if (e.opened) e.opened();
      if (e.impressionRecorded) e.impressionRecorded();
    });
    VideoBreak::Show(card_, seconds_, [weak, earned = std::move(earned)](bool gotReward) {
      auto self = weak.lock();
      if (!self) return;
      auto thread = self->thread_.lock();
      if (!thread) return;
      // Reward and `closed` share one task, which fixes their order: the reward comes first.
      // Destroy may run on the main thread after this was queued, so the flag is checked again
      // here, under the lock.
      thread->After(0, [self, gotReward, earned] {
        if (gotReward && earned && !self->IsDestroyed()) earned(AdReward{});
        self->Deliver([](const Events& e) {
          if (e.closed) e.closed();
        });
      });
    });
  }

  void Destroy() override {
    // Two flags for two threads: CanShow reads this one on the main thread without locking, while
    // the provider's thread reads destroyedShared_ under the mutex. Emptying the events also frees
    // whatever the handlers captured.
    destroyed_ = true;
    std::lock_guard lock(mutex_);
    destroyedShared_ = true;
    events_ = Events{};
  }

 private:
  bool IsDestroyed() {
    std::lock_guard lock(mutex_);
    return destroyedShared_;
  }

  // Provider thread: calls one of the events unless destroyed.
  void Deliver(const std::function<void(const Events&)>& call) {
    // The handlers run on a copy, outside the lock, because one that calls SetEvents would
    // otherwise lock the same non-recursive mutex twice. A call already copied can therefore still
    // finish after Destroy.
    Events copy;
    {
      std::lock_guard lock(mutex_);
      if (destroyedShared_) return;
      copy = events_;
    }
    call(copy);
  }

  // Main thread: schedules an event report on the provider's thread.
  void Report(std::function<void(const Events&)> call) {
    auto thread = thread_.lock();
    if (!thread) return;
    thread->After(0, [self = shared_from_this(), call = std::move(call)] { self->Deliver(call); });
  }

  std::weak_ptr<ServiceThread> thread_;
  VideoCard card_;
  float seconds_ = 5;
  bool shown_ = false;      // main thread
  bool destroyed_ = false;  // main thread
  std::mutex mutex_;
  Events events_;
  bool destroyedShared_ = false;
};

// Only the two ends are tested, so "a b" passes and "ab " does not. The unsigned char parameter
// matters: std::isspace is undefined for negative values.
bool HasSurroundingSpace(const std::string& id) {
  auto space = [](unsigned char c) { return std::isspace(c) != 0; };
  return !id.empty() && (space(id.front()) || space(id.back()));
}

}  // namespace

LocalRewardedVideoProvider::LocalRewardedVideoProvider(ServiceSettings settings)
    : settings_(std::move(settings)), thread_(std::make_shared<ServiceThread>("rewarded-video")) {}

LocalRewardedVideoProvider::~LocalRewardedVideoProvider() = default;

void LocalRewardedVideoProvider::Start(std::function<void()> done) {
  thread_->After(settings_.startLatencySeconds, [done = std::move(done)] {
    if (done) done();
  });
}

void LocalRewardedVideoProvider::Load(const std::string& adUnitId, const AdRequest& request,
                                      LoadDone done) {
  // Counted and recorded before any check, so refused loads appear in both as well.
  ++loads_;
  requests_.push_back(request);
  std::optional<AdError> error;
  // The first match wins: a bad id is reported even when loads are set to fail, and the fill
  // chance is drawn only if neither applies.
  if (adUnitId.empty() || HasSurroundingSpace(adUnitId)) {
    error = AdError{kAdErrorInvalidRequest, "invalid ad unit id '" + adUnitId + "'"};
  } else if (settings_.loadFails) {
    error = AdError{kAdErrorInternal, "the ad request failed"};
  } else if (settings_.fillRate < 1 &&
             !(Random::Range(0.0f, 1.0f) < static_cast<float>(settings_.fillRate))) {
    // With a rate of 0.25 a draw of 0.1 fills and 0.25 does not; the strict comparison makes a
    // rate of 0 never fill. A rate of 1 skips the draw and uses up no random number.
    error = AdError{kAdErrorNoFill, "no fill"};
  }
  std::shared_ptr<RewardedAd> ad;
  if (!error) {
    const auto& cards = settings_.videoCards;
    // Cards rotate over delivered videos only, since a failed load leaves the index alone: three
    // cards appear as 0, 1, 2, 0.
    VideoCard card = cards.empty() ? VideoCard{OS::productName(), "", ""}
                                   : cards[static_cast<std::size_t>(cardIndex_) % cards.size()];
    ++cardIndex_;
    ad = std::make_shared<LocalRewardedAd>(thread_, std::move(card),
                                           static_cast<float>(settings_.breakSeconds));
  }
  // The outcome is already settled; only its report waits, and errors wait as long as videos do.
  // `ad` is null exactly when `error` is set.
  thread_->After(settings_.loadLatencySeconds, [ad = std::move(ad), error, done = std::move(done)] {
    if (done) done(ad, error);
  });
}

// The registry.
namespace {

struct Registry {
  // Borrowed: whoever installs a provider keeps it alive until it is taken out. The local one is
  // owned here.
  RewardedVideoProvider* installed = nullptr;
  std::unique_ptr<LocalRewardedVideoProvider> local;
};

Registry& R() {
  static Registry r;
  return r;
}

// The local provider is made afresh for each engine, from its product settings; one that
// is installed is the runtime's (or a test's) to take out again.
const ClassState kProviderState{ClassSingleton(
    "AdServices local provider", [] { R().local.reset(); }, [] { return !R().local; },
    [] { R().local = std::make_unique<LocalRewardedVideoProvider>(ServiceSettings{}); })};

}  // namespace

RewardedVideoProvider& AdServices::rewarded() {
  if (R().installed) return *R().installed;
  if (!R().local) {
    // The settings are copied at this first use, so a later ServiceConfig::Set shows only after
    // the local provider has been reset.
    R().local = std::make_unique<LocalRewardedVideoProvider>(ServiceConfig::services());
  }
  return *R().local;
}

// Passing nullptr brings the local provider back.
void AdServices::Install(RewardedVideoProvider* provider) { R().installed = provider; }

void AdServices::Reset() {
  R().installed = nullptr;
  R().local.reset();
}

}  // namespace lw
