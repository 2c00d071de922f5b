// InputSystem: modes from the saved state, the control sets they show, and the per-frame
// mapping of tilt, keys and the horizontal axis onto the bike's control fields.
#include "controls/input_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "controls/vehicle_audio.h"
#include "framework/pref_keys.h"
#include "framework/pref_values.h"
#include "platform/core/class_state.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/store/store.h"
#include "platform/ui/rect_transform.h"
#include "ride/bike_controller.h"
#include "ride/wheelie.h"

namespace {

// Class-wide state: each new engine starts it as a fresh program would.
// RiderControls::live too: the rider input is what publishes it.
const lw::ClassState kClassState{LW_CLASS_FIELD(InputSystem::instance),
                                 LW_CLASS_FIELD(RiderControls::live)};

// Tilt inside this band (in g, both ends included) counts as level.
constexpr float kTiltDeadZone = 0.05f;

const char* SteerModeName(SteerMode mode) {
  switch (mode) {
    case SteerMode::Accelerometer:
      return "tilt";
    case SteerMode::Buttons:
      return "buttons";
    case SteerMode::SteeringWheel:
      return "steering wheel";
  }
  // Reached only if mode holds a number outside the three enumerators.
  return "tilt";
}

}  // namespace

void InputSystem::Start() {
  // Published before the bike is known, so other objects can call in during the first frame; the
  // methods that need the bike check bikeRider for that reason.
  instance = this;
  live = this;
  StartCoroutine(StartUp(), "StartUp");
}

lw::Routine InputSystem::StartUp() {
  // The bike is created by the spawn point during this frame.
  co_await lw::EndOfFrame();
  bikeRider = lw::FindObjectOfType<BikeController>();
  wheelie = lw::FindObjectOfType<Wheelie>();
  // Must follow the bike lookup, since a manual throttle mode also clears the bike's isThrottle.
  UpdateSettings();

  auto* source = gameObject()->AddComponent<lw::AudioSource>();
  source->loop = false;
  source->spatialBlend = 0;
  source->playOnAwake = false;
  // The volume is read once here, when the horn's source is made.
  source->volume = PrefKeys::ReadFloat(PrefKeys::FXVolume);
  if (bikeRider) {
    if (auto* engine = bikeRider->GetComponent<VehicleAudio>()) source->clip = engine->horn;
  }
  hornSource = source;
  Steer(0);
}

void InputSystem::UpdateSettings() {
  if (lw::PlayerPrefs::GetInt(PrefKeys::VrMode, 0) == 1) {
    // The rider cannot touch the screen in the viewer.
    throttleMode = ThrottleMode::Auto;
    steerMode = SteerMode::Accelerometer;
  } else {
    const int steer = lw::PlayerPrefs::GetInt(PrefKeys::SteerMode, 0);
    // Only 0 to 2 name a steering mode, so the cast below depends on this check. When it fails,
    // steerMode keeps its earlier value.
    if (PrefKeys::StoredIndexInRange(PrefKeys::SteerMode, steer, 3, SteerModeName(steerMode))) {
      steerMode = static_cast<SteerMode>(steer);
    }
    const int throttle = lw::PlayerPrefs::GetInt(PrefKeys::ThrottleMode, 0);
    if (PrefKeys::StoredIndexInRange(PrefKeys::ThrottleMode, throttle, 2,
                                     throttleMode == ThrottleMode::Auto ? "automatic" : "manual")) {
      throttleMode = throttle == 0 ? ThrottleMode::Auto : ThrottleMode::Manual;
      // Automatic throttle may have left isThrottle true, and manual mode changes it only on a
      // press or release. Without this line the throttle would stay on with nothing held.
      if (throttleMode == ThrottleMode::Manual && bikeRider) bikeRider->isThrottle = false;
    }
  }

  ShowControls();
}

void InputSystem::HideControls() {
  if (controlsParent) controlsParent->SetActive(false);
}

void InputSystem::ShowControls() {
  // Hiding the parent is enough with the keyboard. The sets below it keep their old flags until
  // the next call without the keyboard sets them again.
  if (useKeyboard) {
    SetActive(controlsParent, false);
    return;
  }
  SetActive(controlsParent, true);
  const bool tilt = steerMode == SteerMode::Accelerometer;
  SetActive(steerButtons, steerMode == SteerMode::Buttons);
  SetActive(steeringWheel, steerMode == SteerMode::SteeringWheel);
  SetActive(throttleRight, !tilt);
  SetActive(throttleSide, tilt);
}

void InputSystem::Throttle(bool state) {
  if (bikeRider) bikeRider->isThrottle = state;
}

void InputSystem::Brake(bool state) {
  if (bikeRider) bikeRider->isBrake = state;
  // Kept beside the bike's own flag because GetInput derives the automatic throttle from it:
  // braking turns the throttle off, and letting go turns it on again.
  isBraking = state;
}

// Covers a fraction of the remaining distance per call. With steerSpeed 5 and a 0.02 s frame, t is
// 0.2, so steering from 0 toward 1 goes 0.2, 0.36, 0.488. Tilt is turned away because GetInput
// writes steerInput itself in that mode.
void InputSystem::Steer(float value) {
  if (!bikeRider) return;
  if (steerMode != SteerMode::Buttons && steerMode != SteerMode::SteeringWheel) return;
  const float t = std::clamp(lw::Time::deltaTime() * bikeRider->steerSpeed * 2, 0.0f, 1.0f);
  const float s = bikeRider->steerInput;
  // A full step assigns value directly, so it lands exactly on the target without rounding.
  bikeRider->steerInput = t >= 1.0f ? value : s + (value - s) * t;
}

void InputSystem::SteerUp() {
  if (bikeRider) bikeRider->steerInput = 0;
}

void InputSystem::StartWheelie() {
  if (!wheelie || !wheelie->canWheelie) return;
  // Each request flips the state, so a second one ends what the first began. CheckWheelie is
  // called after the flip, when the new state is in place.
  wheelie->state = !wheelie->state;
  wheelie->CheckWheelie();
}

void InputSystem::Horn(bool state) {
  if (!hornSource) return;
  // The key branch calls this every frame while Space is held. The clip does not loop, so it
  // starts again only after it has run out.
  if (state && !hornSource->isPlaying()) {
    hornSource->Play();
  } else if (!state && hornSource->isPlaying()) {
    hornSource->Stop();
  }
}

void InputSystem::Update() {
  if (bikeRider) GetInput();
}

void InputSystem::GetInput() {
  using lw::Input;
  using lw::KeyCode;
  BikeController& bike = *bikeRider;
  const float dt = lw::Time::deltaTime();
  // Constant: whether the rider gives throttle is carried by isThrottle alone.
  bike.motorInput = 1.0f;

  if (useKeyboard) {
    bike.steerInput = Input::GetAxis("Horizontal") * dt * bike.steerSpeed * 2;

    // W and S, or the up and down arrows.
    const bool throttleHeld = Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::UpArrow);
    // Counts as a release only when neither key is still down, so letting go of W while the up
    // arrow is held keeps the throttle on.
    const bool throttleUp =
        !throttleHeld && (Input::GetKeyUp(KeyCode::W) || Input::GetKeyUp(KeyCode::UpArrow));
    const bool brakeHeld = Input::GetKey(KeyCode::S) || Input::GetKey(KeyCode::DownArrow);
    const bool brakeUp =
        !brakeHeld && (Input::GetKeyUp(KeyCode::S) || Input::GetKeyUp(KeyCode::DownArrow));

    if (throttleMode == ThrottleMode::Manual) {
      if (throttleHeld) bike.isThrottle = true;
      if (throttleUp) bike.isThrottle = false;
    } else {
      // Runs before the brake keys are read, so a brake key cuts the automatic throttle from the
      // next frame on.
      bike.isThrottle = !isBraking;
    }
    if (brakeHeld) {
      bike.isBrake = true;
      isBraking = true;
    }
    if (brakeUp) {
      bike.isBrake = false;
      isBraking = false;
    }
    if (Input::GetKeyDown(KeyCode::LeftShift)) StartWheelie();
    if (Input::GetKey(KeyCode::Space)) Horn(true);
    if (Input::GetKeyUp(KeyCode::Space)) Horn(false);
    // The on-screen part must not run as well, or tilt steering would overwrite the keyboard's
    // steerInput.
    return;
  }

  // Buttons and wheel are absent here because their own components call Steer each frame while
  // held.
  if (steerMode == SteerMode::Accelerometer) {
    const float x = Input::acceleration().x;
    // A tilt of exactly 0.05 still gives 0, while 0.06 steers by its full value; the band is not
    // subtracted.
    bike.steerInput =
        (x > kTiltDeadZone || x < -kTiltDeadZone) ? x * dt * bike.steerSpeed * 2 : 0.0f;
  }
  if (throttleMode == ThrottleMode::Auto) bike.isThrottle = !isBraking;
}

void SteerHoldButton::OnPointerDown(const lw::PointerEventData&) { held_ = true; }

void SteerHoldButton::OnPointerUp(const lw::PointerEventData&) {
  held_ = false;
  if (InputSystem::instance) InputSystem::instance->SteerUp();
}

void SteerHoldButton::Update() {
  if (held_ && InputSystem::instance) InputSystem::instance->Steer(value);
}

void SteerHoldButton::OnDisable() {
  // Hidden while held: no release will come, so let go here or the steering stays turned.
  if (held_ && InputSystem::instance) InputSystem::instance->SteerUp();
  held_ = false;
}

// The sign flips because angle_ is positive counter-clockwise while right steering is positive:
// -45 of 90 degrees gives 0.5. A maxAngle of 0 gives 0 instead of dividing by it.
float SteeringWheelControl::SteerValue() const {
  return maxAngle > 0 ? std::clamp(-angle_ / maxAngle, -1.0f, 1.0f) : 0.0f;
}

float SteeringWheelControl::PointerAngle(glm::vec2 screenPoint) const {
  glm::vec2 centre{transform()->position()};
  // On a canvas the centre comes from the screen rectangle, in the same space as the pointer; the
  // transform's position serves only without one.
  if (const auto* rect = GetComponent<lw::RectTransform>(); rect && rect->canvas()) {
    centre = rect->screenRect().center();
  }
  const glm::vec2 d = screenPoint - centre;
  return std::atan2(d.y, d.x) * 180.0f / std::numbers::pi_v<float>;
}

void SteeringWheelControl::OnPointerDown(const lw::PointerEventData& eventData) {
  held_ = true;
  grabAngle_ = PointerAngle(eventData.position);
  // The wheel can be caught while it springs back; starting from its present turn keeps it from
  // jumping under the pointer.
  grabTurn_ = angle_;
}

void SteeringWheelControl::OnDrag(const lw::PointerEventData& eventData) {
  if (!held_) return;
  // The shortest way round from the grab, so crossing the left side does not flip it.
  float turn = PointerAngle(eventData.position) - grabAngle_;
  // A grab at 170 degrees dragged to -170 gives -340, which becomes a turn of 20.
  turn = std::remainder(turn, 360.0f);
  angle_ = std::clamp(grabTurn_ + turn, -maxAngle, maxAngle);
  Apply();
}

void SteeringWheelControl::OnPointerUp(const lw::PointerEventData&) {
  held_ = false;
  if (InputSystem::instance) InputSystem::instance->SteerUp();
}

void SteeringWheelControl::Update() {
  if (held_) {
    // Steers every frame, even when the pointer rests, because OnDrag only changes the angle and
    // Steer needs repeated calls to reach it.
    if (InputSystem::instance) InputSystem::instance->Steer(SteerValue());
    return;
  }
  if (angle_ == 0) return;
  const float step = returnSpeed * lw::Time::deltaTime();
  // At 540 degrees per second a 0.02 s frame takes off 10.8 degrees. A smaller remainder, say 8,
  // goes straight to 0, so the wheel never swings past straight.
  angle_ = std::abs(angle_) <= step ? 0.0f : angle_ - std::copysign(step, angle_);
  Apply();
}

void SteeringWheelControl::OnDisable() {
  if (held_ && InputSystem::instance) InputSystem::instance->SteerUp();
  held_ = false;
  // A disabled wheel gets no Update to spring it back, so it is straightened at once and reappears
  // at rest.
  angle_ = 0;
  Apply();
}

void SteeringWheelControl::Apply() { transform()->SetLocalEulerAngles({0, 0, angle_}); }
