// The bike's engine-sound volume, set from the run manager and crash handling.
#include "ride/bike_engine_volume.h"

#include <algorithm>

#include "menus/settings_loader.h"
#include "platform/audio/audio.h"
#include "platform/core/game_object.h"

void SetBikeEngineVolume(lw::GameObject* bike, float volume) {
  if (!bike) return;
  auto* sound = bike->GetComponent<BikeEngineSound>();
  lw::AudioSource* source = sound ? sound->EngineSource() : nullptr;
  if (!source) return;
  // Callers pass "FXVolume" - 0.25, which goes below zero for quiet settings; the ENGINE
  // slider scales the rest.
  source->volume = std::max(0.0f, volume) * StoredEngineVolume();
}
