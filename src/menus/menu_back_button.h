// Back navigation shared by every menu screen: the back key (Escape), the panels' back
// buttons and the hub's OnBackButtonPress all walk the screen graph one step back. The
// back key first closes the topmost open overlay (a popup or notice over a screen), if
// the scene listed any; only with none open does it walk back.
// Depends on menus.h, main_menu.h, the garage's VR choice panel (game_mode_selection.h),
// framework (Kite, event hub) and platform (input, UI scroll bars).
#pragma once

#include <functional>
#include <vector>

#include "framework/kite.h"
#include "platform/core/object.h"
#include "platform/ui/ui_elements.h"

// Something drawn over the screens that the back key closes before it walks back.
struct BackKeyOverlay {
  std::function<bool()> isOpen;
  std::function<void()> close;  // empty: the back key waits while it is open
};

class MenuBackButton : public Kite {
 public:
  lw::Ref<lw::Scrollbar> StoreScroll;
  lw::Ref<lw::Scrollbar> CarSelectionScroll;
  lw::Ref<lw::Scrollbar> GameModeScroll;
  lw::Ref<lw::Scrollbar> LevelTypeScroll;
  static inline lw::Ref<MenuBackButton> Instance;
  std::vector<BackKeyOverlay> overlays;  // topmost first; set with the scene

  // Scrolls a list back to its start (value 0); a null scroll bar is skipped.
  void NormalizedValue(lw::Scrollbar* scrollbar);
  // One step back from the current screen (also the handler of OnBackButtonPress).
  void onBackButtonPress(const KiteSender& sender, const KiteEventArgs* args);
  void OnButtonClick(const KiteSender& sender, const KiteEventArgs* args) override;
  // Closes the topmost open overlay; false when none is open.
  bool CloseTopOverlay();

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
};
