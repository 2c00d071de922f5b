// TurnPhoneScreen: on a screen taller than it is wide (a phone held upright, a window
// dragged tall) a cover over every other canvas asks the player to turn the phone. The
// game is laid out for landscape only: the ride steers by tilting a phone held sideways,
// and the phone build locks the orientation to landscape, so a tall screen is a passing
// state; the cover takes every touch so nothing is pressed blind, and a ride under it
// pauses (it resumes from its pause panel). Gone as soon as the screen is wide again.
// Depends on platform (ui, window), art/ui_style.h and ride/game_play_manager.h.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace lw {
class GameObject;
}  // namespace lw

class TurnPhoneScreen : public lw::Behaviour {
 public:
  static constexpr const char* kCanvasName = "TurnPhoneCanvas";
  static constexpr const char* kCoverName = "TurnPhone";
  static constexpr const char* kTitle = "TURN YOUR PHONE";
  static constexpr const char* kMessage = "Leanway is played with the phone held sideways.";

  lw::Ref<lw::GameObject> cover;

  // Shows or hides every cover for the screen's size now (each frame does this too, and
  // pauses a ride under the cover).
  static void Refresh();
  // The canvas with its cover, hidden until the screen is tall.
  static void Build();

 protected:
  void Start() override { Show(); }
  void Update() override;

 private:
  bool Show();  // the cover for the screen's size now; true while tall
};
