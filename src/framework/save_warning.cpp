/*
 * Polls the current store's health on each update and switches the banner only when its state
 * differs; with no store it counts as saving and the banner stays hidden.
 */
#include "framework/save_warning.h"

#include "platform/core/game_object.h"
#include "platform/store/store.h"
#include "platform/ui/ui_elements.h"

void SaveWarning::Start() { Update(); }

void SaveWarning::Update() {
  const lw::Store* store = lw::PlayerPrefs::current();
  const lw::StoreHealth health = store ? store->health() : lw::StoreHealth::Saving;
  const bool show = health != lw::StoreHealth::Saving;
  if (message) message->text = health == lw::StoreHealth::NotSaved ? kNotSaved : kRetrying;
  if (banner && banner->activeSelf() != show) banner->SetActive(show);
}
