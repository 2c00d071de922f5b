// CameraShake: jitters the camera's local position by a radius proportional to the rider's
// speed while the vibration setting ("Vibrate" = 3) is on. With the defaults the shake
// lasts the whole ride and its radius is speed / 1,400,000. Depends on BikeController,
// platform/core, store, random.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

class BikeController;

class CameraShake : public lw::Behaviour {
 public:
  float speedMultiplier = 14000;
  float shakeDuration = 0;      // 100000 once created
  float shakeAmount = 0.7f;     // recomputed every frame
  float decreaseFactor = 1.0f;  // 0.1 once created
  glm::vec3 originalPos{0};     // the camera's local rest position
  lw::Ref<BikeController> racer;
  float currentSpeed = 0;
  bool isActive = false;  // the vibration setting is on

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  lw::Routine FindRacer();
};

// A uniformly random point inside the unit sphere, from the game's random source.
glm::vec3 RandomInsideUnitSphere();
