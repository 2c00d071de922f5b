#include "menus/default_selection.h"

#include "platform/core/game_object.h"
#include "platform/ui/ui_events.h"

void DefaultSelection::OnEnable() {
  lw::EventSystem* events = lw::EventSystem::current();
  if (!events || !buttonName) return;
  lw::GameObject* button = lw::GameObject::Find(buttonName());
  if (!button) return;
  previous_ = events->firstSelected;
  chosen_ = button;
  events->firstSelected = button;
}

void DefaultSelection::OnDisable() {
  lw::EventSystem* events = lw::EventSystem::current();
  // A screen shown in the same step has already put its own default in.
  if (!events || !chosen_ || events->firstSelected.get() != chosen_.get()) return;
  events->firstSelected = previous_;
}
