// One place that sets the volume of the bike's engine sound, for the run manager (pause)
// and crash handling (crash, respawn). The engine sound is a component of its own on the
// bike; until it exists in the tree this is a no-op, so callers need not change when it
// lands. Depends on platform/core.
#pragma once

namespace lw {
class GameObject;
}

// Sets the engine sound volume of the bike on `bike` (nothing when bike is null).
void SetBikeEngineVolume(lw::GameObject* bike, float volume);
