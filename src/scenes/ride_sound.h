// Where the ride's sounds come from on a stereo output: the engine is heard from the bike's
// place across the road (left of the road, louder on the left), and the whoosh of a close
// pass from the side the passed vehicle was on. Scene glue over the engine sound
// (VehicleAudio) and the run manager's wind source. Depends on platform/core, audio;
// controls/vehicle_audio.h, ride/game_play_manager.h.
#pragma once

#include "platform/core/component.h"

// On the bike: pans the engine source by the bike's x.
class EnginePan : public lw::Behaviour {
 public:
  float halfWidth = 10;  // x at which the pan reaches depth (the road's edge)
  float depth = 0.8f;    // the pan at the road's edge: never all in one ear

  // The pan of a bike at `x`.
  float PanAt(float x) const;

 protected:
  void LateUpdate() override;
};

// On a close-pass zone at a vehicle's flank: the player entering it pans the run's whoosh
// toward the vehicle, which is on the far side of the zone from the bike.
class ClosePassPan : public lw::Behaviour {
 public:
  float depth = 0.7f;

  void Pass(lw::GameObject* rider);  // what entering does: a rider not tagged "Player" is ignored

 protected:
  void OnTriggerEnter(lw::Collider* other) override;
};
