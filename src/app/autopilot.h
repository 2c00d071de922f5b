// The autopilot: a simple bot that rides like a player would, through the same input the
// rider input reads (tilt, the horizontal axis, W and S, the on-screen throttle and
// brake). Throttle on; it steers to the lane whose ray ahead runs longest and brakes when
// every lane is blocked close ahead; on a result panel it waits two seconds and takes
// retry, as a player riding on would. An engine system that runs before the input poll.
// Depends on platform (input, physics) and the rider input and bike classes.
#pragma once

#include "platform/core/engine_system.h"
#include "platform/core/object.h"

namespace lw {
class ScriptedInput;
}
class BikeController;

namespace lw::app {

class Autopilot : public EngineSystem {
 public:
  explicit Autopilot(ScriptedInput& input) : input_(input) {}
  void BeginFrame() override;

  float lookAhead = 160;  // units of ray ahead of the bike
  float brakeDistance = 25;

 private:
  ScriptedInput& input_;
  Ref<BikeController> bike_;
  float targetX_ = 2;
  int framesSinceChoice_ = 0;
  bool braking_ = false;
  int resultFrames_ = 0;
};

}  // namespace lw::app
