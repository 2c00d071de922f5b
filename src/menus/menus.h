// The shared record of which menu screen is shown (Menus, MenuStates), the tween names
// of the menu panels, and the one rule every screen change follows: an active panel
// plays its menu tween, an inactive one is activated. Depends on framework/kite_events.h
// and platform/core.
#pragma once

namespace lw {
class GameObject;
}

// The menu screens, stored as integers (7 and 9 have no screen in this menu; 8 and 10
// are unused).
enum class MenuStates : int {
  MainMenu = 0,
  CarSelectionsPanel = 1,
  loading = 2,
  QuitPanel = 3,
  LocationSelectionPanel = 4,
  GameModeSelectionPanel = 5,
  CoinStorePanel = 6,
  CreditMenu = 7,
  FreeCoinsScene = 9,
  PrivacyPanel = 11,
  SettingPanel = 12,
  GameMode = 13,
  GameModeStatus = 14,
};

class Menus {
 public:
  static inline MenuStates currentMenu = MenuStates::MainMenu;   // the screen now shown
  static inline MenuStates previousMenu = MenuStates::MainMenu;  // where it was opened from

  // Shows a panel: raises PlayMenuTween with `tweenName` when the panel is already
  // active, otherwise activates it. A null panel is skipped.
  static void ShowPanel(lw::GameObject* panel, const char* tweenName);
  // Deactivates the panel being left, when it is set.
  static void HidePanel(lw::GameObject* panel);
};

// Tween names of PlayMenuTween, one per panel.
namespace PanelTween {
inline constexpr const char* MainMenu = "MainMenu";
inline constexpr const char* CarGaragePanel = "CarGaragePanel";
inline constexpr const char* ModeSelectionPanel = "ModeSelectionPanel";
inline constexpr const char* LocationSelectionPanel = "LocationSelectionPanel";
inline constexpr const char* CoinStore = "CoinStore";
inline constexpr const char* SettingPanel = "SettingPanel";
inline constexpr const char* QuitPanelNormal = "QuitPanelNormal";
inline constexpr const char* PrivacyPanel = "PrivacyPanel";
inline constexpr const char* GameModePanel = "GameModePanel";
inline constexpr const char* GamePadDialogue = "GamePadDialogue";
// The VR choice panel's "next" asks for the gamepad dialogue under this name.
inline constexpr const char* GamePadStatusPanel = "GamePadStatusPanel";
}  // namespace PanelTween
