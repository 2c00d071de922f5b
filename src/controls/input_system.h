// InputSystem: turns the rider's tilt, on-screen controls, keys and gamepad axis into the
// bike's control fields (steerInput, motorInput, isThrottle, isBrake). Shows the on-screen
// control set of the steering mode, plays the horn and forwards the wheelie request. The
// modes come from the saved state; VR mode forces tilt steering with automatic throttle.
// Also the two on-screen steering controls the control sets are made of: a held steering
// button and a steering wheel turned by the pointer; both steer through InputSystem.
// Depends on BikeController, Wheelie, RiderControls (its base), platform/ (input, store,
// audio, ui).
#pragma once

#include <glm/glm.hpp>

#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/ui/ui_events.h"
#include "ride/rider_controls.h"

namespace lw {
class GameObject;
}
class BikeController;
class Wheelie;

enum class SteerMode : int { Accelerometer = 0, Buttons = 1, SteeringWheel = 2 };
enum class ThrottleMode : int { Auto = 0, Manual = 1 };

class InputSystem : public RiderControls {
 public:
  static inline lw::Ref<InputSystem> instance;  // the live instance, published at Start

  ThrottleMode throttleMode = ThrottleMode::Auto;
  SteerMode steerMode = SteerMode::Accelerometer;
  lw::Ref<BikeController> bikeRider;
  lw::Ref<Wheelie> wheelie;
  bool useKeyboard = false;  // keys and the horizontal axis drive; on-screen controls hidden
  lw::Ref<lw::GameObject> throttleRight;  // throttle and brake at the right edge
  lw::Ref<lw::GameObject> throttleSide;   // throttle and brake used with tilt steering
  lw::Ref<lw::GameObject> steerButtons;
  lw::Ref<lw::GameObject> steeringWheel;
  lw::Ref<lw::GameObject> controlsParent;  // parent of all on-screen ride controls
  bool isBraking = false;
  lw::Ref<lw::AudioSource> hornSource;

  // Reloads the modes from the saved state and shows the matching control set.
  void UpdateSettings() override;
  // Shows the on-screen controls of the current modes (none with the keyboard); crash
  // handling brings them back with this after the rider was down.
  void ShowControls();
  void Throttle(bool state);  // throttle control held (true) or released
  void Brake(bool state);     // brake control held (true) or released
  // Eases steerInput toward value (negative = left); ignored with tilt steering.
  void Steer(float value);
  void SteerUp();  // steerInput = 0, in every mode
  void StartWheelie();
  void Horn(bool state);  // starts (true) or stops the horn; holding does not restart it
  // Reads the devices and writes the bike's control fields (every frame).
  void GetInput();

  void HideControls() override;  // controlsParent off
  bool SteersByTilt() const override { return steerMode == SteerMode::Accelerometer; }

 protected:
  void Start() override;
  void Update() override;

 private:
  lw::Routine StartUp();
};

// A steering button: while the pointer holds it, Steer(value) every frame (Steer eases,
// so it must be called for as long as the button is held); SteerUp on release.
class SteerHoldButton : public lw::Behaviour,
                        public lw::IPointerDownHandler,
                        public lw::IPointerUpHandler {
 public:
  float value = 1;  // -1 steers left, 1 right

  bool held() const { return held_; }
  void OnPointerDown(const lw::PointerEventData& eventData) override;
  void OnPointerUp(const lw::PointerEventData& eventData) override;

 protected:
  void Update() override;
  void OnDisable() override;  // hidden while held: lets go (SteerUp), no release will come

 private:
  bool held_ = false;
};

// The on-screen steering wheel: the pointer turns it about its centre, up to maxAngle
// either way; while held it steers by the turn (clockwise = right), and on release it
// lets go (SteerUp) and springs back to straight.
class SteeringWheelControl : public lw::Behaviour,
                             public lw::IPointerDownHandler,
                             public lw::IDragHandler,
                             public lw::IPointerUpHandler {
 public:
  float maxAngle = 90;      // degrees of turn for full steering
  float returnSpeed = 540;  // degrees per second back to straight when released

  float angle() const { return angle_; }  // degrees, counter-clockwise positive
  float SteerValue() const;               // -1 .. 1, right positive
  bool held() const { return held_; }
  void OnPointerDown(const lw::PointerEventData& eventData) override;
  void OnDrag(const lw::PointerEventData& eventData) override;
  void OnPointerUp(const lw::PointerEventData& eventData) override;

 protected:
  void Update() override;
  void OnDisable() override;  // lets go (SteerUp) if held and springs back to straight

 private:
  float PointerAngle(glm::vec2 screenPoint) const;  // degrees about the wheel's centre
  void Apply();                                     // writes the turn into the transform
  bool held_ = false;
  float angle_ = 0;
  float grabAngle_ = 0;  // pointer angle at the press
  float grabTurn_ = 0;   // wheel turn at the press
};
