// BikeController: forward push from the throttle, sideways push from the steering, lean
// of the visible body, speed along the road axis, distance, labels and pickups.
#include "ride/bike_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/pref_keys.h"
#include "framework/pref_values.h"
#include "framework/tags.h"
#include "platform/core/class_state.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/scene_visuals.h"
#include "platform/store/store.h"
#include "platform/ui/ui_elements.h"
#include "ride/game_play_manager.h"

namespace {

// Class-wide state: each new engine starts it as a fresh program would.
const lw::ClassState kClassState{LW_CLASS_FIELD(BikeController::Static),
                                 LW_CLASS_FIELD(BikeController::magnetBool)};

constexpr const char* kThrottleClip = "Throttle";
constexpr const char* kGearRoutine = "GearChangeHand";
constexpr float kMagnetSeconds = 10;

void SetText(const lw::Ref<lw::Text>& label, const std::string& text) {
  if (label) label->text = text;
}

}  // namespace

std::string BikeController::DistanceLabel(float d) {
  // Kilometres with two decimals, truncated: 567 -> 0.56, 1234 -> 1.23, 123456 -> 123.45.
  const auto tens = static_cast<long long>(std::max(d, 0.0f) / 10);
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%lld.%02lld KM", tens / 100, tens % 100);
  return buffer;
}

void BikeController::Awake() { rigid = GetComponent<lw::Rigidbody>(); }

void BikeController::Start() {
  Static = this;
  lastPosition = transform()->position();
  // Measure the first physics step from here, not from the origin.
  previous = lastPosition;
  accelInput = 1;
  steerSpeed = PrefKeys::ReadFloat(PrefKeys::SteerSpeed);
  if (handANim) {
    if (auto* clip = (*handANim)[kThrottleClip]) clip->speed = animSpeed;
  }
  mainCamera = lw::Camera::main();
  if (rigid && COM) rigid->SetCenterOfMass(COM->localPosition());
  // A copy of the starting push, which Update uses for the boost force and for the limits of
  // speedFactor. Changing moveSpeed later does not move those limits.
  moveSpeedTemp = moveSpeed;
  // The rotation the bike starts with is the one Update keeps restoring, so the bike must be
  // facing down the road by now.
  rotationTemp = rigid ? rigid->rotation() : transform()->rotation();
  manager = lw::FindObjectOfType<GamePlayManager>();
}

void BikeController::Update() {
  const float dt = lw::Time::deltaTime();
  lw::Transform* t = transform();

  glm::vec3 position = t->position();
  // Adds the length of the path in all directions, so weaving across the road counts too, unlike
  // currentSpeed, which looks at z alone.
  distanceTravelled += glm::length(position - lastPosition);
  lastPosition = position;

  if (position.y != distanceFromRoad) {  // setting it moves the body: only when it drifted
    position.y = distanceFromRoad;
    t->SetPosition(position);
  }

  // The fraction is cut off, not rounded: 87.9 shows as 87. The value comes from the last
  // FixedUpdate.
  const std::string speed = std::to_string(static_cast<long long>(currentSpeed));
  if (manager) {
    SetText(manager->currentSpeedText, speed + " KMH");
    SetText(manager->currentSpeedText1, speed + " KMH");
    SetText(manager->currentSpeedText2, speed + " KMH");
    SetText(manager->distanceText, DistanceLabel(distanceTravelled));
  }
  if (speedText) speedText->text = speed + " KM ";

  if (rigid) {
    const glm::vec3 f = rigid->rotation() * glm::vec3(0, 0, 1);
    // Boost replaces the throttle push with a fixed one, so speedFactor has no effect on the force
    // while it is on.
    if (Boost) {
      rigid->AddForce(f * moveSpeedTemp * 2.0f * dt, lw::ForceMode::Force);
    } else {
      rigid->AddForce(f * (moveSpeed + speedFactor) * dt * 10.0f, lw::ForceMode::Force);
    }
  }

  if (steerInput != 0) {
    if (!isWheelie && carBody) {
      // Only the sign of steerInput sets the lean, not its size. With the defaults that is 0.43
      // degrees for each frame of steering, and the easing further down works against it.
      const float lean = leanValue * std::abs(accelInput);
      carBody->Rotate(glm::vec3(0, 0, steerInput > 0 ? -lean : lean), lw::Space::Self);
    }
    if (rigid) {
      const glm::vec3 r = rigid->rotation() * glm::vec3(1, 0, 0);
      rigid->AddForce(r * (steerInput * 430) * 10.0f * dt * 10000.0f, lw::ForceMode::Force);
    }
  }

  // The body never turns or rolls; only carBody leans.
  if (rigid && rigid->rotation() != rotationTemp) rigid->SetRotation(rotationTemp);

  if (!isWheelie && carBody && parentCar) {
    // The clamp stops a long frame from overshooting the target: with leanSpeed 4.3, a 0.02 s
    // frame eases by 0.086, while a 0.3 s frame would give 1.29 and is held at 1.
    const float k = std::clamp(dt * leanSpeed, 0.0f, 1.0f);
    carBody->SetLocalRotation(glm::slerp(carBody->localRotation(), parentCar->rotation(), k));
  }

  lw::Animation::State* clip = handANim ? (*handANim)[kThrottleClip] : nullptr;
  if (isThrottle) {
    // The throttle adds 300000 per second, 6000 in a 0.02 s frame, and stops adding once the
    // factor has reached ten times moveSpeedTemp.
    if (speedFactor < moveSpeedTemp * 10) speedFactor += dt * 100 * 3000;
    if (clip) {
      clip->wrapMode = lw::WrapMode::ClampForever;
      clip->speed = animSpeed;
    }
  } else {
    // Above moveSpeedTemp the factor falls by 3000000 per second with the brake and by 54982 per
    // second when coasting.
    if (speedFactor > moveSpeedTemp) speedFactor += isBrake ? dt * -1000 * 3000 : dt * -74 * 743;
    if (clip) {
      clip->wrapMode = lw::WrapMode::Once;
      clip->speed = animSpeed * -3.5f;
    }
  }
  if (clip) handANim->CrossFade(kThrottleClip);
}

void BikeController::FixedUpdate() {
  const glm::vec3 position = transform()->position();
  // Measured per physics step and along z only, so sideways movement does not count: 0.6 units in
  // a 0.02 s step gives 30. The result has no sign, so rolling backwards reads as positive speed.
  currentSpeed = std::abs(position.z - previous.z) / lw::Time::fixedDeltaTime();
  previous = position;
}

void BikeController::CameraFOV() {
  if (!mainCamera) return;
  const float dt = lw::Time::deltaTime();
  const float target = Boost ? 67.0f : 60.0f;
  const float k = std::clamp(Boost ? dt * 0.1f : dt, 0.0f, 1.0f);
  mainCamera->fieldOfView += (target - mainCamera->fieldOfView) * k;
}

void BikeController::ChangeGearAnimation() {
  // A second upshift within animDelay must cancel the first routine, or its closing half would cut
  // into the new movement.
  StopCoroutine(kGearRoutine);
  StartCoroutine(GearChangeHand(), kGearRoutine);
}

lw::Routine BikeController::GearChangeHand() {
  if (handANim) {
    if (auto* clip = (*handANim)[kThrottleClip]) {
      clip->wrapMode = lw::WrapMode::ClampForever;
      clip->speed = animSpeed * -2;
      handANim->CrossFade(kThrottleClip);
    }
  }
  co_await lw::Seconds(animDelay);
  // The animation and its clip are looked up again because either may have gone during the wait.
  if (handANim) {
    if (auto* clip = (*handANim)[kThrottleClip]) {
      clip->wrapMode = lw::WrapMode::Once;
      clip->speed = animSpeed;
      handANim->CrossFade(kThrottleClip);
    }
  }
}

void BikeController::OnTriggerEnter(lw::Collider* other) {
  lw::GameObject* go = other ? other->gameObject() : nullptr;
  // Inactive: already taken this step through another of the bike's colliders.
  if (!go || !go->activeInHierarchy()) return;
  if (go->CompareTag(Tags::kCoin)) {
    // Deactivating the coin before scoring is what makes the check above reject a second contact,
    // so one coin pays its 5 points once.
    go->SetActive(false);
    GamePlayManager* run = GamePlayManager::Static.get();
    if (!run) run = manager.get();
    if (run) run->AddScore(5);
    if (coinsPickup_Particle_Go) coinsPickup_Particle_Go->Play();
  } else if (go->CompareTag(Tags::kMagnet)) {
    go->SetActive(false);
    if (magnetGo) magnetGo->SetActive(true);
    magnetBool = true;
    // Each pickup starts its own timer; the first one due ends the magnet.
    Invoke("DisableIt", kMagnetSeconds, [this] { DisableIt(); });
  }
}

void BikeController::DisableIt() {
  if (magnetGo) magnetGo->SetActive(false);
  magnetBool = false;
}
