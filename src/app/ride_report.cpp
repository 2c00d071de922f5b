#include "app/ride_report.h"

#include "framework/tags.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/services/analytics.h"
#include "platform/store/store.h"
#include "ride/bike_controller.h"
#include "ride/collision_controller.h"
#include "ride/game_play_manager.h"

namespace lw::app {

void RideReport::EndFrame() {
  // A retry reloads the scene: a new bike, whose distance starts from 0 again.
  if (BikeController* live = BikeController::Static.get(); live && live != bike_.get()) {
    bike_ = live;
    lastBikeDistance_ = 0;
    crash_ = live->GetComponent<CollisionController>();
    wasDown_ = false;
  }
  if (!bike_) return;
  // The wallet as the first ride began (the store is installed by then; a menu before the
  // ride may have changed the balance).
  if (!sawRide_) walletBefore_ = PlayerPrefs::GetInt("TotalCurrency", 0);
  sawRide_ = true;
  BikeController& bike = *bike_;
  if (bike.distanceTravelled >= lastBikeDistance_)
    distance_ += bike.distanceTravelled - lastBikeDistance_;
  lastBikeDistance_ = bike.distanceTravelled;
  topSpeed_ = std::max(topSpeed_, bike.currentSpeed);

  // Coins add 5 and close passes 100; a frame never holds twenty coins, so the split of
  // one frame's gain is exact.
  const int score = GamePlayManager::CurrentScore;
  if (score < lastScore_) lastScore_ = 0;  // a new run
  const int gain = score - lastScore_;
  if (gain > 0) {
    closePasses_ += gain / 100;
    coins_ += (gain % 100) / 5;
    score_ += gain;
  }
  lastScore_ = score;

  const bool down = crash_ && crash_->isDown();
  if (down && !wasDown_) crashes_++;
  if (!down && wasDown_) respawns_++;
  wasDown_ = down;

  const auto& events = Analytics::recorded();
  for (; eventsSeen_ < events.size(); ++eventsSeen_) {
    const std::string& e = events[eventsSeen_].name;
    if (e == "ReviveOptionOffer") reviveOffered_ = true;
    if (e == "GamePlayEnd-NonVR" || e == "GamePlay-VR") ended_ = e;
  }
  maxLiveTraffic_ =
      std::max(maxLiveTraffic_, static_cast<int>(Engine::current().TaggedCount(Tags::kTrafficCar)));
}

nlohmann::ordered_json RideReport::ToJson() const {
  if (!sawRide_) return nullptr;
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["distance"] = distance_;
  j["top_speed"] = topSpeed_;
  j["score"] = score_;
  j["coins"] = coins_;
  j["close_passes"] = closePasses_;
  j["crashes"] = crashes_;
  j["respawns"] = respawns_;
  j["revive_offered"] = reviveOffered_;
  j["ended"] = ended_ ? nlohmann::ordered_json(*ended_) : nlohmann::ordered_json(nullptr);
  j["wallet_before"] = walletBefore_;
  j["wallet_after"] = PlayerPrefs::GetInt("TotalCurrency", 0);
  j["max_live_traffic"] = maxLiveTraffic_;
  return j;
}

}  // namespace lw::app
