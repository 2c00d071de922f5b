// VehicleAudio: the gearbox routine, the revs and the engine pitch.
#include "controls/vehicle_audio.h"

#include <algorithm>
#include <cmath>

#include "framework/pref_keys.h"
#include "framework/pref_values.h"
#include "menus/settings_loader.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/store/store.h"
#include "ride/bike_controller.h"

namespace {

constexpr float kGearStep = 0.01f;        // seconds between gearbox checks
constexpr float kSpatialBlend = 0.43f;    // partly positional
constexpr float kFxVolumeOffset = 0.25f;  // the engine sits this far below the effects

}  // namespace

// Not clamped: a value outside 0 .. 1 runs past the ends, so Update limits the result to PitchMax
// itself.
float VehicleAudio::ULerp(float from, float to, float value) {
  return (1.0f - value) * from + value * to;
}

// Rises steeply at first and flattens toward 1: 0.5 gives 0.75.
float VehicleAudio::CurveFactor(float factor) { return 1 - (1 - factor) * (1 - factor); }

void VehicleAudio::Start() {
  m_CarController = GetComponent<BikeController>();

  auto* source = gameObject()->AddComponent<lw::AudioSource>();
  source->playOnAwake = false;
  source->volume = 0;
  source->clip = EngineSound;
  source->loop = true;
  engineSource = source;
  if (lw::PlayerPrefs::GetInt(PrefKeys::Sounds, 0) == PrefKeys::kSoundOn) source->Play();
  // A low effects volume leaves nothing for the engine: silence, not a negative gain. The
  // ENGINE slider scales what is left.
  source->volume = std::max(0.0f, PrefKeys::ReadFloat(PrefKeys::FXVolume) - kFxVolumeOffset) *
                   StoredEngineVolume();
  source->spatialBlend = kSpatialBlend;

  // Started last, since the routine reads the bike found above.
  StartCoroutine(GearChanging(), "GearChanging");
}

// The absolute value makes reversing count like driving forward, and a zero nextGearSpeed is
// caught before it divides.
float VehicleAudio::NormalizedSpeed() const {
  if (!m_CarController || nextGearSpeed == 0) return 0;
  return std::abs(m_CarController->currentSpeed / nextGearSpeed);
}

// With 7 gears and nextGearSpeed 300 a band is about 43 wide, so speed 100 (f = 0.33) settles in
// gear 2, which covers 0.29 to 0.43. Both comparisons are strict, so a speed exactly on a boundary
// keeps its gear.
lw::Routine VehicleAudio::GearChanging() {
  while (true) {
    const float f = NormalizedSpeed();
    const float g = 1.0f / static_cast<float>(totalGears);
    const float upgearlimit = g * static_cast<float>(currentGear + 1);

    // A speed below this band is also below upgearlimit, so a pass that shifts down cannot shift
    // up as well.
    if (currentGear >= 1 && f < g * static_cast<float>(currentGear)) {
      co_await lw::NextFrame();
      --currentGear;
    }
    if (f > upgearlimit && currentGear < totalGears - 1) {
      if (m_CarController) m_CarController->ChangeGearAnimation();
      // currentGear changes only after the delay, so until then Update still works out the revs
      // for the old gear.
      co_await lw::Seconds(GearShiftDelay);
      ++currentGear;
    }
    co_await lw::Seconds(kGearStep);
  }
}

void VehicleAudio::CalculateGearFactor() {
  const float g = 1.0f / static_cast<float>(totalGears);
  const float low = g * static_cast<float>(currentGear);
  const float high = g * static_cast<float>(currentGear + 1);
  const float target =
      low == high ? 0.0f : std::clamp((NormalizedSpeed() - low) / (high - low), 0.0f, 1.0f);
  // The fraction is capped at 1 so that a long frame lands on the target and does not overshoot.
  GearFactor += (target - GearFactor) * std::clamp(lw::Time::deltaTime() * 5, 0.0f, 1.0f);
}

void VehicleAudio::CalculateRevs() {
  CalculateGearFactor();
  const float n = static_cast<float>(currentGear) / static_cast<float>(totalGears);
  // The gear sets the floor and GearFactor fills the rest: gear 2 of 7 has a floor of 0.49, and a
  // factor of 0.5 gives about 0.745.
  Revs = GearFactor + (1 - GearFactor) * CurveFactor(n);
}

void VehicleAudio::Update() {
  // CalculateRevs eases again, so a frame takes two steps: at 0.02 s each closes a tenth of the
  // gap, 19% together.
  CalculateGearFactor();
  CalculateRevs();
  const bool throttle = m_CarController && m_CarController->isThrottle;
  const float p =
      throttle ? std::min(PitchMax, ULerp(PitchMin, PitchMax, Revs)) : std::min(PitchMax, 1.0f);
  // The multiplier comes after the limit, so a value above 1 can lift the pitch past PitchMax.
  if (engineSource) engineSource->pitch = p * pitchMultiplier;
}
