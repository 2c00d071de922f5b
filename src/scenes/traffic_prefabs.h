// Traffic for the ride scenes: the traffic vehicle prefabs (cars, vans, trucks, buses)
// and the builders of the traffic sets under a TrafficManager, all made from one
// TrafficTuning def so a scene states only what differs.
//
// A vehicle prefab is a root object tagged "Traffic Car" with a rigid body (no gravity,
// rotation frozen, riding just above the road) and a box collider, a child "RaycastSpot"
// at its front bumper (the sensor ray's origin), close-pass zones (ScoreTrigger, and
// ClosePassPan for the whoosh's side) along both sides, side sensors (AIMoveTrigger) where the
// vehicle drives as TrafficCar, wheel colliders where it is wheel-driven (TrafficCar_Wheel), and a
// DestroyByDistance that clears it once it is far from the rider.
//
// The one-way set holds lanes that all run with the rider (+z); the two-way set turns the
// lanes left of `oncomingBelowX` round so their vehicles come toward the rider. Each set
// carries a VehicleSpawner and a trafficVehicleSpawner whose lane points sit
// `secondSpawnerOffset` further ahead, so the two never drop vehicles on one another.
// Depends on platform/core, platform/physics, platform/render; the road traffic classes,
// ScoreTrigger, DestroyByDistance; scenes/ride_sound.h; art/looks.h (paints).
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/transform.h"

class TrafficManager;
class TrafficSpawner;
class VehicleSpawner;
class trafficVehicleSpawner;

enum class TrafficDrive {
  Plain,        // TrafficCarTwo
  SideSensors,  // TrafficCar with an AIMoveTrigger on each side
  Wheels,       // TrafficCar_Wheel on four wheel colliders
};

struct TrafficVehicleDef {
  std::string name;                  // prefab name
  glm::vec3 size{1.9f, 1.5f, 4.4f};  // body box: width, height, length
  float mass = 1000;
  float cruiseSpeed = 90;  // units per second on a clear road (kept within the tuning's range)
  TrafficDrive drive = TrafficDrive::Plain;
  std::string mesh = "car_sedan";  // the art's vehicle mesh, shown at `size`
  // A lane changer drifts sideways at `drift` units per second (> 0 right, < 0 left;
  // Plain and SideSensors drives only) until it reaches the line x = `driftTo`.
  float drift = 0;
  float driftTo = 0;
};

struct TrafficTuning {
  // Lane centres across the road (as the road's lanes). One lane runs on x = 0, where the
  // rider starts and respawns, so riding straight on meets traffic.
  std::vector<float> laneX{-8.0f, -4.0f, 0.0f, 4.0f, 8.0f};
  float roadY = 0;           // road surface height
  float rideHeight = 0.05f;  // gap between the body's underside and the road
  float oncomingBelowX = 0;  // two-way set: lanes left of this come toward the rider
  float minSpeed = 40;       // traffic cruise speeds, units per second
  float maxSpeed = 120;
  float spawnDistance = 1000;      // how far ahead of the rider the spawners ride
  float secondSpawnerOffset = 40;  // the trafficVehicleSpawner's lanes sit this much further
  float minSpawnTime = 1.0f;
  float maxSpawnTime = 3.0f;
  float raycastLength = 30;  // sensor ray
  float raycastUpdate = 0.1f;
  float bodyDrag = 1;  // the body's drag on a clear road
  // DestroyByDistance: cleared this far from the rider (just beyond the spawn points).
  float removeDistance = 1100;
  float closePassWidth = 1.2f;   // close-pass zone beside each flank
  float sideSensorWidth = 3.0f;  // side sensor beside each flank (reaches the next lane)
  std::vector<TrafficVehicleDef> vehicles{
      {"TrafficSedan", {1.9f, 1.45f, 4.5f}, 1200, 110, TrafficDrive::Plain, "car_sedan"},
      // Two lane changers, drifting slowly across the lanes toward either shoulder, so
      // no line across the road (between lanes, along an edge) stays clear for ever.
      {"TrafficHatchback",
       {1.8f, 1.5f, 4.0f},
       1000,
       95,
       TrafficDrive::SideSensors,
       "car_hatchback",
       1.0f,
       10.0f},
      {"TrafficVan", {2.1f, 2.3f, 5.3f}, 1800, 85, TrafficDrive::Plain, "van", -1.0f, -10.0f},
      {"TrafficTruck", {2.5f, 3.4f, 9.0f}, 2600, 65, TrafficDrive::SideSensors, "truck"},
      {"TrafficBus", {2.6f, 3.2f, 12.0f}, 3000, 55, TrafficDrive::Plain, "bus"},
      {"TrafficPickup", {2.0f, 1.8f, 5.2f}, 1500, 80, TrafficDrive::Wheels, "pickup"},
  };
  // art::Look(look) paints the vehicles, each copy the next of the look's colours; 0 keeps
  // a plain white.
  int look = 0;
};

// The drive factor (TrafficCarTwo / TrafficCar moveSpeed) that settles a body of `mass`
// at `speed` units per second on a clear road with linear drag `drag`.
float TrafficMoveSpeedFor(float speed, float mass, float drag);
// The push (TrafficCar_Wheel moveSpeed) that settles a wheel-driven body at `speed`.
float TrafficWheelPushFor(float speed, float mass, float drag);

// One vehicle prefab, and all of the tuning's vehicles in order.
lw::Prefab TrafficVehiclePrefab(const TrafficVehicleDef& def, const TrafficTuning& tuning);
std::vector<lw::Prefab> TrafficVehiclePrefabs(const TrafficTuning& tuning);
// Registers the vehicles with lw::Prefabs under their names.
void RegisterTrafficPrefabs(const TrafficTuning& tuning);

// Spawners in the scene being built, under `parent`, with one lane point per lane x
// (`oncoming` lanes face -z), lane points `aheadOffset` ahead of the spawner.
VehicleSpawner* BuildVehicleSpawner(const TrafficTuning& tuning, bool twoWay,
                                    lw::Transform* parent = nullptr, float aheadOffset = 0);
trafficVehicleSpawner* BuildTrafficVehicleSpawner(const TrafficTuning& tuning, bool twoWay,
                                                  lw::Transform* parent = nullptr,
                                                  float aheadOffset = 0);

// A traffic set: an inactive object holding a VehicleSpawner and a trafficVehicleSpawner.
lw::GameObject* BuildOneWayTrafficSet(const TrafficTuning& tuning, lw::Transform* parent = nullptr);
lw::GameObject* BuildTwoWayTrafficSet(const TrafficTuning& tuning, lw::Transform* parent = nullptr);
// The scene's TrafficManager with both sets under it (it activates one when created).
TrafficManager* BuildTrafficManager(const TrafficTuning& tuning);
