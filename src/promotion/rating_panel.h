// Scene builders for the promotion side: the rating panel of a ride, the main menu's
// rotating promotion banner (with its popup) and the version label. Call them inside a
// build. Button names: Star_1 … Star_5 (fill 0.2 … 1.0), RateNow, SendFeedback, RateClose,
// PromoBanner, PromoPicture, PromoClose.
//
//   Ride:  manager->RateUsDialouge = promotion::BuildRatingPanel(hudCanvas);
//   Menu:  promotion::BuildPromotionBanner(menuPanel, {1, 0}, {-170, 90}, {300, 120});
// Depends on RateUsManager, TalvekCrossPromotion, TalvekApplicationVersion,
// platform/ui and services/config.h.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/game_object.h"
#include "platform/ui/ui_elements.h"

class RateUsManager;
class TalvekCrossPromotion;
class TalvekApplicationVersion;

namespace promotion {

// The inactive "RateUsDialog" with RateUsManager on it: the stars, the status line and
// the three buttons (the store and feedback buttons wait for a star).
lw::GameObject* BuildRatingPanel(lw::Transform* parent);

// The banner button "PromoBanner" at a place of `parent`, and the hidden popup
// "PromotionPopUp" (picture button "PromoPicture" and close button "PromoClose"), filled from the
// settings' promoted games; the TalvekCrossPromotion is on the banner.
TalvekCrossPromotion* BuildPromotionBanner(lw::Transform* parent, glm::vec2 anchor,
                                           glm::vec2 position, glm::vec2 size);

// A "V x.y.z" label at a place of `parent`.
TalvekApplicationVersion* BuildVersionLabel(lw::Transform* parent, glm::vec2 anchor,
                                            glm::vec2 position, glm::vec2 size);

}  // namespace promotion
