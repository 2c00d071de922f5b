// Delayed calls as routines, for behaviours that wait before acting (configurable actions,
// the road object creator). Depends on platform/core/routine.h.
#pragma once

#include <functional>

#include "platform/core/routine.h"

struct KiteHelper {
  // Waits `time` seconds of scaled game time (<= 0: the next frame), then calls `callback`
  // once. Start it on one of the caller's behaviours; it ends with that behaviour's object.
  static lw::Routine waitThenCallback(float time, std::function<void()> callback);
};
