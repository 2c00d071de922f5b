// The rider's bikes: six prefabs "Bike_0" … "Bike_5" (SpawnPoint.cars), each built from a
// BikeTuning def. A bike is a root tagged "Player" with a rigid body (no gravity, height
// and rotation held, swept against fast hits), a solid box, a slightly larger pickup
// trigger, BikeController, Wheelie (with the animator of its "Wheelie" boolean),
// CollisionController, GoBLinker (off until a respawn), BikeTyreGrip, and these children:
//   COM          the centre of mass
//   ParentCar    the orientation the lean eases back to
//   Body         the visible body that leans and blinks (mesh, rider, hands, speed text)
//     Rider      mesh and the animator of the "Dead" boolean
//       Hands    the "Throttle" hand animation
//     SpeedText  the speed shown on the bike
//   Magnet       the magnet volume: inactive, its own kinematic trigger body (so coins it
//                touches are pulled, not collected) with Magnet aimed at CoinTarget
//   CoinTarget   where pulled coins fly to
//   CoinBurst    the coin pickup particles
//   ScorePosition  where floating close-pass labels appear
// Depends on platform/core, physics, render, ui, audio; ride/ and road/magnet.h.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene.h"

// Tyre grip: the sideways slip a tyre scrubs off, per second. A body with one linear drag
// would drift across the whole road after a lane change (or, with a drag high enough to
// stop that, take minutes to reach speed); the tyres damp only the sideways part of the
// motion, as a wheel's grip does in its linear range. Works on the Rigidbody of its object.
class BikeTyreGrip : public lw::Behaviour {
 public:
  float grip = 6.8f;  // 1/s: sideways velocity falls by grip * dt each fixed step

 protected:
  void FixedUpdate() override;
};

struct BikeTuning {
  std::string name = "Bike_0";  // prefab name
  // Motion (BikeController and the rigid body). The throttle-held speed settles at
  // topSpeed when moveSpeed = BikeMoveSpeedFor(topSpeed, mass, drag); released, the bike
  // slows over half a minute to 2/11 of it.
  float topSpeed = 285;      // units per second (the speed label shows them as KMH)
  float mass = 6000;         // kg
  float drag = 0.4f;         // linear drag of the body
  float moveSpeed = 3.1e5f;  // base forward push
  float grip = 6.8f;         // BikeTyreGrip
  float leanValue = 0.43f;
  float leanSpeed = 4.3f;
  float distanceFromRoad = 0.43f;
  // Wheelie.
  float wheelieSpeed = 43;
  float wheelieLean = 0.3f;
  // Rider animation.
  float animSpeed = 1;
  float animDelay = 1;
  // Crash handling and the blink after a respawn.
  float deadVelocity = 30;
  float respawnTime = 3;
  int blinkSeconds = 3;
  float blinkRate = 18;  // radians of the blink per second
  // Pickups.
  float magnetRadius = 9;
  // Shape and looks (meshes are resolved by the renderer by name).
  glm::vec3 bodySize{0.8f, 1.3f, 2.1f};  // solid box: width, height, length
  std::string bodyMesh = "bike_body";
  std::string riderMesh = "rider";
  glm::vec4 colour{0.8f, 0.1f, 0.1f, 1};
};

// The base push that settles a held throttle at topSpeed.
float BikeMoveSpeedFor(float topSpeed, float mass, float drag);

// The six bikes of the garage, slowest first.
std::vector<BikeTuning> DefaultBikeTunings();

lw::Prefab BikePrefab(const BikeTuning& tuning);
std::vector<lw::Prefab> BikePrefabs(const std::vector<BikeTuning>& tunings = DefaultBikeTunings());
// Registers the bikes with lw::Prefabs under their names.
void RegisterBikePrefabs(const std::vector<BikeTuning>& tunings = DefaultBikeTunings());
