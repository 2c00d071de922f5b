/*
 * A coroutine waits a random time, steps the lane and template counters and copies one vehicle,
 * while Update keeps the spawner a fixed z distance from the rider. Update leaves the position
 * alone until the coroutine has found the player. The bike's speed decides whether a pass spawns
 * and, together with spawndivedetime, how long the next wait can be.
 */
#include "road/traffic_spawner.h"

#include <string>

#include "framework/pref_keys.h"
#include "framework/tags.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/store/store.h"
#include "ride/bike_controller.h"
#include "ride/game_play_manager.h"

void TrafficSpawner::Awake() { StartCoroutine(SpawnLoop(), "SpawnLoop"); }

lw::Routine TrafficSpawner::SpawnLoop() {
  const int driveType = lw::PlayerPrefs::GetInt(PrefKeys::SelectedDriveType, 0);
  if (driveType == 2 || driveType == 3) {
    // These drive types ride without this spawner's traffic.
    lw::Destroy(gameObject());
    co_return;
  }
  // Gives the bike, which is itself created during scene start-up, time to exist before the search
  // by tag.
  co_await lw::EndOfFrame();

  if (lw::GameObject* rider = lw::GameObject::FindWithTag(Tags::kPlayer)) {
    player = rider->transform();
    bikeController = rider->GetComponent<BikeController>();
  }
  if (Lines.empty() || vehicles.empty()) {
    lw::Log::Warning("Traffic spawner " + name() +
                     " has no lanes or no vehicles; it spawns nothing");
  }

  for (;;) {
    co_await lw::Seconds(RandomizeTime());
    // The loop keeps waiting while switched off, so setting isActive again is enough to resume.
    if (!isActive) continue;
    const float s = BikeSpeed();
    const bool fastEnough = s > threshold_;
    if (fastEnough) {
      // Stepped before use: three lanes starting from 0 are filled in the order 1, 2, 0. The wrap
      // below must stay ahead of Spawn, which indexes the lists unchecked.
      ++lineNumber;
      ++vehicleNumber;
    }
    if (lineNumber > static_cast<int>(Lines.size()) - 1) lineNumber = 0;
    if (vehicleNumber > static_cast<int>(vehicles.size()) - 1) vehicleNumber = 0;
    if (fastEnough) Spawn();
  }
}

float TrafficSpawner::RandomizeTime() {
  const float s = BikeSpeed();
  const int d = spawndivedetime;
  int next;
  if (!GamePlayManager::trafficRideMode) {
    // Above 180 the divisor drops by one per call, from 50 down to 30, then restarts at 60. It
    // stays well above zero for the division below.
    next = s > 180 ? (d < 31 ? 60 : d - 1) : 80;
  } else {
    next = s > 180 ? (d < 26 ? 50 : d - 1) : 60;
  }
  spawndivedetime = next;
  // At speed 120 with divisor 80 the upper limit is 3 - 1.5, so the wait lies between 1 and 1.5 s.
  return lw::Random::Range(minSpwanTime, maxSpawnTime - s / static_cast<float>(next));
}

void TrafficSpawner::Update() {
  if (!player) return;
  lw::Transform* own = transform();
  const glm::vec3 p = own->position();
  own->SetPosition({p.x, p.y, player->position().z + DistanceFromPlayer});
}

float TrafficSpawner::BikeSpeed() {
  if (bikeController) return bikeController->currentSpeed;
  // Without a bike (none in the scene, or it was removed) nothing is fast enough.
  if (!warnedNoBike_) {
    warnedNoBike_ = true;
    lw::Log::Warning("Traffic spawner " + name() + " found no Player bike; it spawns nothing");
  }
  return 0;
}

void TrafficSpawner::Spawn() {
  // Empty lists or a lane point or template gone: nothing to place this pass.
  if (Lines.empty() || vehicles.empty()) return;
  lw::Transform* lane = Lines[lineNumber].get();
  const lw::Prefab& vehicle = vehicles[vehicleNumber];
  if (!lane || !vehicle) return;
  lw::Instantiate(vehicle, lane->position(), lane->rotation());
}
