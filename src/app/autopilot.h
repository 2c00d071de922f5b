// The autopilot: a simple bot that rides like a player would, through the same input the
// rider input reads (tilt, the horizontal axis, W and S, the on-screen throttle and
// brake). Throttle on; it looks at the traffic ahead (where each vehicle is, how fast it
// closes and where its drift takes it), steers for the line across the road that stays
// clear longest, preferring lines between lanes where close passes score, and brakes when
// every line is blocked close ahead. On the rating prompt it takes LATER, on a result
// panel it waits two seconds and takes retry, as a player riding on would. Lazier riders
// (throttle only, one steer input held, one line held) are styles of the same bot, for
// the tests and benchmarks that compare them. An engine system that runs before the
// input poll. Depends on platform (input, physics, ui), the rider input, bike, run
// manager and traffic classes.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/object.h"

namespace lw {
class ScriptedInput;
}
class BikeController;

namespace lw::app {

class Autopilot : public EngineSystem {
 public:
  enum class Style {
    Weaves,      // chooses its line from the traffic ahead
    Straight,    // holds the throttle and never steers
    HoldsSteer,  // holds the throttle and one steer input (holdSteer)
    HoldsLine,   // holds the throttle and keeps to one x (holdLine)
  };

  explicit Autopilot(ScriptedInput& input) : input_(input) {}
  void BeginFrame() override;

  Style style = Style::Weaves;
  float holdSteer = 1;      // HoldsSteer: -1 … 1
  float holdLine = 2;       // HoldsLine: the x kept to
  float horizon = 2.0f;     // seconds of traffic looked ahead
  float brakeTime = 0.45f;  // brakes when the best line is blocked sooner than this

 private:
  // A traffic vehicle as the bot sees it, relative to the bike.
  struct Seen {
    float x, dz, halfWidth, halfLength;
    float closing;    // bike speed minus the vehicle's, along the road
    float drift = 0;  // sideways speed, units/s (signed)
    float stop = 0;   // x where the drift ends
  };
  struct Line {
    float x;
    float hitTime;    // when the bike would meet a vehicle on its way to x (horizon: never)
    int closePasses;  // vehicles passed near enough to score on the way
  };

  bool HandlePanels();  // true while a panel of the run is up
  void FindLines();     // candidate x: every unit across the traffic spawner's lanes
  static std::vector<Seen> SeeTraffic(const glm::vec3& at, float bikeSpeed);
  static float DriftedX(const Seen& s, float t);
  void Choose(BikeController& bike);
  Line Judge(float x, BikeController& bike) const;
  void Steer(float steer, bool brake);

  ScriptedInput& input_;
  Ref<BikeController> bike_;
  std::vector<float> lines_;
  std::vector<Seen> seen_;  // the traffic at the last choice
  float targetX_ = 0;
  int framesSinceChoice_ = 0;
  bool braking_ = false;
  int panelFrames_ = 0;
};

}  // namespace lw::app
