// The quit panel: quit (stopping the menu music), stay (back through the event hub) and
// two promoted-game links. Depends on framework (Kite, event hub) and platform (store,
// analytics, OS).
#pragma once

#include <string>

#include "framework/kite.h"

class ExitGame : public Kite {
 public:
  std::string Quit_Promo_link1;  // opened by "Quit_Promo_Game_01"
  std::string Quit_Promo_link2;  // opened by "Quit_Promo_Game_02"

  void OnButtonClick(const KiteSender& sender, const KiteEventArgs* args) override;
};
