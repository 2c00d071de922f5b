#include "menus/menus.h"

#include "framework/kite_events.h"
#include "platform/core/class_state.h"
#include "platform/core/game_object.h"

namespace {

// Class-wide state: each new engine starts it as a fresh program would.
const lw::ClassState kClassState{LW_CLASS_FIELD(Menus::currentMenu),
                                 LW_CLASS_FIELD(Menus::previousMenu)};

}  // namespace

void Menus::ShowPanel(lw::GameObject* panel, const char* tweenName) {
  if (!panel) return;
  if (panel->activeSelf()) {
    KiteEvents::Raise(KiteEvents::PlayMenuTween, tweenName);
  } else {
    panel->SetActive(true);
  }
}

void Menus::HidePanel(lw::GameObject* panel) {
  if (panel) panel->SetActive(false);
}
