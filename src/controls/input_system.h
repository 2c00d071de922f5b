// InputSystem: turns the rider's tilt, on-screen controls, keys and gamepad axis into the
// bike's control fields (steerInput, motorInput, isThrottle, isBrake). Shows the on-screen
// control set of the steering mode, plays the horn and forwards the wheelie request. The
// modes come from the saved state; VR mode forces tilt steering with automatic throttle.
// Depends on BikeController, Wheelie, platform/ (input, store, audio).
#pragma once

#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace lw {
class GameObject;
}
class BikeController;
class Wheelie;

enum class SteerMode : int { Accelerometer = 0, Buttons = 1, SteeringWheel = 2 };
enum class ThrottleMode : int { Auto = 0, Manual = 1 };

class InputSystem : public lw::Behaviour {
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
  void UpdateSettings();
  void Throttle(bool state);  // throttle control held (true) or released
  void Brake(bool state);     // brake control held (true) or released
  // Eases steerInput toward value (negative = left); ignored with tilt steering.
  void Steer(float value);
  void SteerUp();  // steerInput = 0, in every mode
  void StartWheelie();
  void Horn(bool state);  // starts (true) or stops the horn; holding does not restart it
  // Reads the devices and writes the bike's control fields (every frame).
  void GetInput();

 protected:
  void Start() override;
  void Update() override;

 private:
  lw::Routine StartUp();
};
