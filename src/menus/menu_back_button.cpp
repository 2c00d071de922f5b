/*
 * Moves the menu one screen back from wherever Menus::currentMenu says it is. Escape, polled in
 * Update, may be used up by an overlay; otherwise it joins the listed buttons and the hub event in
 * onBackButtonPress, which writes the new currentMenu and swaps panels through Menus. Nothing here
 * checks which panels are really active, so code that opens a screen must keep currentMenu in
 * step. The coin store and privacy panel return by Menus::previousMenu, which is read here but not
 * written.
 */
#include "menus/menu_back_button.h"

#include <array>
#include <string_view>

#include "menus/main_menu.h"
#include "menus/menu_services.h"
#include "menus/menus.h"
#include "platform/core/class_state.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/ui_elements.h"

namespace {

// Class-wide state: each new engine starts it as a fresh program would.
const lw::ClassState kClassState{LW_CLASS_FIELD(MenuBackButton::Instance)};

// Sender names that count as a back click. OnButtonClick ignores a name not listed here, so a new
// back button needs an entry.
constexpr std::array<std::string_view, 8> kBackButtons = {
    "Btn_Back_CoinStore",    "Btn_Back_ModeSelection",
    "Btn_Back_CarGarage",    "Btn_Back_LocationSelection",
    "Btn_Back_SettingPanel", "Btn_Back_GameMode",
    "P.Policy_Panel",        "GDPR_Yes"};

// Unlike Menus::ShowPanel, this raises no tween when the object is already active.
void Activate(lw::GameObject* go, bool active) {
  if (go) go->SetActive(active);
}

}  // namespace

void MenuBackButton::Start() {
  Instance = this;
  // The static outlives this object, so without the reset a menu started again would begin at the
  // screen last left.
  Menus::currentMenu = MenuStates::MainMenu;
}

void MenuBackButton::OnEnable() {
  Kite::OnEnable();
  // OnDisable must pass the same event, object and method to undo this.
  KiteEvents::Subscribe(KiteEvents::OnBackButtonPress, this, &MenuBackButton::onBackButtonPress);
}

void MenuBackButton::OnDisable() {
  Kite::OnDisable();
  KiteEvents::Unsubscribe(KiteEvents::OnBackButtonPress, this, &MenuBackButton::onBackButtonPress);
}

void MenuBackButton::Update() {
  // Escape is also the phone's back key and a gamepad's B / Back button.
  if (lw::Input::GetKeyUp(lw::KeyCode::Escape) && !MainMenu::isLevelLoading) {
    // The handler reads neither argument, so an empty sender and null args will do.
    if (!CloseTopOverlay()) onBackButtonPress({}, nullptr);
    PlayerSingleShotSound("Click");
  }
}

bool MenuBackButton::CloseTopOverlay() {
  for (const BackKeyOverlay& overlay : overlays) {
    // Calling an empty std::function throws, so an entry without isOpen counts as closed.
    if (!overlay.isOpen || !overlay.isOpen()) continue;
    if (overlay.close) overlay.close();
    // Returned even when close is empty, which stops Update from walking back underneath the
    // overlay. One press closes one overlay at most.
    return true;
  }
  return false;
}

void MenuBackButton::OnButtonClick(const KiteSender& sender, const KiteEventArgs*) {
  for (std::string_view name : kBackButtons) {
    if (sender.Equals(name)) {
      onBackButtonPress({}, nullptr);
      PlayerSingleShotSound("Click");
      return;
    }
  }
}

// Each case names its own target, so the walk keeps no history. From GameModeStatus, five presses
// pass GameMode, LocationSelectionPanel, GameModeSelectionPanel and CarSelectionsPanel to reach
// MainMenu; a sixth opens the quit panel and a seventh closes it.
void MenuBackButton::onBackButtonPress(const KiteSender&, const KiteEventArgs*) {
  MainMenu* menu = MainMenu::Static.get();
  if (!menu) return;
  using S = MenuStates;
  switch (Menus::currentMenu) {
    case S::MainMenu:
      // As in the other cases, the state is written before the panels change, so code that runs
      // during the switch reads the new screen.
      Menus::currentMenu = S::QuitPanel;
      Menus::ShowPanel(menu->QuitPanel_Normal.get(), PanelTween::QuitPanelNormal);
      Menus::HidePanel(menu->MainMenu_Panel.get());
      break;
    case S::CarSelectionsPanel:
      Menus::currentMenu = S::MainMenu;
      NormalizedValue(CarSelectionScroll.get());
      Menus::ShowPanel(menu->MainMenu_Panel.get(), PanelTween::MainMenu);
      Menus::HidePanel(menu->CarSelectionPanel.get());
      break;
    case S::QuitPanel:
      Menus::currentMenu = S::MainMenu;
      Menus::ShowPanel(menu->MainMenu_Panel.get(), PanelTween::MainMenu);
      Menus::HidePanel(menu->QuitPanel_Normal.get());
      break;
    case S::LocationSelectionPanel:
      Menus::currentMenu = S::GameModeSelectionPanel;
      NormalizedValue(LevelTypeScroll.get());
      Menus::ShowPanel(menu->GameModeSelectionPanel.get(), PanelTween::ModeSelectionPanel);
      Menus::HidePanel(menu->LocationSelectionPanel.get());
      break;
    case S::GameModeSelectionPanel:
      Menus::currentMenu = S::CarSelectionsPanel;
      NormalizedValue(GameModeScroll.get());
      Menus::ShowPanel(menu->CarSelectionPanel.get(), PanelTween::CarGaragePanel);
      Menus::HidePanel(menu->GameModeSelectionPanel.get());
      break;
    case S::CoinStorePanel: {
      const S back = Menus::previousMenu;
      lw::GameObject* target = nullptr;
      const char* tween = nullptr;
      switch (back) {
        case S::MainMenu:
          target = menu->MainMenu_Panel.get();
          tween = PanelTween::MainMenu;
          break;
        case S::CarSelectionsPanel:
          target = menu->CarSelectionPanel.get();
          tween = PanelTween::CarGaragePanel;
          break;
        case S::LocationSelectionPanel:
          target = menu->LocationSelectionPanel.get();
          tween = PanelTween::LocationSelectionPanel;
          break;
        case S::GameModeSelectionPanel:
          target = menu->GameModeSelectionPanel.get();
          tween = PanelTween::ModeSelectionPanel;
          break;
        case S::GameMode:
          target = MenuServices::VrChoicePanel();
          tween = PanelTween::GameModePanel;
          break;
        case S::GameModeStatus:
          target = MenuServices::GamePadDialogue();
          tween = PanelTween::GamePadDialogue;
          break;
        default:
          // Leaves before currentMenu is written: with any other previousMenu the store stays open
          // and the state is unchanged.
          return;
      }
      Menus::currentMenu = back;
      if (back != S::GameMode && back != S::GameModeStatus) NormalizedValue(StoreScroll.get());
      Menus::ShowPanel(target, tween);
      Menus::HidePanel(menu->CoinStorePanel.get());
      break;
    }
    case S::PrivacyPanel:
      // Only SettingPanel is told apart; every other previousMenu leads to MainMenu. No panel is
      // activated here, so the screen returned to must still be active.
      Menus::currentMenu = Menus::previousMenu == S::SettingPanel ? S::SettingPanel : S::MainMenu;
      Menus::HidePanel(menu->PrivacyPanel.get());
      break;
    case S::SettingPanel:
      Menus::currentMenu = S::MainMenu;
      Menus::ShowPanel(menu->MainMenu_Panel.get(), PanelTween::MainMenu);
      Menus::HidePanel(menu->SettingPanel.get());
      break;
    case S::GameMode:
      Menus::currentMenu = S::LocationSelectionPanel;
      Activate(menu->LocationSelectionPanel.get(), true);
      Menus::HidePanel(MenuServices::VrChoicePanel());
      break;
    case S::GameModeStatus:
      Menus::currentMenu = S::GameMode;
      Menus::HidePanel(MenuServices::GamePadDialogue());
      Activate(MenuServices::VrChoicePanel(), true);
      break;
    default:  // loading, and screens this menu never enters
      break;
  }
}

void MenuBackButton::NormalizedValue(lw::Scrollbar* scrollbar) {
  if (scrollbar) scrollbar->SetValue(0);
}
