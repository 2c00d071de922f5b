/*
 * Switches on one traffic set at start-up, chosen by the stored game mode; a set that is not
 * assigned is skipped.
 */
#include "road/traffic_manager.h"

#include <string>

#include "framework/pref_keys.h"
#include "platform/core/log.h"
#include "platform/store/store.h"

void TrafficManager::Awake() {
  int mode = lw::PlayerPrefs::GetInt(PrefKeys::GameMode, 0);
  if (mode < 0 || mode >= kModeCount) {
    lw::Log::Warning("Stored GameMode " + std::to_string(mode) + " is out of range; using 0");
    mode = 0;
  }
  // Mode 1 without a two-way set activates nothing; it does not fall back to the one-way set.
  if (mode == 1) {
    if (TwoWayTrafficPool) TwoWayTrafficPool->SetActive(true);
  } else if (OneWayTrafficPool) {
    OneWayTrafficPool->SetActive(true);
  }
}
