// RoadManager: the one shared index of a ride scene's road-segment ring. Every NextTrigger
// of the ring advances it, so the segments leapfrog in order. Depends on platform/core.
#pragma once

#include "platform/core/component.h"

class RoadManager : public lw::Behaviour {
 public:
  int roadIndex = -1;  // the segment moved last; the first pass uses segment 0
};
