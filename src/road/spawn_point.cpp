/*
 * Creates one bike at start-up from the stored bike number; a bad number costs a log line, and an
 * empty template list leaves the scene without a bike.
 */
#include "road/spawn_point.h"

#include <string>

#include "framework/pref_keys.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/store.h"

void SpawnPoint::Awake() {
  // Must come first: the fallback to bike 0 needs at least one template.
  if (cars.empty()) {
    lw::Log::Error("SpawnPoint: no bike templates");
    return;
  }
  int CurrentCar = lw::PlayerPrefs::GetInt(PrefKeys::CurrentCar, 0);
  if (CurrentCar < 0 || CurrentCar >= static_cast<int>(cars.size())) {
    lw::Log::Warning("Stored CurrentCar " + std::to_string(CurrentCar) + " is not a bike (0.." +
                     std::to_string(cars.size() - 1) + "); riding bike 0");
    CurrentCar = 0;
  }
  lw::Instantiate(cars[static_cast<std::size_t>(CurrentCar)], transform()->position(),
                  transform()->rotation());
}
