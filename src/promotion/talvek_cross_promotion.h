// TalvekCrossPromotion: the main menu's rotating banner (and optional popup) for the
// maker's other games, skipping games already installed. The rotation position lives for
// the whole program, so coming back to the menu continues where it stopped. A banner tap
// opens the game's link and is reported to analytics.
// Depends on promotion_rotation.h, platform (UI, OS, analytics).
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui_elements.h"

class TalvekCrossPromotion : public lw::Behaviour {
 public:
  std::vector<std::string> GamesPackageName;
  std::vector<lw::Sprite> MenuPromtionImages;
  std::vector<lw::Sprite> MenuPopUpPromotionImages;
  std::vector<std::string> MenuUTMLink;
  std::vector<std::string> MenuPopUpUTMLink;
  lw::Ref<lw::Image> MenuPromotion;
  lw::Ref<lw::Image> MenuPopUpPromotion;

  static inline lw::Ref<TalvekCrossPromotion> Static;
  static inline int menuCounter = 0;
  static inline int menuCrosscheckCounter = 0;
  static inline int popUpCounter = 0;
  static inline int popUpCrossCheckCounter = 0;

  void ShowMenuPromotion();       // the banner moves on (every 5 s, first 5 s after start)
  void OpenMenuUTMLink();         // the banner's link, then "promotionlinkopen_on_main_menu"
  void ShowMenuPopUpPromotion();  // the popup moves on (bound by the scene)
  void OpenMenuPopUpUTMLink();    // the popup's link
  bool IsAppInstalled(const std::string& bundleID);

 protected:
  void Awake() override;
  void Start() override;
};
