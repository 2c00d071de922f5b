/*
 * Switches single panels on and off; currentMenu and previousMenu are not touched here, so the
 * caller must update them itself.
 */
#include "menus/menus.h"

#include "framework/kite_events.h"
#include "platform/core/game_object.h"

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
