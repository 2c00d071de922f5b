// One place that sets the volume of the bike's engine sound, for the run manager (pause,
// resume) and crash handling (crash, respawn): the engine source of the bike's engine
// sound. That sound (VehicleAudio) sits in the controls folder above the ride, so the ride
// sees it through the base BikeEngineSound. A bike without an engine sound (or before its
// source exists) is left alone. Depends on platform/core and platform/audio.
#pragma once

#include "platform/core/component.h"

namespace lw {
class AudioSource;
class GameObject;
}  // namespace lw

// The bike's engine sound as the ride reaches it.
class BikeEngineSound : public lw::Behaviour {
 public:
  virtual lw::AudioSource* EngineSource() const = 0;  // null before it is made
};

// Sets the engine source's volume of the bike on `bike` to `volume` times the ENGINE
// slider's share (StoredEngineVolume); volumes below 0 give silence.
// Nothing when bike is null, has no VehicleAudio or its source is not made yet.
void SetBikeEngineVolume(lw::GameObject* bike, float volume);
