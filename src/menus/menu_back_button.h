// Back navigation shared by every menu screen: the back key (Escape), the panels' back
// buttons and the hub's OnBackButtonPress all walk the screen graph one step back.
// Depends on menus.h, main_menu.h, the garage's VR choice panel (game_mode_selection.h),
// framework (Kite, event hub) and platform (input, UI scroll bars).
#pragma once

#include "framework/kite.h"
#include "platform/core/object.h"
#include "platform/ui/ui_elements.h"

class MenuBackButton : public Kite {
 public:
  lw::Ref<lw::Scrollbar> StoreScroll;
  lw::Ref<lw::Scrollbar> CarSelectionScroll;
  lw::Ref<lw::Scrollbar> GameModeScroll;
  lw::Ref<lw::Scrollbar> LevelTypeScroll;
  static inline lw::Ref<MenuBackButton> Instance;

  // Scrolls a list back to its start (value 0); a null scroll bar is skipped.
  void NormalizedValue(lw::Scrollbar* scrollbar);
  // One step back from the current screen (also the handler of OnBackButtonPress).
  void onBackButtonPress(const KiteSender& sender, const KiteEventArgs* args);
  void OnButtonClick(const KiteSender& sender, const KiteEventArgs* args) override;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
};
