// The bike's engine-sound volume, set from the run manager and crash handling.
#include "ride/bike_engine_volume.h"

#include "platform/core/game_object.h"

// Stop-gap until the bike's engine-sound component exists: it will own the engine source
// whose volume this sets.
void SetBikeEngineVolume(lw::GameObject* bike, float volume) {
  (void)bike;
  (void)volume;
}
