// Links of the garage-side screens to the shared menu record, back navigation, wallet and
// main menu.
#include "menus/garage_links.h"

#include "framework/pref_keys.h"
#include "menus/main_menu.h"
#include "menus/menu_back_button.h"
#include "menus/menus.h"
#include "menus/total_currency.h"
#include "platform/core/game_object.h"
#include "platform/store/store.h"

namespace garage_links {

void ShowPanel(lw::GameObject* panel, const std::string& tweenName) {
  Menus::ShowPanel(panel, tweenName.c_str());
}

void SetMenus(int current, int previous) {
  // The cast has no range check, so callers must pass numbers that match MenuStates;
  // LevelSelection keeps its own integer constants for this.
  Menus::currentMenu = static_cast<MenuStates>(current);
  Menus::previousMenu = static_cast<MenuStates>(previous);
}
// Leaves previousMenu as it was, unlike SetMenus, which replaces both.
void SetCurrentMenu(int current) { Menus::currentMenu = static_cast<MenuStates>(current); }
int CurrentMenu() { return static_cast<int>(Menus::currentMenu); }
int PreviousMenu() { return static_cast<int>(Menus::previousMenu); }

bool HasBackNavigation() { return static_cast<bool>(MenuBackButton::Instance); }

void ResetScroll(Scroll list) {
  MenuBackButton* back = MenuBackButton::Instance.get();
  if (!back) return;
  // Each value picks one list held by the back navigation. There is no default, so a new Scroll
  // value does nothing until it gets its own case here.
  switch (list) {
    case Scroll::CarSelection:
      back->NormalizedValue(back->CarSelectionScroll.get());
      break;
    case Scroll::GameMode:
      back->NormalizedValue(back->GameModeScroll.get());
      break;
    case Scroll::LevelType:
      back->NormalizedValue(back->LevelTypeScroll.get());
      break;
  }
}

// Reads the store rather than a wallet object, so a price can be checked in a scene that has no
// wallet.
int WalletBalance() { return lw::PlayerPrefs::GetInt(PrefKeys::TotalCurrency, 0); }

void CountedSubtract(int price) { TotalCurrency::CountedSubtract(price); }

void HideMainMenuPanel(MainPanel panel) {
  // MainMenu publishes Static in its Start, so a call made before that finds no menu and hides
  // nothing.
  MainMenu* menu = MainMenu::Static.get();
  if (!menu) return;
  switch (panel) {
    case MainPanel::CarSelection:
      Menus::HidePanel(menu->CarSelectionPanel.get());
      break;
    case MainPanel::GameModeSelection:
      Menus::HidePanel(menu->GameModeSelectionPanel.get());
      break;
    case MainPanel::LocationSelection:
      Menus::HidePanel(menu->LocationSelectionPanel.get());
      break;
  }
}

void SetLevelLoading(bool loading) { MainMenu::isLevelLoading = loading; }

}  // namespace garage_links
