// VehicleSpawner: the ride scene's main traffic spawner (see traffic_spawner.h), the one
// crash handling switches off while the rider is down. Spawns above bike speed 100.
// Depends on traffic_spawner.h.
#pragma once

#include "road/traffic_spawner.h"

class VehicleSpawner : public TrafficSpawner {
 public:
  static constexpr float kSpawnSpeed = 100;
  VehicleSpawner() : TrafficSpawner(kSpawnSpeed) {}
};
