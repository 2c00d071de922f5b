#include "scenes/traffic_prefabs.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "art/looks.h"
#include "framework/tags.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/scene_visuals.h"
#include "ride/score_trigger.h"
#include "road/ai_move_trigger.h"
#include "road/destroy_by_distance.h"
#include "road/traffic_car.h"
#include "road/traffic_car_two.h"
#include "road/traffic_car_wheel.h"
#include "road/traffic_manager.h"
#include "road/traffic_vehicle_spawner.h"
#include "road/vehicle_spawner.h"
#include "scenes/ride_sound.h"

namespace {

constexpr float kRideFrameRate = 60;  // the ride's frame-rate target
constexpr float kWheelRadius = 0.4f;

// Steady speed under a push that adds `dvPerStep` every fixed step against `drag`:
// v = (v + dv) * (1 - drag * dt)  =>  v = dv * (1 - drag * dt) / (drag * dt).
float SteadyFactor(float drag) {
  // The product drag * dt must lie between 0 and 1: at 0 the division has no finite result, and
  // from 1 upward the factor is zero or negative. With drag 1 and a step of 0.02 s it would be
  // 0.98 / 0.02 = 49, so the body settles at 49 times the speed gained per step.
  const float dt = lw::Time::kFixedDeltaTime;
  return (1 - drag * dt) / (drag * dt);
}

lw::GameObject* Child(const std::string& name, lw::Transform* parent, glm::vec3 local) {
  lw::GameObject* go = lw::NewGameObject(name, parent);
  go->transform()->SetLocalPosition(local);
  return go;
}

// A trigger box beside the body, out of the way of sensor rays.
lw::GameObject* SideVolume(const std::string& name, lw::Transform* parent, glm::vec3 local,
                           glm::vec3 size) {
  lw::GameObject* go = Child(name, parent, local);
  go->layer = Layers::kIgnoreRaycast;
  auto* box = go->AddComponent<lw::BoxCollider>();
  box->size = size;
  box->isTrigger = true;
  return go;
}

template <class Car>
void AddDrive(lw::GameObject* root, const TrafficVehicleDef& def, const TrafficTuning& tuning,
              float speed, lw::Transform* spot) {
  auto* drive = root->AddComponent<Car>();
  drive->moveSpeed = TrafficMoveSpeedFor(speed, def.mass, tuning.bodyDrag);
  drive->isActive = true;
  drive->raycastSpot = spot;
  drive->raycastLength = tuning.raycastLength;
  drive->raycastUpdate = tuning.raycastUpdate;
  // The drift's speed is also its reference line: the stop line sits sideMoveTemp from it.
  const float drift = std::abs(def.drift);
  if (def.drift > 0) {
    drive->moveRight = true;
    drive->sideMoveAmount = drift;
    drive->sideMoveTemp = def.driftTo - drift;
  } else if (def.drift < 0) {
    drive->moveLeft = true;
    drive->sideMoveAmount = drift;
    drive->sideMoveTemp = drift - def.driftTo;
  }
}

void AddWheels(lw::GameObject* root, const TrafficVehicleDef& def, const TrafficTuning& tuning,
               float speed) {
  const glm::vec3 s = def.size;
  auto* drive = root->AddComponent<TrafficCar_Wheel>();
  drive->moveSpeed = TrafficWheelPushFor(speed, def.mass, tuning.bodyDrag);
  // The point sits low in the body: for a height of 1.8 it is 0.05 + 0.54 = 0.59 above the road,
  // while the box centre is at 0.95.
  drive->COM = Child("COM", root->transform(), {0, tuning.rideHeight + s.y * 0.3f, 0})->transform();
  // Front left, front right, then the driven rear pair.
  const float x = s.x * 0.5f - kWheelRadius * 0.5f;
  // Wheels stay inside the body's outline. A body 2.0 wide and 5.2 long gets x = 1.0 - 0.2 = 0.8
  // and z = 2.6 - 0.8 = 1.8.
  const float z = s.z * 0.5f - kWheelRadius * 2;
  const glm::vec3 places[] = {{-x, 0, z}, {x, 0, z}, {-x, 0, -z}, {x, 0, -z}};
  const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  for (int i = 0; i < 4; ++i) {
    lw::GameObject* go = Child(names[i], root->transform(), places[i]);
    auto* wheel = go->AddComponent<lw::WheelCollider>();
    wheel->radius = kWheelRadius;
    wheel->suspensionDistance = 0.2f;
    // The anchor sits so the wheel just reaches the road at its rest point.
    wheel->center = {0, kWheelRadius + wheel->suspensionDistance * 0.5f, 0};
    // The list order follows `places`, so indices 0 and 1 are the front pair and 2 and 3 the rear
    // pair. Reordering the arrays changes which wheels the drive finds at each index.
    drive->wheel_Colliders.push_back(wheel);
  }
}

lw::GameObject* BuildVehicle(const TrafficVehicleDef& def, const TrafficTuning& tuning) {
  const glm::vec3 s = def.size;
  const float speed = std::clamp(def.cruiseSpeed, tuning.minSpeed, tuning.maxSpeed);
  const float bodyY = tuning.rideHeight + s.y * 0.5f;

  lw::GameObject* root = lw::NewGameObject(def.name);
  root->tag = Tags::kTrafficCar;
  auto* body = root->AddComponent<lw::Rigidbody>();
  body->mass = def.mass;
  body->drag = tuning.bodyDrag;
  // Traffic glides just above the road: no gravity, no road friction, no tipping over.
  body->useGravity = false;
  body->constraints =
      lw::RigidbodyConstraints::FreezeRotation | lw::RigidbodyConstraints::FreezePositionY;
  auto* box = root->AddComponent<lw::BoxCollider>();
  box->size = s;
  box->center = {0, bodyY, 0};

  // The body as seen: the mesh at the box's size, in the next of the look's paints (a
  // counter, not the game's random source, so looks never change a ride).
  static int painted = 0;
  lw::GameObject* visual = Child(def.name + "_Mesh", root->transform(), {0, bodyY, 0});
  visual->transform()->SetLocalScale(s);
  auto* mesh = visual->AddComponent<lw::MeshRenderer>();
  mesh->mesh = def.mesh;
  mesh->color = tuning.look > 0 ? art::TrafficColor(art::Look(tuning.look), painted++)
                                : glm::vec4(1, 1, 1, 1);

  // The sensor ray starts just ahead of the bumper so it never meets the own body.
  lw::GameObject* spot = Child("RaycastSpot", root->transform(), {0, bodyY, s.z * 0.5f + 0.3f});

  // Close-pass zones along both flanks.
  const glm::vec3 zone{tuning.closePassWidth, s.y, s.z};
  const float zoneX = s.x * 0.5f + tuning.closePassWidth * 0.5f;
  for (float side : {-1.0f, 1.0f}) {
    lw::GameObject* go = SideVolume(side < 0 ? "ClosePassLeft" : "ClosePassRight",
                                    root->transform(), {side * zoneX, bodyY, 0}, zone);
    go->AddComponent<ScoreTrigger>();
    go->AddComponent<ClosePassPan>();
  }

  switch (def.drive) {
    case TrafficDrive::Plain:
      AddDrive<TrafficCarTwo>(root, def, tuning, speed, spot->transform());
      break;
    case TrafficDrive::SideSensors: {
      AddDrive<TrafficCar>(root, def, tuning, speed, spot->transform());
      const glm::vec3 sensor{tuning.sideSensorWidth, s.y, s.z + 2};
      const float sensorX = s.x * 0.5f + 0.2f + tuning.sideSensorWidth * 0.5f;
      for (float side : {-1.0f, 1.0f}) {
        lw::GameObject* go = SideVolume(side < 0 ? "SensorLeft" : "SensorRight", root->transform(),
                                        {side * sensorX, bodyY, 0}, sensor);
        go->AddComponent<AIMoveTrigger>()->isRight = side > 0;
      }
      break;
    }
    case TrafficDrive::Wheels:
      AddWheels(root, def, tuning, speed);
      break;
  }

  auto* removal = root->AddComponent<DestroyByDistance>();
  removal->distanceToDestroy = tuning.removeDistance;
  return root;
}

template <class S>
S* BuildSpawner(const std::string& name, const TrafficTuning& tuning, bool twoWay,
                lw::Transform* parent, float aheadOffset) {
  lw::GameObject* go = lw::NewGameObject(name, parent);
  go->transform()->SetPosition({0, tuning.roadY, 0});
  auto* spawner = go->AddComponent<S>();
  spawner->vehicles = TrafficVehiclePrefabs(tuning);
  spawner->minSpwanTime = tuning.minSpawnTime;
  spawner->maxSpawnTime = tuning.maxSpawnTime;
  spawner->DistanceFromPlayer = tuning.spawnDistance;
  spawner->isActive = true;
  // Lane points are added in the order of laneX, so Lines[i] belongs to laneX[i] in both spawners.
  for (std::size_t i = 0; i < tuning.laneX.size(); ++i) {
    const float x = tuning.laneX[i];
    // The comparison is strict: with the limit at 0, lanes -6 and -2 are turned round, while a
    // lane at exactly 0 still runs with the rider.
    const bool oncoming = twoWay && x < tuning.oncomingBelowX;
    lw::GameObject* lane = Child("Lane" + std::to_string(i), go->transform(), {x, 0, aheadOffset});
    if (oncoming) lane->transform()->SetLocalEulerAngles({0, 180, 0});
    spawner->Lines.push_back(lane->transform());
  }
  return spawner;
}

lw::GameObject* BuildSet(const std::string& name, const TrafficTuning& tuning, bool twoWay,
                         lw::Transform* parent) {
  lw::GameObject* set = lw::NewGameObject(name, parent);
  // Switching the set off before adding the spawners means they are filled in under an inactive
  // parent.
  set->SetActive(false);  // the TrafficManager chooses which set runs
  BuildVehicleSpawner(tuning, twoWay, set->transform());
  BuildTrafficVehicleSpawner(tuning, twoWay, set->transform(), tuning.secondSpawnerOffset);
  return set;
}

}  // namespace

float TrafficMoveSpeedFor(float speed, float mass, float drag) {
  // Each frame pushes moveSpeed * kPushScale * frame time, so a fixed step gathers
  // moveSpeed * kPushScale * dt of force and gains that * dt / mass of speed.
  const float dt = lw::Time::kFixedDeltaTime;
  const float dvPerUnit = TrafficCarBase::kPushScale * dt * dt / mass;
  // The result grows in proportion to mass and speed: a body of mass 1200 needs 1.2 times the
  // factor of one of 1000 to hold the same speed.
  return speed / (dvPerUnit * SteadyFactor(drag));
}

float TrafficWheelPushFor(float speed, float mass, float drag) {
  // The push is not scaled by frame time: a fixed step gathers it once per frame.
  const float dt = lw::Time::kFixedDeltaTime;
  // kRideFrameRate * dt is the number of pushes per fixed step, 1.2 for a step of 0.02 s. The
  // result therefore holds for that frame rate only: at 30 frames per second the same push settles
  // at half the speed.
  const float dvPerUnit = kRideFrameRate * dt * dt / mass;
  return speed / (dvPerUnit * SteadyFactor(drag));
}

lw::Prefab TrafficVehiclePrefab(const TrafficVehicleDef& def, const TrafficTuning& tuning) {
  // The definition and tuning are captured by value, so the prefab stays usable after the caller's
  // objects are gone.
  return {def.name, [def, tuning] { return BuildVehicle(def, tuning); }};
}

std::vector<lw::Prefab> TrafficVehiclePrefabs(const TrafficTuning& tuning) {
  std::vector<lw::Prefab> out;
  for (const TrafficVehicleDef& def : tuning.vehicles)
    out.push_back(TrafficVehiclePrefab(def, tuning));
  return out;
}

void RegisterTrafficPrefabs(const TrafficTuning& tuning) {
  // The loop keeps the temporary list alive until it ends, so its prefabs can be moved out instead
  // of copied.
  for (lw::Prefab& prefab : TrafficVehiclePrefabs(tuning)) lw::Prefabs::Register(std::move(prefab));
}

VehicleSpawner* BuildVehicleSpawner(const TrafficTuning& tuning, bool twoWay, lw::Transform* parent,
                                    float aheadOffset) {
  return BuildSpawner<VehicleSpawner>("VehicleSpawner", tuning, twoWay, parent, aheadOffset);
}

trafficVehicleSpawner* BuildTrafficVehicleSpawner(const TrafficTuning& tuning, bool twoWay,
                                                  lw::Transform* parent, float aheadOffset) {
  return BuildSpawner<trafficVehicleSpawner>("trafficVehicleSpawner", tuning, twoWay, parent,
                                             aheadOffset);
}

lw::GameObject* BuildOneWayTrafficSet(const TrafficTuning& tuning, lw::Transform* parent) {
  return BuildSet("OneWayTraffic", tuning, false, parent);
}

lw::GameObject* BuildTwoWayTrafficSet(const TrafficTuning& tuning, lw::Transform* parent) {
  return BuildSet("TwoWayTraffic", tuning, true, parent);
}

TrafficManager* BuildTrafficManager(const TrafficTuning& tuning) {
  lw::GameObject* go = lw::NewGameObject("TrafficManager");
  auto* manager = go->AddComponent<TrafficManager>();
  manager->OneWayTrafficPool = BuildOneWayTrafficSet(tuning, go->transform());
  manager->TwoWayTrafficPool = BuildTwoWayTrafficSet(tuning, go->transform());
  return manager;
}
