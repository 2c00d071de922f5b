// What a crash looks like (looks only: nothing here touches the ride). When the rider's
// "Dead" boolean comes on, the seated rider is swapped for a rag doll of the same figure
// that takes its pose (RagDollDataCopier) and tumbles down the road in the "Dead" pose,
// the bike tips onto its side and slides to a stop, the chase view swings out and up to
// keep both in sight (not in VR: a view that moves without the head makes players ill),
// and the red crash tint flashes and then stays faint. At the respawn all of it goes
// back. Depends on platform/core, render, ui; art/bike_visual.h, controls/lens_frame.h,
// ride/ (the rag doll copier, the bike).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace lw {
class Animator;
class Camera;
class GameObject;
class Transform;
}  // namespace lw

// On the bike root: the doll, the bike's fall and slide.
class RiderCrashVisual : public lw::Behaviour {
 public:
  lw::Ref<lw::Animator> deadAnimator;  // the rider's
  lw::Ref<lw::GameObject> rider;       // the seated rider (Rider of the bike visual)
  lw::Ref<lw::Transform> bikeVisual;   // the bike as seen (BikeVisual), tipped and slid
  int style = 0;
  float throwSpeed = 0.06f;    // share of the bike's speed the doll keeps
  float maxThrow = 13;         // units per second
  float slideSpeed = 0.06f;    // share of the bike's speed its slide starts with
  float maxSlide = 14;         // units per second
  float slideFriction = 1.6f;  // 1/s
  float tipAngle = 78;         // degrees onto its side
  float tipTime = 0.35f;       // seconds to fall over

  lw::GameObject* doll() const { return doll_.get(); }
  bool down() const { return wasDead_; }  // between the crash and the respawn

 protected:
  void Update() override;

 private:
  void SpawnDoll();
  void Fall();
  void StandUp();
  lw::Ref<lw::GameObject> doll_;
  bool wasDead_ = false;
  float rideSpeed_ = 0;  // the bike's speed while up: a crashed bike's reads 0
  float downFor_ = 0;
  float slide_ = 0;  // units per second
  float side_ = 1;   // which side it falls on
  glm::vec3 restPosition_{0};
  glm::quat restRotation_{1, 0, 0, 0};
};

// Moves a rag doll on its own: thrown, pulled down, sliding to a stop on the road.
class RagDollTumble : public lw::Behaviour {
 public:
  glm::vec3 velocity{0};
  float spin = 0;  // degrees per second about x while in the air
  float gravity = 9.81f;
  float friction = 2.5f;  // 1/s on the road

 protected:
  void Update() override;
};

// On the camera rig: while the rider is down, swings the CrashView node (between the
// holder and the pivot) out to the side, back and up, looking at a point between the bike
// and the doll; at the respawn it eases back to rest.
class CrashCamera : public lw::Behaviour {
 public:
  lw::Ref<RiderCrashVisual> crash;
  lw::Ref<lw::Transform> view;   // CrashView
  lw::Ref<lw::Transform> pivot;  // CameraPivot under it (its pitch is kept)
  lw::Ref<lw::Camera> rightEye;  // active only in VR
  float pullBack = 1;            // units farther from the focus than the ride's view from the bike
  float spreadBack = 0.2f;       // and farther by this share of the bike-to-doll distance
  float focusShare = 0.4f;       // the focus: this far from the bike toward the doll
  float rise = 2;                // units higher
  float orbit = 25;              // degrees round the focus, toward the road's middle
  float swingTime = 1.0f;        // seconds to swing out
  float returnTime = 0.4f;       // seconds back to rest

  float weight() const { return weight_; }  // 0 at rest, 1 swung out

 protected:
  void LateUpdate() override;

 private:
  float weight_ = 0;
  float downFor_ = 0;
};

// On the crash tint: a short flash that fades to a faint hold while it is shown.
class CrashFlash : public lw::Behaviour {
 public:
  float peak = 0.45f;      // alpha of the flash
  float hold = 0.12f;      // alpha it fades to
  float flashTime = 0.2f;  // seconds at the peak
  float fade = 0.5f;       // seconds of the fade's time constant

  float alpha() const { return alpha_; }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Apply();
  float shownFor_ = 0;
  float alpha_ = 0;
};
