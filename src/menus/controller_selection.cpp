// ControllerSelection: tilt or touch, then the loading screen.
#include "menus/controller_selection.h"

#include "framework/pref_keys.h"
#include "menus/garage_links.h"
#include "platform/store/store.h"

namespace {
constexpr int kLoadingMenu = 2;
}  // namespace

// Any other sender returns early, so this handler starts loading only after a choice has been
// stored.
void ControllerSelection::OnButtonClick(const KiteSender& sender, const KiteEventArgs* args) {
  if (sender.Equals("TiltMode")) {
    lw::PlayerPrefs::SetInt(PrefKeys::Controller, 0);
  } else if (sender.Equals("TouchMode")) {
    lw::PlayerPrefs::SetInt(PrefKeys::Controller, 1);
  } else {
    return;
  }
  LoadingScene();
}

void ControllerSelection::LoadingScene() {
  // The panel is shown before the tween event is raised, and the current menu number changes last.
  garage_links::ShowPanel(LoadingScreen.get(), "Loading");
  KiteEvents::Raise(KiteEvents::PlayMenuTween, "ControllerSelection");
  garage_links::SetCurrentMenu(kLoadingMenu);
}
