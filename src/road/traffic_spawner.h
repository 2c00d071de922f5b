// The traffic spawner shared by VehicleSpawner and trafficVehicleSpawner: rides along
// ahead of the rider (DistanceFromPlayer along z) and, at random intervals that shorten
// as the bike speeds up, copies one of its vehicle templates onto one of its lane points,
// walking lanes and templates in a fixed cycle. It spawns only while the bike is faster
// than the class's threshold and while isActive (crash handling clears it). Spawned
// vehicles are left to themselves. Removes itself for drive types 2 and 3.
// Depends on platform/core, store; BikeController (speed), GamePlayManager
// (trafficRideMode).
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

class BikeController;

class TrafficSpawner : public lw::Behaviour {
 public:
  std::vector<lw::Ref<lw::Transform>> Lines;  // lane points: spawn position and heading
  std::vector<lw::Prefab> vehicles;           // templates, copied in turn
  float minSpwanTime = 1.0f;
  float maxSpawnTime = 3.0f;
  int lineNumber = 0;     // lane used last
  int vehicleNumber = 0;  // template used last
  lw::Ref<lw::Transform> player;
  float DistanceFromPlayer = 1000;
  bool isActive = true;
  lw::Ref<BikeController> bikeController;
  int spawndivedetime = 50;

  // The next spawn interval in seconds; steps spawndivedetime by the bike's speed.
  float RandomizeTime();

  // Bike speed (currentSpeed) above which this spawner places vehicles.
  float spawnThreshold() const { return threshold_; }

 protected:
  explicit TrafficSpawner(float threshold) : threshold_(threshold) {}

  void Awake() override;
  void Update() override;

 private:
  lw::Routine SpawnLoop();
  float BikeSpeed();
  void Spawn();

  float threshold_;
  bool warnedNoBike_ = false;
};
