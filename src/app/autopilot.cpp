#include "app/autopilot.h"

#include <algorithm>
#include <cmath>

#include "controls/input_system.h"
#include "framework/tags.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/key_code.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/ui_elements.h"
#include "ride/bike_controller.h"
#include "ride/game_play_manager.h"
#include "road/traffic_car_base.h"
#include "road/vehicle_spawner.h"

namespace lw::app {
namespace {

constexpr float kBikeHalfWidth = 0.4f;
constexpr float kBikeHalfLength = 1.05f;
constexpr float kSideMargin = 0.15f;     // kept between the bike and a flank
constexpr float kClosePassReach = 1.0f;  // a flank this near (beyond the margin) scores
constexpr float kTopSideSpeed = 9.2f;    // the bike's sideways speed at full steer, units/s
constexpr float kLateralSpeed = 8.5f;    // the sideways speed the bot crosses the road at
constexpr float kLateralAccel = 30;      // how fast it gets up to it, units/s²
constexpr float kStep = 1.0f / 30;       // of the bike's way across the road, seconds
constexpr int kPanelWait = 120;          // frames a rider looks at a panel before leaving it

bool Shown(const Ref<GameObject>& panel) { return panel && panel->activeInHierarchy(); }

// Presses the panel's button of that name, as a finger would; false when it is not there.
bool PressIn(const Ref<GameObject>& panel, const char* name) {
  for (Button* b : panel->GetComponentsInChildren<Button>()) {
    if (b->gameObject()->name == name) return b->Press();
  }
  return false;
}

// The sideways speed wanted `gap` short of the line: full speed, then slowing (at half the
// bot's acceleration, to spare some for surprises) to stop on it.
float WayAcross(float gap) {
  const float brakeSpeed = std::sqrt(kLateralAccel * std::abs(gap));
  return std::copysign(std::min(kLateralSpeed, brakeSpeed), gap);
}

}  // namespace

std::vector<Autopilot::Seen> Autopilot::SeeTraffic(const glm::vec3& at, float bikeSpeed) {
  std::vector<Seen> out;
  for (GameObject* car : Engine::current().TaggedObjects(Tags::kTrafficCar)) {
    if (!car->activeInHierarchy()) continue;
    const glm::vec3 p = car->transform()->position();
    Seen s{p.x, p.z - at.z, 1.3f, 6.0f, bikeSpeed};
    if (const auto* box = car->GetComponent<BoxCollider>()) {
      s.halfWidth = box->size.x * 0.5f;
      s.halfLength = box->size.z * 0.5f;
    }
    if (const auto* body = car->GetComponent<Rigidbody>())
      s.closing = bikeSpeed - body->velocity().z;
    if (const auto* drive = car->GetComponent<TrafficCarBase>(); drive && drive->isActive) {
      if (drive->moveRight) {
        s.stop = drive->sideMoveAmount + drive->sideMoveTemp;
        s.drift = p.x < s.stop ? drive->sideMoveAmount : 0;
      } else if (drive->moveLeft) {
        s.stop = drive->sideMoveAmount - drive->sideMoveTemp;
        s.drift = p.x > s.stop ? -drive->sideMoveAmount : 0;
      }
    }
    out.push_back(s);
  }
  return out;
}

float Autopilot::DriftedX(const Seen& s, float t) {
  if (s.drift > 0) return std::min(s.x + s.drift * t, s.stop);
  if (s.drift < 0) return std::max(s.x + s.drift * t, s.stop);
  return s.x;
}

void Autopilot::BeginFrame() {
  if (HandlePanels()) return;
  if (!bike_) {
    bike_ = BikeController::Static;
    lines_.clear();
    if (!bike_) return;
  }
  if (lines_.empty()) FindLines();
  BikeController& bike = *bike_;
  const float x = bike.transform()->position().x;

  switch (style) {
    case Style::Straight:
      Steer(0, false);
      return;
    case Style::HoldsSteer:
      Steer(holdSteer, false);
      return;
    case Style::HoldsLine:
      targetX_ = holdLine;
      braking_ = false;
      break;
    case Style::Weaves:
      if (++framesSinceChoice_ >= 3) {
        framesSinceChoice_ = 0;
        Choose(bike);
      }
      break;
  }
  // Steer for the sideways speed that reaches the line and stops on it (the way the
  // choice expects the bike to go), holding against the drag.
  const float vx = bike.rigid ? bike.rigid->velocity().x : 0.0f;
  const float want = WayAcross(targetX_ - x);
  Steer(std::clamp(want / kTopSideSpeed + (want - vx) * 0.4f, -1.0f, 1.0f), braking_);
}

bool Autopilot::HandlePanels() {
  GamePlayManager* manager = GamePlayManager::Static.get();
  if (!manager) return false;
  const bool rating = Shown(manager->RateUsDialouge);
  if (!rating && !Shown(manager->DoubleCoin) && !Shown(manager->endDialog)) {
    panelFrames_ = 0;
    return false;
  }
  Steer(0, false);
  if (++panelFrames_ < kPanelWait) return true;
  panelFrames_ = 0;
  if (rating) {
    // The rating prompt stands before the result: LATER closes it and the result follows.
    PressIn(manager->RateUsDialouge, "RateClose");
    return true;
  }
  bike_.reset();
  manager->Retry();
  return true;
}

void Autopilot::FindLines() {
  lines_.clear();
  float outer = 6;
  if (auto* spawner = FindObjectOfType<VehicleSpawner>()) {
    for (const Ref<Transform>& lane : spawner->Lines) {
      if (lane) outer = std::max(outer, std::abs(lane->position().x));
    }
  }
  // Every unit across the lanes and up to the shoulders: lane centres, the lines between
  // them and everything in between.
  const int n = static_cast<int>(std::floor(outer)) + 2;
  for (int i = -n; i <= n; ++i) lines_.push_back(static_cast<float>(i));
}

Autopilot::Line Autopilot::Judge(float x, BikeController& bike) const {
  const glm::vec3 at = bike.transform()->position();
  Line line{x, horizon, 0};
  // The bike's way across: it speeds up sideways toward x and slows to stop on it.
  const int steps = static_cast<int>(horizon / kStep) + 1;
  std::vector<float> way(static_cast<std::size_t>(steps) + 1);
  float px = at.x, vx = bike.rigid ? bike.rigid->velocity().x : 0.0f;
  for (int i = 0; i <= steps; ++i) {
    way[static_cast<std::size_t>(i)] = px;
    vx += std::clamp(WayAcross(x - px) - vx, -kLateralAccel * kStep, kLateralAccel * kStep);
    px += vx * kStep;
  }
  for (const Seen& s : seen_) {
    // When the two overlap along the road: |dz - closing * t| < the two half lengths.
    const float reach = s.halfLength + kBikeHalfLength + 0.5f;
    float t0, t1;
    if (std::abs(s.closing) < 1e-3f) {
      if (std::abs(s.dz) >= reach) continue;
      t0 = 0;
      t1 = horizon;
    } else {
      t0 = (s.dz - reach) / s.closing;
      t1 = (s.dz + reach) / s.closing;
      if (t0 > t1) std::swap(t0, t1);
    }
    t0 = std::max(t0, 0.0f);
    t1 = std::min(t1, horizon);
    if (t0 >= t1) continue;
    const float clear = s.halfWidth + kBikeHalfWidth + kSideMargin;
    bool near = false;
    for (int i = static_cast<int>(t0 / kStep); i <= static_cast<int>(t1 / kStep) + 1 && i <= steps;
         ++i) {
      const float t = static_cast<float>(i) * kStep;
      const float gap = std::abs(way[static_cast<std::size_t>(i)] - DriftedX(s, t));
      if (gap < clear) {
        line.hitTime = std::min(line.hitTime, std::max(t, t0));
        near = false;
        break;
      }
      if (gap < clear + kClosePassReach) near = true;
    }
    if (near) line.closePasses++;
  }
  return line;
}

void Autopilot::Choose(BikeController& bike) {
  const float x = bike.transform()->position().x;
  seen_ = SeeTraffic(bike.transform()->position(), bike.currentSpeed);
  const auto worth = [&](const Line& l) {
    // Staying clear comes first; then close passes, then the shorter way.
    float w = l.hitTime * 100 + static_cast<float>(l.closePasses) * 8 - std::abs(l.x - x) * 1.5f;
    if (l.x == targetX_) w += 6;  // no weaving for nothing
    return w;
  };
  Line best = Judge(targetX_, bike);
  if (const Line here = Judge(x, bike); worth(here) > worth(best)) best = here;
  for (float candidate : lines_) {
    const Line l = Judge(candidate, bike);
    if (worth(l) > worth(best)) best = l;
  }
  targetX_ = best.x;
  braking_ = best.hitTime < brakeTime;
}

void Autopilot::Steer(float steer, bool brake) {
  input_.SetAcceleration(steer * 0.8f, -0.5f, -0.7f);
  input_.SetAxis("Horizontal", steer);
  input_.SetKey(KeyCode::W, !brake);
  input_.SetKey(KeyCode::S, brake);
  if (InputSystem* rider = InputSystem::instance.get()) {
    // Manual throttle outside keyboard mode is the on-screen control: press it.
    if (!rider->useKeyboard && rider->throttleMode == ThrottleMode::Manual) {
      rider->Throttle(!brake);
      rider->Brake(brake);
    }
  }
}

}  // namespace lw::app
