// The checked float reads: one row per float key the game reads.
#include "framework/pref_values.h"

#include <cmath>
#include <cstring>
#include <string>

#include "framework/pref_keys.h"
#include "platform/core/log.h"
#include "platform/store/store.h"

namespace PrefKeys {
namespace {

struct FloatSetting {
  const char* key;
  float min;
  float max;
  float fallback;  // the first-run value, else the key's default
};

constexpr FloatSetting kFloats[] = {
    {SteerSpeed, kSteerSpeedMin, kSteerSpeedMax, kSteerSpeedFirstRun},
    {MusicVolume, 0, 1, kFirstRunVolume},
    {FXVolume, 0, 1, kFirstRunVolume},
    {EngineVolume, 0, 1, 1},  // untouched: the engine plays at its full share
    {SafeAreaMargin, 0, kSafeAreaMarginMax, 0},
};

std::string Number(float v) { return lw::StoreValue::MakeFloat(v).ToText(); }

}  // namespace

float ReadFloat(const char* key) {
  const FloatSetting* setting = nullptr;
  for (const FloatSetting& s : kFloats) {
    if (std::strcmp(s.key, key) == 0) setting = &s;
  }
  if (!setting) return lw::PlayerPrefs::GetFloat(key);

  const std::string range = "(" + Number(setting->min) + " to " + Number(setting->max) + ")";
  const std::string using_ = "; using " + Number(setting->fallback);
  const std::optional<lw::StoreKind> kind = lw::PlayerPrefs::KindOf(key);
  if (kind && *kind != lw::StoreKind::Float) {
    // The value itself is not printed: a text may be of any length.
    lw::Log::Warning(std::string("saved state: stored ") + key + " holds a " + lw::KindName(*kind) +
                     ", not a float" + using_);
    return setting->fallback;
  }
  const float value = lw::PlayerPrefs::GetFloat(key);
  if (std::isfinite(value) && value >= setting->min && value <= setting->max) return value;
  lw::Log::Warning(std::string("saved state: ") + (kind ? "stored " : "absent ") + key + " " +
                   Number(value) + " is not a usable value " + range + using_);
  return setting->fallback;
}

bool StoredIndexInRange(const char* key, int value, int count, const char* keeping) {
  if (value >= 0 && value < count) return true;
  lw::Log::Warning(std::string("Stored ") + key + " " + std::to_string(value) +
                   " is out of range; keeping " + keeping);
  return false;
}

}  // namespace PrefKeys
