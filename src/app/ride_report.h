// What a ride did, for the headless summary's `ride` object: distance, top speed, score
// split into coins and close passes, crashes, respawns, the revive offer, how the run
// ended, the wallet as the first ride began and at the end, and the most traffic alive at
// once. An engine
// system that looks at the ride at the end of every frame; it changes nothing.
// Depends on the ride classes and platform (store, analytics).
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/core/engine_system.h"
#include "platform/core/object.h"

class BikeController;
class CollisionController;

namespace lw::app {

class RideReport : public EngineSystem {
 public:
  void EndFrame() override;
  bool sawRide() const { return sawRide_; }
  nlohmann::ordered_json ToJson() const;  // null when no ride ran

 private:
  bool sawRide_ = false;
  Ref<BikeController> bike_;
  Ref<CollisionController> crash_;
  double distance_ = 0;  // summed over restarts of the ride
  double lastBikeDistance_ = 0;
  float topSpeed_ = 0;
  int lastScore_ = 0;
  int score_ = 0;
  int coins_ = 0;
  int closePasses_ = 0;
  int crashes_ = 0;
  int respawns_ = 0;
  bool wasDown_ = false;
  bool reviveOffered_ = false;
  std::optional<std::string> ended_;
  int walletBefore_ = 0;
  std::size_t eventsSeen_ = 0;
  int maxLiveTraffic_ = 0;
};

}  // namespace lw::app
