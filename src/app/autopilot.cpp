#include "app/autopilot.h"

#include <algorithm>
#include <cmath>

#include "controls/input_system.h"
#include "platform/core/game_object.h"
#include "platform/input/key_code.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/physics.h"
#include "ride/bike_controller.h"
#include "ride/game_play_manager.h"

namespace lw::app {
namespace {

constexpr float kLanes[] = {-6, -2, 2, 6};

// How far the road ahead of x is clear, from just in front of the bike.
float ClearAhead(const glm::vec3& from, float x, float range) {
  const glm::vec3 origin{x, from.y + 0.8f, from.z + 2.5f};
  RaycastHit hit;
  if (Physics::Raycast(origin, {0, 0, 1}, hit, range)) return hit.distance;
  return range;
}

}  // namespace

void Autopilot::BeginFrame() {
  if (GamePlayManager* manager = GamePlayManager::Static.get()) {
    auto shown = [](const Ref<GameObject>& panel) { return panel && panel->activeInHierarchy(); };
    if (shown(manager->DoubleCoin) || shown(manager->endDialog)) {
      if (++resultFrames_ == 120) {
        resultFrames_ = 0;
        bike_.reset();
        manager->Retry();
        return;
      }
    } else {
      resultFrames_ = 0;
    }
  }
  if (!bike_) {
    bike_ = BikeController::Static;
    if (!bike_) return;
  }
  BikeController& bike = *bike_;
  const glm::vec3 pos = bike.transform()->position();

  // Choose a lane a few times a second; stay unless another is clearly better.
  if (++framesSinceChoice_ >= 6) {
    framesSinceChoice_ = 0;
    float best = ClearAhead(pos, targetX_, lookAhead);
    float bestX = targetX_;
    for (float lane : kLanes) {
      const float clear = ClearAhead(pos, lane, lookAhead);
      // Far lanes cost a little, so the bot does not weave for nothing.
      const float score = clear - std::abs(lane - pos.x) * 1.5f;
      if (score > best + 10) {
        best = score;
        bestX = lane;
      }
    }
    targetX_ = bestX;
    braking_ = ClearAhead(pos, targetX_, lookAhead) < brakeDistance &&
               ClearAhead(pos, pos.x, lookAhead) < brakeDistance;
  }

  const float steer = std::clamp((targetX_ - pos.x) * 0.35f, -1.0f, 1.0f);
  input_.SetAcceleration(steer * 0.8f, -0.5f, -0.7f);
  input_.SetAxis("Horizontal", steer);
  input_.SetKey(KeyCode::W, !braking_);
  input_.SetKey(KeyCode::S, braking_);
  if (InputSystem* rider = InputSystem::instance.get()) {
    // Manual throttle outside keyboard mode is the on-screen control: press it.
    if (!rider->useKeyboard && rider->throttleMode == ThrottleMode::Manual) {
      rider->Throttle(!braking_);
      rider->Brake(braking_);
    }
  }
}

}  // namespace lw::app
