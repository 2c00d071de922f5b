// LoadingLocation: the chosen location on the loading screen.
#include "menus/loading_location.h"

#include "framework/pref_keys.h"
#include "platform/store/store.h"

void LoadingLocation::OnEnable() {
  const int count = static_cast<int>(locationNames.size());
  int chosen = lw::PlayerPrefs::GetInt(PrefKeys::CurrentLocation, 0);
  // With an empty list no index passes, so location 0's picture is requested, while the count test
  // below keeps the label from reading past the end.
  if (chosen < 0 || chosen >= count) chosen = 0;
  if (picture) picture->sprite = lw::Sprite{"Location_" + std::to_string(chosen)};
  if (nameLabel && count > 0) nameLabel->text = locationNames[static_cast<std::size_t>(chosen)];
}
