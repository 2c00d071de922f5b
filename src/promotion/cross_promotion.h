// CrossPromotion: a simpler rotating banner that drives two images with the same picture
// and starts again from the first game each time it starts. Taps are not reported.
// Depends on promotion_rotation.h, platform (UI, OS).
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui_elements.h"

class CrossPromotion : public lw::Behaviour {
 public:
  int menuCounter = 0;
  std::vector<std::string> GamesPackageName;
  std::vector<lw::Sprite> MenuPromtionImages;
  std::vector<std::string> MenuUTMLink;
  lw::Ref<lw::Image> MenuPromotion;
  lw::Ref<lw::Image> MenuPromotion2;
  int menuCrosscheckCounter = 0;

  void ShowMenuPromotion();  // first 3 s after start, then every 5 s
  void OpenMenuUTMLink();
  bool IsAppInstalled(const std::string& bundleID);

 protected:
  void Start() override;
};
