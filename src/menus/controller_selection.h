// ControllerSelection: a small controller screen: "TiltMode" and "TouchMode" store the
// choice under "Controller" (0 tilt, 1 touch) and bring up the loading screen.
// Depends on framework/kite.h, menus/garage_links.h, framework/pref_keys.h, platform/store.
#pragma once

#include "framework/kite.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

class ControllerSelection : public Kite {
 public:
  lw::Ref<lw::GameObject> LoadingScreen;

  void OnButtonClick(const KiteSender& sender, const KiteEventArgs* args) override;
  // Shows the loading screen and marks the menu as loading.
  void LoadingScene();
};
