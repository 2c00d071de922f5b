// Checked reads of the stored floats. A float the game reads from the store is used
// only when it is finite and in the range its setting offers; anything else (NaN, an
// infinity, 3.4e38, a text under the key) falls back, with one log line per read, to its
// first-run value where it has one, else to the key's default. An absent key reads as
// its default like any other read (and falls back too if that default is unusable: a
// steering speed of 0 cannot steer). Depends on pref_keys.h, platform/store, core/log.
#pragma once

namespace PrefKeys {

// The steering speeds the control screen's slider offers; first run stores 14.
inline constexpr float kSteerSpeedMin = 5;
inline constexpr float kSteerSpeedMax = 30;
inline constexpr float kSteerSpeedFirstRun = 14;
inline constexpr float kFirstRunVolume = 0.3f;     // "MusicVolume" and "FXVolume"
inline constexpr float kSafeAreaMarginMax = 0.1f;  // "SafeAreaMargin", of the screen's width

// The stored value of a float key ("SteerSpeed", "MusicVolume", "FXVolume",
// "EngineVolume", "SafeAreaMargin"), checked as above; another key is read unchecked with default
// 0.
float ReadFloat(const char* key);

// True for a stored index in 0 .. count-1; otherwise false with a warning naming the key
// and value ("Stored SteerMode 7 is out of range; keeping tilt"), `keeping` saying what
// is used instead.
bool StoredIndexInRange(const char* key, int value, int count, const char* keeping);

}  // namespace PrefKeys
