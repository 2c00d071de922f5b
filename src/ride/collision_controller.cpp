// CollisionController: contacts with traffic and road edges, the crash, the wait that
// follows it and the respawn; the floating close-pass labels.
#include "ride/collision_controller.h"

#include <cmath>
#include <string>

#include "controls/input_system.h"
#include "framework/go_blinker.h"
#include "framework/pref_keys.h"
#include "framework/pref_values.h"
#include "framework/tags.h"
#include "platform/core/class_state.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/store.h"
#include "platform/ui/ui_elements.h"
#include "ride/bike_controller.h"
#include "ride/bike_engine_volume.h"
#include "ride/game_play_manager.h"
#include "road/vehicle_spawner.h"

namespace {

// Class-wide state: each new engine starts it as a fresh program would.
const lw::ClassState kClassState{LW_CLASS_FIELD(CollisionController::Static)};

bool SoundOn() { return lw::PlayerPrefs::GetInt(PrefKeys::Sounds, 0) == PrefKeys::kSoundOn; }

// Whether what was hit carries the tag: its collider's object, or the body it moves with.
bool IsTagged(const lw::Collision& c, const char* tag) {
  if (c.gameObject && c.gameObject->CompareTag(tag)) return true;
  return c.rigidbody && c.rigidbody->gameObject()->CompareTag(tag);
}

}  // namespace

void CollisionController::Start() {
  Static = this;
  manager = lw::FindObjectOfType<GamePlayManager>();
  inputSystem = lw::FindObjectOfType<InputSystem>();
  // The source is created here and replaces whatever collisionSource held before. The objects
  // looked up around it may be absent, so later code tests each one before use.
  auto* source = gameObject()->AddComponent<lw::AudioSource>();
  source->spatialBlend = 0;
  source->playOnAwake = false;
  source->volume = 0.25f;
  collisionSource = source;
  vehicleSpawner = lw::FindObjectOfType<VehicleSpawner>();
  onetimeCollisionSounf = false;
}

void CollisionController::Update() {
  if (lw::Input::GetKeyDown(lw::KeyCode::F)) Dead();
}

void CollisionController::OnCollisionEnter(const lw::Collision& collision) {
  if (IsTagged(collision, Tags::kBoundary) && !onetimeCollisionSounf) {
    onetimeCollisionSounf = true;
    if (SoundOn()) {
      if (collisionSource) collisionSource->PlayOneShot(collisionSound);
      StopBikeSpin();
      // Reopens the boundary branch after 1.5 s, so scraping along an edge does not replay the
      // sound at each new contact.
      Invoke("collisionSoundCanPlay", 1.5f, [this] { collisionSoundCanPlay(); });
    }
  }
  if (IsTagged(collision, Tags::kTrafficCar)) {
    StopBikeSpin();
    // The comparison is strict: at the default limit, a hit at exactly 30 only stops the spin.
    // Relative velocity is used, so a slow bike can still crash into fast oncoming traffic.
    if (glm::length(collision.relativeVelocity) > deadVelocity) {
      lw::GameObject* vehicle =
          collision.rigidbody ? collision.rigidbody->gameObject() : collision.gameObject;
      // Dead gathers the tagged traffic while the struck vehicle is still active; only then is
      // that vehicle removed from the road. A hard hit while already down skips the crash but
      // still deactivates the vehicle.
      Dead();
      if (vehicle) vehicle->SetActive(false);
    }
  }
}

void CollisionController::OnCollisionExit(const lw::Collision& collision) {
  if (IsTagged(collision, Tags::kBoundary) || IsTagged(collision, Tags::kTrafficCar))
    StopBikeSpin();
}

// Takes the bike, the traffic and the spawner out of play, then leaves the next step to
// CrashRoutine. ReSpawnPlayer has to undo each of these changes, so a new one added here needs its
// counterpart there.
void CollisionController::Dead() {
  // A second crash while down (the crash key) would count twice and run two decisions.
  if (down_) return;
  down_ = true;
  if (manager) SetActive(manager->healthImage, true);
  if (deadAnimation) deadAnimation->SetBool("Dead", true);
  if (auto* bike = GetComponent<BikeController>()) {
    bike->SetEnabled(false);
    // The disabled bike no longer measures its speed: left as it was, the second traffic
    // spawner kept dropping vehicles onto its stopped lane points every frame.
    bike->currentSpeed = 0;
  }
  SetBikeBodyDown(true);
  SetEngineVolume(0);
  // Counted before CrashRoutine reads it. Starting from 3, the first two crashes leave 2 and 1 and
  // lead to a respawn; the third leaves 0.
  maxDead--;
  // The list is rebuilt at each crash and kept until the respawn, so the vehicles frozen here are
  // the ones released there.
  trafficVehicles.clear();
  for (lw::GameObject* car : lw::GameObject::FindGameObjectsWithTag(Tags::kTrafficCar)) {
    trafficVehicles.emplace_back(car);
  }
  SetTrafficFrozen(true);
  if (vehicleSpawner) vehicleSpawner->isActive = false;
  StartCoroutine(CrashRoutine(), "CrashRoutine");
  if (inputSystem && inputSystem->bikeRider) inputSystem->bikeRider->isThrottle = false;
}

lw::Routine CollisionController::CrashRoutine() {
  if (inputSystem) {
    // Steering is cleared both in the input system and on the bike, so a turn held at the moment
    // of the crash does not carry over into the respawn.
    inputSystem->Steer(0);
    if (inputSystem->bikeRider) inputSystem->bikeRider->steerInput = 0;
  }
  if (SoundOn() && collisionSource) collisionSource->PlayOneShot(collisionSound);
  if (inputSystem) SetActive(inputSystem->controlsParent, false);
  co_await lw::Seconds(respawnTime);
  // Back as the modes show them: a keyboard ride has none, not the bare horn and lift.
  if (inputSystem) inputSystem->ShowControls();
  // Without a manager the routine ends here and down_ stays set, so further calls to Dead are
  // ignored until something calls ReSpawnPlayer.
  if (!manager) {
    lw::Log::Warning("CollisionController: no run manager to decide what follows the crash");
    co_return;
  }
  // The order of these tests decides the outcome. VR mode ends the run at the first crash,
  // whatever maxDead says; otherwise remaining crashes give a respawn. With none left, a run that
  // has already used its revive ends, and one that has not is offered it.
  if (lw::PlayerPrefs::GetInt(PrefKeys::VrMode, 0) == 1) {
    manager->EndGame();
  } else if (maxDead > 0) {
    ReSpawnPlayer();
  } else if (GamePlayManager::IsRevive) {
    manager->EndGame();
  } else {
    manager->ReviveOption();
  }
}

void CollisionController::ReSpawnPlayer() {
  glm::vec3 p = transform()->position();
  // Only x changes, so the rider goes on from the distance already reached, in the middle of the
  // road.
  p.x = 0;
  transform()->SetPosition(p);
  // Clearing comes before the traffic is released below, so vehicles near the bike do not get to
  // move into it.
  ClearTrafficAround(p);
  if (deadAnimation) deadAnimation->SetBool("Dead", false);
  if (manager) SetActive(manager->healthImage, false);
  // A stored volume of 1 passes 0.75; a stored 0.2 passes a negative value, which
  // SetBikeEngineVolume turns into silence.
  SetEngineVolume(PrefKeys::ReadFloat(PrefKeys::FXVolume) - 0.25f);
  if (auto* bike = GetComponent<BikeController>()) {
    bike->SetEnabled(true);
    // The throttle share built up before the crash is dropped, so the bike does not shoot off with
    // its old push.
    bike->speedFactor = 0;
  }
  SetBikeBodyDown(false);
  SetTrafficFrozen(false);
  if (vehicleSpawner) vehicleSpawner->isActive = true;
  EnableBlinker();
  down_ = false;
}

void CollisionController::collisionSoundCanPlay() { onetimeCollisionSounf = false; }

// Without a prefab or a position nothing is created. A prefab that has no TextMesh still appears,
// with its own content unchanged.
void CollisionController::SpawnScorePrefab(int score) {
  if (!scorePrefab || !scorePosition) return;
  lw::GameObject* label =
      lw::Instantiate(scorePrefab, scorePosition->position(), scorePosition->rotation());
  if (!label) return;
  if (auto* text = label->GetComponentInChildren<lw::TextMesh>()) {
    text->text = std::to_string(score) + " +";
  }
}

// Prefers the body of the published bike and falls back to one on this object, which also covers
// contacts before BikeController::Start has set Static.
void CollisionController::StopBikeSpin() {
  lw::Rigidbody* body = nullptr;
  if (BikeController* bike = BikeController::Static.get()) body = bike->rigid.get();
  if (!body) body = GetComponent<lw::Rigidbody>();
  if (body) body->SetAngularVelocity(glm::vec3(0.0f));
}

// The two branches run in opposite order on purpose: the speculative mode is set before the body
// turns kinematic, and Continuous only once it is dynamic again, so a kinematic body is not left
// in Continuous mode.
void CollisionController::SetBikeBodyDown(bool down) {
  auto* body = GetComponent<lw::Rigidbody>();
  if (!body) return;
  if (down) {
    body->collisionDetectionMode = lw::CollisionDetectionMode::ContinuousSpeculative;
    body->isKinematic = true;
  } else {
    body->isKinematic = false;
    body->collisionDetectionMode = lw::CollisionDetectionMode::Continuous;
  }
}

void CollisionController::SetTrafficFrozen(bool frozen) {
  for (const lw::Ref<lw::GameObject>& car : trafficVehicles) {
    if (!car) continue;  // removed while the rider was down
    if (auto* body = car->GetComponent<lw::Rigidbody>()) body->isKinematic = frozen;
  }
}

void CollisionController::ClearTrafficAround(const glm::vec3& point) {
  // Searches by tag again instead of using trafficVehicles, so vehicles that joined after the
  // crash are found too.
  for (lw::GameObject* car : lw::GameObject::FindGameObjectsWithTag(Tags::kTrafficCar)) {
    const glm::vec3 q = car->transform()->position();
    const float dz = q.z - point.z;
    // The limits are exclusive. With the defaults and a respawn at x = 0, z = 1000, this removes
    // vehicles between z 750 and 1015 whose x lies between -6 and 6.
    if (dz > -respawnClearBehind && dz < respawnClearAhead &&
        std::abs(q.x - point.x) < respawnClearWidth) {
      lw::Destroy(car);
    }
  }
}

void CollisionController::EnableBlinker() {
  auto* blinker = GetComponent<GoBLinker>();
  if (!blinker) return;
  // The blinker is framework code below the ride: it is handed the body to flash.
  BikeController* bike = GetComponentInParent<BikeController>();
  if (!bike) bike = BikeController::Static.get();
  // With no bike found, the blinker gets an empty reference instead of keeping an old body, and it
  // is still enabled.
  blinker->carBody = bike ? bike->carBody : lw::Ref<lw::Transform>();
  blinker->SetEnabled(true);
}

void CollisionController::SetEngineVolume(float volume) {
  SetBikeEngineVolume(gameObject(), volume);
}
