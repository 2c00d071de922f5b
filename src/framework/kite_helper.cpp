/*
 * Runs a callback after a coroutine wait; an empty callback is skipped.
 */
#include "framework/kite_helper.h"

lw::Routine KiteHelper::waitThenCallback(float time, std::function<void()> callback) {
  co_await lw::Seconds(time);
  if (callback) callback();
}
