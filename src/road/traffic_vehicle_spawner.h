// trafficVehicleSpawner: a further traffic source (see traffic_spawner.h) that nothing
// switches off. Spawns above bike speed 40. Depends on traffic_spawner.h.
#pragma once

#include "road/traffic_spawner.h"

class trafficVehicleSpawner : public TrafficSpawner {
 public:
  static constexpr float kSpawnSpeed = 40;
  trafficVehicleSpawner() : TrafficSpawner(kSpawnSpeed) {}
};
