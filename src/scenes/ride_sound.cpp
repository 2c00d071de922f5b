// The engine's and the close passes' stereo pan.
#include "scenes/ride_sound.h"

#include <algorithm>
#include <cmath>

#include "controls/vehicle_audio.h"
#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "ride/game_play_manager.h"

float EnginePan::PanAt(float x) const {
  // A zero, negative or NaN width would break the division, and a NaN x would pass through the
  // clamp, so both give a centred pan.
  if (!(halfWidth > 0) || std::isnan(x)) return 0;
  // With the default fields, x = 5 gives 0.4, and x = -25 is held at the edge and gives -0.8.
  return std::clamp(x / halfWidth, -1.0f, 1.0f) * std::clamp(depth, 0.0f, 1.0f);
}

void EnginePan::LateUpdate() {
  auto* audio = GetComponent<VehicleAudio>();
  if (!audio || !audio->engineSource) return;
  audio->engineSource->panStereo = PanAt(transform()->position().x);
}

void ClosePassPan::OnTriggerEnter(lw::Collider* other) {
  if (!other) return;
  // The collider may sit on a child of the rider, so the tag is checked on the body's object when
  // there is one.
  lw::Rigidbody* body = other->attachedRigidbody();
  Pass(body ? body->gameObject() : other->gameObject());
}

void ClosePassPan::Pass(lw::GameObject* rider) {
  if (!rider || !rider->CompareTag("Player")) return;
  GamePlayManager* run = GamePlayManager::Instance();
  if (!run || !run->audioSourceWind) return;
  // The vehicle is this zone's parent; the bike passes on the zone's side of it.
  const lw::Transform* vehicle = transform()->parent();
  const float towards = (vehicle ? vehicle->position().x : transform()->position().x) -
                        rider->transform()->position().x;
  // Only the side counts, not the distance: a vehicle at x = 3 passed from x = 1 gives +0.7, and
  // equal x counts as right.
  run->audioSourceWind->panStereo = towards >= 0 ? depth : -depth;
}
