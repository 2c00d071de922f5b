// CrossPromotion: its own counters, two images, no analytics.
#include "promotion/cross_promotion.h"

#include "platform/core/log.h"
#include "platform/services/os.h"
#include "promotion/promotion_rotation.h"

namespace {

constexpr float kFirstStep = 3;
constexpr float kStep = 5;

}  // namespace

void CrossPromotion::Start() {
  menuCounter = 0;
  menuCrosscheckCounter = 0;
  InvokeRepeating("ShowMenuPromotion", kFirstStep, kStep, [this] { ShowMenuPromotion(); });
}

void CrossPromotion::ShowMenuPromotion() {
  const int shown = promotion::RotationStep(GamesPackageName, menuCounter, menuCrosscheckCounter);
  // The index counts packages, while the pictures are a separate list that may be shorter. With
  // three packages and two pictures, index 2 is logged and the old picture stays, though the
  // counter has moved on.
  if (shown < 0 || static_cast<std::size_t>(shown) >= MenuPromtionImages.size()) {
    lw::Log::Warning("promotion banner: no picture " + std::to_string(shown));
    return;
  }
  if (MenuPromotion) MenuPromotion->sprite = MenuPromtionImages[shown];
  if (MenuPromotion2) MenuPromotion2->sprite = MenuPromtionImages[shown];
}

void CrossPromotion::OpenMenuUTMLink() {
  // The rotation leaves menuCounter one past the game on show, so a counter of 2 opens link 1, the
  // one belonging to the picture.
  const int i = promotion::LinkIndex(menuCounter, MenuUTMLink.size(), "promotion banner");
  if (i >= 0) lw::OS::OpenURL(MenuUTMLink[i]);
}

bool CrossPromotion::IsAppInstalled(const std::string& bundleID) {
  return promotion::IsAppInstalled(bundleID);
}
