/*
 * A coroutine started in Awake waits lifeTime once, then removes the object carrying it.
 */
#include "road/timed_object_destroyer.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

void TimedObjectDestroyer::Awake() { StartCoroutine(Expire(), "TimedObjectDestroyer"); }

lw::Routine TimedObjectDestroyer::Expire() {
  co_await lw::Seconds(lifeTime);
  lw::Destroy(gameObject());
}
