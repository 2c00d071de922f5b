// The road of a ride scene, built from one RoadTuning: the ring of road segments (asphalt,
// lane marks, road edges tagged "Boundary", a NextTrigger at each segment's start, coin
// rows tagged "coin" and magnet pickups tagged "Magnet" on the IgnoreRaycast layer), the
// object creators that line both sides with scenery and obstacles, their templates, and
// the spawn point that creates the chosen bike. The ride scene builders call these once
// per scene. Depends on platform/core, physics, render (MeshLibrary); road/ (ring,
// creators, coins, spawn point); framework/object_rotate.h (spinning coins); art/looks.h.
//
// Ring layout: segment k starts at startZ + k * segmentLength and reaches one length
// ahead; its trigger lies triggerOffset into it. Passing segment k's trigger lays segment
// k + 1 (of the ring) directly in front of k, so the rider (starting at z = 0, behind
// segment 0's trigger) always has between one and two segment lengths of road ahead and
// segmentCount - 2 behind. Each trigger brings back the coins and magnet pickups of the
// segment it lays.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

class RoadManager;
class NextTrigger;
class CoinsMovment;
class ObjectCreatorOnScene;
class SpawnPoint;

struct RoadTuning {
  // The ring.
  float segmentLength = 1200;  // > the traffic spawner's 1000 units ahead of the rider
  int segmentCount = 4;        // at least 3: one under the rider, one ahead, one to move
  float startZ = -10;          // where segment 0 begins
  float triggerOffset = 30;    // how far into its segment a trigger lies
  float triggerDepth = 20;     // deep enough that a rider at 300/s spends steps inside
  // The carriageway.
  int laneCount = 5;
  float laneWidth = 4;  // lane centres -8, -4, 0, 4, 8 with five lanes (as the traffic lanes)
  float shoulderWidth = 1.5f;  // beyond the outer lanes, inside the edges
  float asphaltThickness = 1;
  float edgeHeight = 1.2f;
  float edgeThickness = 0.8f;
  float laneMarkWidth = 0.15f;
  float colliderTileLength = 0;  // > 0: asphalt and edge colliders in boxes this long; 0: whole
  // Coins and magnet pickups.
  float coinSpacing = 6;  // between two coins of a row
  int coinsPerRow = 8;
  float coinRowGap = 150;  // between the starts of two rows
  float coinHeight = 1;
  float coinRadius = 0.5f;
  int magnetsPerSegment = 1;
  float magnetRadius = 0.8f;
  // Scenery and obstacles beside the road.
  float sceneryGap = 10;  // from a road edge to the scenery lines
  int sceneryKinds = 8;   // templates per scenery creator (a pool holds one fewer)
  float sceneryAhead = 300;
  float obstacleSide = 45;  // |x| of the roadside obstacle pairs
  float obstacleAhead = 600;
  float obstacleEvery = 150;  // rider travel between two obstacle placements
  int obstacleKinds = 6;
  int switchObjectTime = 50;  // seconds until the creators add their hard templates
  // Looks: art::Look(look) colours the road and the scenery and chooses the scenery's
  // props (beacons along the edges where the look has flashing lights); 0 keeps the
  // plain set.
  int look = 0;
  float beaconSpacing = 45;
  float beaconFlashSeconds = 0.5f;  // each beacon of a facing pair lit this long in turn
  float beaconLightRange = 14;
  float coinSpin = 180;  // degrees per second about the coin's upright axis
};

// Half the width between the road edges' inner faces.
float RoadHalfWidth(const RoadTuning& t);
// Lane centres across the road (x), left to right.
std::vector<float> LaneCentres(const RoadTuning& t);
// Mesh name of a segment's asphalt: "road_segment_<W>x<L>", W the width between the
// edges' outer faces and L the segment length, both in hundredths. The mesh lies in the
// segment root's frame from z = 0 to L, across x = -W/2 .. W/2, its top at y = 0. Building
// a ring registers a plain slab under that name unless the MeshLibrary already makes it.
std::string RoadSegmentMesh(const RoadTuning& t);

struct RoadRing {
  RoadManager* manager = nullptr;
  std::vector<lw::GameObject*> segments;            // in the order they lie at the start
  std::vector<NextTrigger*> triggers;               // triggers[k] is on segments[k]
  std::vector<std::vector<CoinsMovment*>> pickups;  // coins and magnets of segments[k]
};

// Builds the RoadManager and the ring in the scene being built.
RoadRing BuildRoadRing(const RoadTuning& t = {});

// Templates. A coin: "coin"-tagged trigger sphere with CoinsMovment. A magnet pickup:
// "Magnet"-tagged trigger sphere (it also carries CoinsMovment, so its segment's trigger
// brings it back after the bike took it).
lw::Prefab CoinPrefab(const RoadTuning& t = {});
lw::Prefab MagnetPickupPrefab(const RoadTuning& t = {});
// Roadside scenery (buildings, trees, lamp posts; the look's props), each with an "End"
// child at its far end.
std::vector<lw::Prefab> SceneryPrefabs(const RoadTuning& t, bool hard);
// Roadside obstacles (barriers, rocks, billboards) with static colliders.
std::vector<lw::Prefab> ObstaclePrefabs(const RoadTuning& t, bool hard);

struct RoadsideCreators {
  ObjectCreatorOnScene* leftScenery = nullptr;   // chained end to end, random gaps
  ObjectCreatorOnScene* rightScenery = nullptr;  // chained at a fixed spacing
  ObjectCreatorOnScene* obstacles = nullptr;     // placed from the rider, both sides
};

// Builds the three creators (each under its cursor object) in the scene being built.
RoadsideCreators BuildRoadsideCreators(const RoadTuning& t = {});

// Builds the spawn point at `position`, facing +z, with the bike templates.
SpawnPoint* BuildSpawnPoint(std::vector<lw::Prefab> cars, const glm::vec3& position = {0, 0, 0});

// Registers the coin, magnet, scenery and obstacle templates by name ("Coin",
// "MagnetPickup", "Scenery_0"..., "Obstacle_0"...; hard ones "SceneryHard_0"...).
void RegisterRoadPrefabs(const RoadTuning& t = {});
