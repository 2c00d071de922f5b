// SaveWarning: a banner at the top of every scene while what the player does is not being
// saved (the disk is full or the save file cannot be written, or the saved game could not
// be read at all), so a player never loses progress without being told. Hidden while
// saving works. Depends on platform (store, ui).
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace lw {
class GameObject;
class Text;
}  // namespace lw

class SaveWarning : public lw::Behaviour {
 public:
  lw::Ref<lw::GameObject> banner;  // shown while saving does not work
  lw::Ref<lw::Text> message;

  static constexpr const char* kRetrying =
      "YOUR PROGRESS CANNOT BE SAVED RIGHT NOW (THE DISK MAY BE FULL). PLAY GOES ON AND "
      "SAVING IS RETRIED.";
  static constexpr const char* kNotSaved =
      "YOUR SAVED GAME COULD NOT BE READ. IT IS KEPT AS IT IS, BUT THIS SESSION WILL NOT BE "
      "SAVED.";

 protected:
  void Start() override;
  void Update() override;
};
