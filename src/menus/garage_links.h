// The garage-side screens' links to the rest of the menu: the shared record of screens,
// the back navigation's scroll bars, the wallet and the main menu's panels, plus the one
// way every screen shows a panel. The screens (garage, locations, modes, VR choice) go
// through these few calls, so they read like their own logic and work in scenes that
// lack some of those parts (each link is skipped when its target does not exist).
// Depends on platform/core, framework/kite_events.h and the menu classes it links to.
#pragma once

#include <string>

namespace lw {
class GameObject;
}

namespace garage_links {

// Shows `panel`: when it is already active, raises PlayMenuTween with `tweenName`
// (the tween engine plays the panel's menu tween); otherwise activates it. Null: nothing.
void ShowPanel(lw::GameObject* panel, const std::string& tweenName);

// Menus::currentMenu / previousMenu (MenuStates values).
void SetMenus(int current, int previous);
void SetCurrentMenu(int current);
int CurrentMenu();
int PreviousMenu();

// True while the back navigation (MenuBackButton::Instance) exists.
bool HasBackNavigation();
// Scrolls one of the back navigation's lists back to its start, when it exists.
enum class Scroll { CarSelection, GameMode, LevelType };
void ResetScroll(Scroll list);

// The stored wallet balance ("TotalCurrency", 0 when absent).
int WalletBalance();
// Takes `price` from the wallet as a counted change (the label counts down to the new
// balance, "CoinIncrement" plays). Without a live wallet the balance is still written
// and the sound still requested, so a purchase is never free.
void CountedSubtract(int price);

// The main menu's panels (MainMenu::Static): deactivates the one named, when set.
enum class MainPanel { CarSelection, GameModeSelection, LocationSelection };
void HideMainMenuPanel(MainPanel panel);
// MainMenu::isLevelLoading (the back key is ignored while a ride loads).
void SetLevelLoading(bool loading);

}  // namespace garage_links
