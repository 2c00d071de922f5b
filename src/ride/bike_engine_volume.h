// One place that sets the volume of the bike's engine sound, for the run manager (pause,
// resume) and crash handling (crash, respawn): the engine source of the bike's
// VehicleAudio. A bike without an engine sound (or before its source exists) is left
// alone. Depends on controls/vehicle_audio.h and platform/core.
#pragma once

namespace lw {
class GameObject;
}

// Sets the engine source's volume of the bike on `bike` to `volume` times the ENGINE
// slider's share (StoredEngineVolume); volumes below 0 give silence.
// Nothing when bike is null, has no VehicleAudio or its source is not made yet.
void SetBikeEngineVolume(lw::GameObject* bike, float volume);
