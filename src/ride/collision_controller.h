// CollisionController: crash handling on the player bike. A hard hit on a traffic vehicle
// crashes the rider (bike off, traffic frozen, spawner paused, overlay and fall animation);
// after respawnTime the rider is put back on the road (with the traffic close behind and
// beside the respawn point cleared away), offered the revive, or the run ends. The bike's
// measured speed reads 0 while it is down, so nothing takes the stopped bike for a moving
// one (the spawners, close-pass zones, instruments). Road-edge contacts only knock and stop the
// bike's spin. Also keeps the run's crash allowance (maxDead) and places the floating close-pass
// labels. Depends on platform/core, physics, audio, render (Animator), ui (TextMesh);
// GamePlayManager, BikeController, InputSystem, VehicleSpawner.
#pragma once

#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/scene_visuals.h"

class GamePlayManager;
class VehicleSpawner;
class InputSystem;

class CollisionController : public lw::Behaviour {
 public:
  static inline lw::Ref<CollisionController> Static;

  lw::AudioClip collisionSound;
  lw::Ref<lw::AudioSource> collisionSource;
  int maxDead = 3;
  float deadVelocity = 30;
  lw::Ref<GamePlayManager> manager;
  lw::Ref<lw::Animator> deadAnimation;
  float respawnTime = 3;
  lw::Prefab scorePrefab;
  lw::Ref<lw::Transform> scorePosition;
  lw::Ref<VehicleSpawner> vehicleSpawner;
  lw::Ref<InputSystem> inputSystem;
  bool onetimeCollisionSounf = false;
  std::vector<lw::Ref<lw::GameObject>> trafficVehicles;
  // Traffic removed from around the respawn point when the rider is put back: a bike
  // restarting from a standstill cannot get away from vehicles close behind or beside it.
  float respawnClearBehind = 250;  // along the road, behind the bike
  float respawnClearAhead = 15;    // and ahead of it (beside it, counting the lengths)
  float respawnClearWidth = 6;     // across the road, either side of the respawn line

  // Crashes the rider (a hard traffic hit, or the F key). Ignored while already down.
  void Dead();
  // Puts the rider back on the road at x = 0, clears the traffic close behind and beside
  // that point and lets the rest of the frozen traffic move on.
  void ReSpawnPlayer();
  // Allows the next boundary knock.
  void collisionSoundCanPlay();
  // Creates one floating label "<score> +" at scorePosition.
  void SpawnScorePrefab(int score);

  // True from a crash until the rider is respawned.
  bool isDown() const { return down_; }

 protected:
  void Start() override;
  void Update() override;
  void OnCollisionEnter(const lw::Collision& collision) override;
  void OnCollisionExit(const lw::Collision& collision) override;

 private:
  lw::Routine CrashRoutine();
  void StopBikeSpin();                 // the bike's angular velocity to zero
  void SetBikeBodyDown(bool down);     // kinematic while down, dynamic again after
  void SetTrafficFrozen(bool frozen);  // trafficVehicles' bodies kinematic or not
  void ClearTrafficAround(const glm::vec3& point);
  void EnableBlinker();  // the bike's blink behaviour after a respawn
  void SetEngineVolume(float volume);

  bool down_ = false;
};
