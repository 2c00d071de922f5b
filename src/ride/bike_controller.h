// BikeController: the player bike. Pushes its rigid body forward by a throttle-driven
// amount and sideways by the steering value, holds the body's rotation and height,
// leans only the visible body, measures the speed along the road axis and the distance
// travelled, writes the speed and distance labels, plays the rider's throttle-hand
// animation and handles the pickups it drives through (coins, magnets).
// The rider input writes steerInput/isThrottle/isBrake; crash handling disables it while
// the rider is down. Depends on the run manager (AddScore, labels) and platform/.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"

namespace lw {
class Rigidbody;
class Collider;
class Camera;
class TextMesh;
class Animation;
class ParticleSystem;
class GameObject;
}  // namespace lw
class GamePlayManager;

class BikeController : public lw::Behaviour {
 public:
  static inline lw::Ref<BikeController> Static;  // the live bike, published at Start
  static inline bool magnetBool = false;         // a magnet pickup is active

  float steerSpeed = 30;  // replaced at Start by the stored "SteerSpeed"
  float distanceFromRoad = 0.43f;
  float speedFactor = 0;  // the throttle's share of the forward push
  lw::Ref<lw::Transform> COM;
  lw::Ref<lw::Rigidbody> rigid;
  lw::Ref<lw::Camera> mainCamera;
  float steerInput = 0;  // negative = left, positive = right
  float motorInput = 0;
  bool Boost = false;
  float currentSpeed = 0;  // along the road axis, units per second
  float moveSpeed = 0;     // base forward push
  float moveSpeedTemp = 0;
  bool isWheelie = false;
  lw::Ref<lw::Transform> carBody;  // the visible body that leans
  float leanValue = 0.43f;         // degrees per frame while steering
  float leanSpeed = 4.3f;
  glm::quat rotationTemp{1, 0, 0, 0};
  float accelInput = 1;
  lw::Ref<lw::TextMesh> speedText;
  lw::Ref<lw::Animation> handANim;  // holds the "Throttle" clip
  float animDelay = 1;
  float animSpeed = 1;
  glm::vec3 previous{0};
  lw::Ref<GamePlayManager> manager;
  bool isThrottle = false;
  bool isBrake = false;
  lw::Ref<lw::Transform> parentCar;  // the orientation the lean eases back to
  float distanceTravelled = 0;
  glm::vec3 lastPosition{0};
  lw::Ref<lw::ParticleSystem> coinsPickup_Particle_Go;
  lw::Ref<lw::GameObject> magnetGo;  // the magnet's trigger volume

  // Restarts the gear-change hand movement (called by the engine sound at an upshift).
  void ChangeGearAnimation();
  // Eases the main camera's field of view one step toward 60 (67 with Boost).
  void CameraFOV();
  // Ends the magnet: magnetGo inactive, magnetBool cleared.
  void DisableIt();

  // The distance label for d units travelled, two decimals truncated: "0.56 KM", "1.23 KM".
  static std::string DistanceLabel(float d);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter(lw::Collider* other) override;

 private:
  lw::Routine GearChangeHand();
};
