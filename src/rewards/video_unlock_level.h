// videoUnlockLevel: a panel that offers the next location for a watched video. Its label
// names the location key that the unlock would set ("nextLevel", "Level_2" at first).
// Video questions go through the framework (Kite); nothing answers them yet, so the
// button reads "Not Available NOW". Depends on framework (Kite), platform (store, UI).
#pragma once

#include <string>

#include "framework/kite.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/ui_elements.h"

class videoUnlockLevel : public Kite {
 public:
  std::string nextLevel;
  lw::Ref<lw::Text> infoText;    // "#####" stands for nextLevel
  lw::Ref<lw::Text> buttonText;  // the watch button's label
  lw::Ref<lw::GameObject> LevelSelMenu;

  // "watchVideo": ask for a video; "backToLevelSelection": back to the location panel.
  void OnButtonClick(const KiteSender& sender, const KiteEventArgs* args) override;
  // Unlocks nextLevel (3), moves "nextLevel" on to the following location, goes back.
  void OnVideoWatched();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void BackToLevelSelection();
};
