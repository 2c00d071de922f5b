// The crash as seen: the rag doll, the bike's fall, the crash view and the tint's flash.
#include "scenes/ride_crash.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "art/bike_visual.h"
#include "controls/lens_frame.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/scene_visuals.h"
#include "platform/ui/ui_elements.h"
#include "ride/bike_controller.h"
#include "ride/rag_doll_data_copier.h"

namespace {

// Turns the animator's "Dead" flag into what the player sees of a crash. RiderCrashVisual acts on
// changes of the flag: when it rises, the rider is swapped for a thrown doll and the bike tips
// over and slides; when it falls, both are undone. RagDollTumble moves the doll, while CrashCamera
// reads the bike's and the doll's positions to swing the view and later ease it back. CrashFlash
// runs on its own clock, started by being enabled.
float Smooth(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3 - 2 * x);
}

// The speed over the bike would hang in the air where the bike was.
void ShowSpeed(lw::Behaviour& on, bool shown) {
  auto* bike = on.GetComponent<BikeController>();
  if (bike && bike->speedText) bike->speedText->gameObject()->SetActive(shown);
}

}  // namespace

void RiderCrashVisual::Update() {
  const bool dead = deadAnimator && deadAnimator->GetBool("Dead");
  // Remembers the last speed of the ride, because the throw and the slide need it after the crash,
  // when the controller may already be disabled.
  if (auto* bike = GetComponent<BikeController>(); bike && !dead && bike->enabled()) {
    rideSpeed_ = bike->currentSpeed;
  }
  if (dead && !wasDead_) {
    SpawnDoll();
    Fall();
  }
  if (!dead && wasDead_) {
    if (doll_) lw::Destroy(doll_.get());
    if (rider) rider->SetActive(true);
    StandUp();
  }
  wasDead_ = dead;
  if (!dead || !bikeVisual) return;

  // Over onto its side, then sliding on it down the road to a stop.
  const float dt = lw::Time::deltaTime();
  downFor_ += dt;
  // Eased, so a quarter of tipTime gives about 0.16 of the angle and half of it gives 0.5. The
  // floor on tipTime prevents a division by zero.
  const float tipped = tipAngle * Smooth(downFor_ / std::max(tipTime, 1e-3f));
  glm::vec3 p = bikeVisual->localPosition();
  p.z += slide_ * dt;
  // The factor stops at 0, so a long frame halts the bike and cannot send it backwards.
  slide_ *= std::max(0.0f, 1 - slideFriction * dt);
  bikeVisual->SetLocalPosition(p);
  // Starts from the saved upright rotation, not the current one; otherwise the tip would pile up
  // frame after frame.
  bikeVisual->SetLocalRotation(restRotation_ *
                               glm::angleAxis(glm::radians(side_ * tipped), glm::vec3(0, 0, 1)));
}

// Saves the local pose that StandUp restores, so it must run while the bike is still upright.
// Update ensures this by calling it only on the frame the flag rises.
void RiderCrashVisual::Fall() {
  ShowSpeed(*this, false);
  if (!bikeVisual) return;
  restPosition_ = bikeVisual->localPosition();
  restRotation_ = bikeVisual->localRotation();
  downFor_ = 0;
  slide_ = std::clamp(rideSpeed_ * slideSpeed, 0.0f, maxSlide);
  // Onto the side of the road it was riding on (never the game's random source: looks
  // must not change a ride).
  side_ = transform()->position().x > 0 ? -1.0f : 1.0f;
}

void RiderCrashVisual::StandUp() {
  ShowSpeed(*this, true);
  if (!bikeVisual) return;
  bikeVisual->SetLocalPosition(restPosition_);
  bikeVisual->SetLocalRotation(restRotation_);
}

void RiderCrashVisual::SpawnDoll() {
  if (!rider) return;
  lw::Engine& engine = lw::Engine::current();
  engine.BeginBuild();
  // The figure of this bike's rider, without the bike.
  lw::GameObject* whole = art::BuildBikeVisual(style);
  // Placed before the figure is detached, so that the figure comes away at the bike's position.
  whole->transform()->SetPosition(transform()->position());
  lw::Transform* figure = whole->transform()->FindDeep("Rider");
  // Detached first, since destroying the whole visual would take its children along.
  figure->SetParent(nullptr, true);
  lw::Destroy(whole);
  lw::GameObject* doll = figure->gameObject();  // keeps the name "Rider": the poses use it
  auto* copier = doll->AddComponent<RagDollDataCopier>();
  const char* bones[] = {"Torso",     "Head",      "LeftArm",  "LeftHand",   "RightArm",
                         "RightHand", "LeftThigh", "LeftShin", "RightThigh", "RightShin"};
  copier->bodyParts.push_back({rider->transform(), figure});
  for (const char* bone : bones) {
    lw::Transform* from = rider->transform()->FindDeep(bone);
    lw::Transform* to = figure->FindDeep(bone);
    // A bone absent from either figure is skipped, and the rest are still paired.
    if (from && to) copier->bodyParts.push_back({from, to});
  }
  doll->AddComponent<lw::Animator>()->SetBool("Dead", true);
  auto* tumble = doll->AddComponent<RagDollTumble>();
  tumble->velocity = {0, 4, std::min(maxThrow, rideSpeed_ * throwSpeed)};
  tumble->spin = 180;
  engine.EndBuild();
  rider->SetActive(false);
  doll_ = doll;
}

void RagDollTumble::Update() {
  const float dt = lw::Time::deltaTime();
  lw::Transform* t = transform();
  glm::vec3 p = t->position();
  // The upward speed counts too, so a doll launched from ground height takes off instead of being
  // treated as landed.
  const bool airborne = p.y > 0.05f || velocity.y > 0;
  if (airborne) {
    velocity.y -= gravity * dt;
    t->Rotate(glm::vec3(spin * dt, 0, 0), lw::Space::World);
  } else {
    velocity.y = 0;
    velocity *= std::max(0.0f, 1 - friction * dt);
  }
  p += velocity * dt;
  // Height 0.05 is the ground for the doll. Clamping to exactly that value makes the next frame
  // take the sliding branch, as the downward speed is no longer positive.
  p.y = std::max(p.y, 0.05f);
  t->SetPosition(p);
}

void CrashCamera::LateUpdate() {
  if (!view) return;
  const float dt = lw::Time::deltaTime();
  const bool vr = rightEye && rightEye->isActiveAndEnabled();
  const bool down = crash && crash->down() && !vr;
  if (down) {
    downFor_ += dt;
    // If a new crash comes while the view is still returning, say at weight 0.6, the weight stays
    // there until the restarted curve passes it, so the view does not jump back.
    weight_ = std::max(weight_, Smooth(downFor_ / std::max(swingTime, 1e-3f)));
  } else {
    downFor_ = 0;
    weight_ = std::max(0.0f, weight_ - dt / std::max(returnTime, 1e-3f));
  }
  // Back at rest, the local pose is reset exactly and the view simply rides with its holder.
  if (weight_ <= 0) {
    view->SetLocalPosition(glm::vec3(0));
    view->SetLocalRotation(glm::quat(1, 0, 0, 0));
    return;
  }
  lw::Transform* holder = view->parent();
  if (!holder) return;

  // The focus: between the fallen bike and the doll (or the bike alone).
  glm::vec3 bike = crash && crash->bikeVisual ? crash->bikeVisual->position()
                   : crash                    ? crash->transform()->position()
                                              : holder->position();
  bike.y += 0.5f;
  glm::vec3 focus = bike;
  float spread = 0;
  if (crash && crash->doll()) {
    const glm::vec3 doll = crash->doll()->transform()->position();
    focus = glm::mix(bike, doll, focusShare);
    spread = glm::distance(bike, doll);
  }

  // The ride's view, then swung round the focus toward the road's middle and drawn back.
  const glm::vec3 restAt = holder->position();
  const glm::quat restTurn = holder->rotation();
  glm::vec3 back = restAt - focus;
  back.y = 0;
  // A camera straight above the focus has no horizontal direction, and normalizing zero would give
  // NaN, so straight back along z is used.
  back = glm::length(back) > 1e-3f ? glm::normalize(back) : glm::vec3(0, 0, -1);
  // Measured to the bike, not the focus, so a doll flying off lengthens the distance only through
  // the spread term.
  const float reach = glm::length(glm::vec2(restAt.x - bike.x, restAt.z - bike.z));
  const float toMiddle = focus.x > 0 ? -1.0f : 1.0f;
  back = glm::angleAxis(glm::radians(toMiddle * orbit), glm::vec3(0, 1, 0)) * back;
  // With back.y at 0 the focus height cancels out: the camera ends at the ride view's height plus
  // rise.
  const glm::vec3 swungAt = focus + back * (reach + pullBack + spread * spreadBack) +
                            glm::vec3(0, restAt.y - focus.y + rise, 0);
  const glm::vec3 look = glm::normalize(focus - swungAt);
  const glm::quat facing = glm::quatLookAtLH(look, glm::vec3(0, 1, 0));
  const glm::quat pitch = pivot ? pivot->localRotation() : glm::quat(1, 0, 0, 0);
  const glm::quat swungTurn = facing * glm::inverse(pitch);  // the pivot's pitch comes on top

  // The rest pose is read afresh each frame, so the blend keeps up with a moving or leaning rig.
  view->SetPosition(glm::mix(restAt, swungAt, weight_));
  view->SetRotation(glm::slerp(restTurn, swungTurn, weight_));
}

void CrashFlash::OnEnable() {
  shownFor_ = 0;
  // Applied at once, so a tint shown again does not start with the faded alpha of its last use.
  Apply();
}

void CrashFlash::Update() {
  shownFor_ += lw::Time::deltaTime();
  Apply();
}

void CrashFlash::Apply() {
  const float past = std::max(0.0f, shownFor_ - flashTime);
  // Stays at the peak for flashTime, then decays toward hold. With peak 0.8 and hold 0.3, about
  // 0.48 is left after one fade period.
  alpha_ = hold + (peak - hold) * std::exp(-past / std::max(fade, 1e-3f));
  if (auto* graphic = GetComponent<lw::Graphic>()) graphic->color.w = alpha_;
  if (auto* tint = GetComponent<LensTint>()) tint->color.w = alpha_;
}
