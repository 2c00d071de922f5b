// RewardedRun: the slot and its stand-in.
#include "rewards/rewarded_run.h"

#include <string>

#include "platform/core/class_state.h"
#include "platform/core/log.h"

namespace {

class NoRun final : public RewardedRun {
 public:
  int Coins() const override { return 0; }
  void SetCoins(int coins) const override {
    lw::Log::Warning("rewarded run: no ride to give " + std::to_string(coins) + " coins to");
  }
  void ReviveGiven() const override { lw::Log::Warning("rewarded run: no ride to revive"); }
  void ReviveVideoFailed() const override {
    lw::Log::Warning("rewarded run: no ride to tell that the revive video failed");
  }
};

const NoRun kNoRun;

}  // namespace

const RewardedRun& RewardedRun::Get() { return current ? *current : kNoRun; }

void RewardedRun::Set(const RewardedRun* run) { current = run; }

namespace {

// Each engine starts with no ride handed in; its run manager hands one in when it wakes.
const lw::ClassState kClassState{lw::ClassSingleton(
    "RewardedRun::current", [] { RewardedRun::Set(nullptr); },
    [] { return !RewardedRun::HandedIn(); }, [] { RewardedRun::Set(&kNoRun); })};

}  // namespace
