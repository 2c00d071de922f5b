// VehicleAudio: the bike's engine sound. An automatic gearbox (a routine stepping every
// 0.01 s) follows the bike's speed through totalGears bands of nextGearSpeed; the revs
// climb within each gear and fall at every upshift, and the engine loop's pitch follows
// them while the throttle is held (idle pitch when released). It also holds the horn clip
// the rider input plays. Its volume is "FXVolume" - 0.25 times the ENGINE slider's share;
// the run manager and crash handling set it later (through SetBikeEngineVolume). Depends
// on BikeController (same object), BikeEngineSound (its base), menus/settings_loader.h,
// platform/ (audio, store).
#pragma once

#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "ride/bike_engine_volume.h"

class BikeController;

class VehicleAudio : public BikeEngineSound {
 public:
  lw::AudioClip EngineSound;              // looping engine clip
  lw::Ref<lw::AudioSource> engineSource;  // created at Start
  lw::AudioClip horn;                     // played by the rider input
  float gearVolume = 1.0f;
  float pitchMultiplier = 1.0f;  // final factor on the pitch
  float PitchMin = 0.7f;         // pitch at zero revs
  float PitchMax = 1.7f;         // pitch at full revs, and the upper pitch limit
  lw::Ref<BikeController> m_CarController;
  int totalGears = 7;
  float GearShiftDelay = 0.3f;  // seconds from the gear-change animation to the upshift
  float nextGearSpeed = 300;    // bike speed at the top of the last gear
  int currentGear = 0;          // 0 .. totalGears - 1
  float GearFactor = 0;         // smoothed position within the current gear, 0 .. 1
  float Revs = 0;               // 0 .. 1

  // Eases GearFactor toward the speed's position within the current gear band.
  void CalculateGearFactor();
  // Eases the gear factor once more, then Revs = the gear's base revs up to 1.
  void CalculateRevs();
  static float ULerp(float from, float to, float value);  // (1 - value) * from + value * to
  static float CurveFactor(float factor);                 // 1 - (1 - factor)^2

  lw::AudioSource* EngineSource() const override { return engineSource.get(); }

 protected:
  void Start() override;
  void Update() override;

 private:
  lw::Routine GearChanging();
  float NormalizedSpeed() const;  // |speed / nextGearSpeed|; 0 without a bike
};
