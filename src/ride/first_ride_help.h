// The first-ride help overlays. StartingHelp is a help panel that shows itself for the
// first 10 seconds of rides until it has once been shown in full ("FirstHelp" = 3), then
// never again. Tutorial is the tap-to-start panel: it shows its first child (the
// instructions) and closes one frame after a touch, raising OnGameStart; after a restart
// (Kite::GameRestart) it closes at once.
// Depends on framework/kite.h, framework/pref_keys.h, platform/core, input, ui, store.
#pragma once

#include "framework/kite.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/ui/ui_elements.h"

class StartingHelp : public lw::Behaviour {
 protected:
  void Start() override;

 private:
  lw::Routine ShowOnce();
};

class Tutorial : public Kite {
 public:
  lw::Ref<lw::GameObject> HudMenu;  // set with the scene; not used by the logic
  lw::Ref<lw::Image> progressFill;  // the tap indicator

  // Clears GameRestart, raises OnGameStart and hides the panel.
  void StartGame();
  // Adds 1 to the stored "AlreadyShownCount".
  void Check();

 protected:
  void OnEnable() override;
  void Start() override;
  void Update() override;
};
