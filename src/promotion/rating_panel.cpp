// Scene builders for the rating panel, the promotion banner and the version label.
#include "promotion/rating_panel.h"

#include "art/ui_style.h"
#include "framework/product_config.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"
#include "promotion/rate_us_manager.h"
#include "promotion/talvek_application_version.h"
#include "promotion/talvek_cross_promotion.h"

namespace promotion {

namespace style = art::style;
using lw::ui_build::AddImage;
using lw::ui_build::Dialog;
using lw::ui_build::kBottom;
using lw::ui_build::kCentre;
using lw::ui_build::OnClick;
using lw::ui_build::Placed;
using style::Caption;
using style::Tone;

namespace {

constexpr float kCloseBeside = 150;  // LATER's place right of a shown RATE US or FEEDBACK

// LATER stands alone under the stars until one is chosen: in the middle then, and moved
// aside when RATE US or FEEDBACK shows beside it.
class CentredWhileAlone final : public lw::Behaviour {
 public:
  // Filled by BuildRatingPanel with the RATE US and FEEDBACK objects; an empty entry counts as
  // hidden.
  lw::Ref<lw::GameObject> partners[2];

 protected:
  // The partners are polled every frame after the Updates, so RateUsManager can show or hide its
  // buttons without knowing about this layout. Only x is written; the height given by the builder
  // stays.
  void LateUpdate() override {
    bool alone = true;
    for (const auto& p : partners) alone = alone && !(p && p->activeSelf());
    lw::RectTransform* r = lw::RectTransform::Of(gameObject());
    r->anchoredPosition.x = alone ? 0 : kCloseBeside;
  }
};

}  // namespace

lw::GameObject* BuildRatingPanel(lw::Transform* parent) {
  lw::Engine& engine = lw::Engine::current();
  // Has to be paired with the EndBuild below; an early return between the two would leave the
  // build open.
  engine.BeginBuild();
  Dialog dialog = style::MakeDialog("RateUsDialog", parent, {640, 460}, "ENJOYING THE RIDE?");
  // The manager sits on the dialog's root because it hides the panel by deactivating its own game
  // object.
  auto* manager = dialog.root->AddComponent<RateUsManager>();

  // One picture of five stars, filled up to the chosen one.
  lw::GameObject* starsGo = Placed("Stars", dialog.box, kCentre, {0, 60}, {400, 80});
  // The unfilled stars lie behind the fill. Both use the same picture, size and centre, so the
  // fill covers them exactly; the factor changes the track colour's brightness but keeps its
  // alpha.
  AddImage(starsGo, "stars", style::kTrack * glm::vec4(2.2f, 2.2f, 2.2f, 1), false);
  lw::GameObject* fillGo = Placed("StarsFill", starsGo->transform(), kCentre, {0, 0}, {400, 80});
  // Pale while it invites a tap; gold once a star is chosen (RateUsManager).
  lw::Image* fill = AddImage(fillGo, "stars", RateUsManager::kIdleStars, false);
  // The fill amount cuts the picture across its width, so with five equal stars 0.6 shows three of
  // them.
  fill->filled = true;
  fill->fillMethod = lw::FillMethod::Horizontal;
  manager->starFillingValue = fill;
  for (int i = 1; i <= 5; ++i) {
    const float value = 0.2f * static_cast<float>(i);
    // The centres are measured from the strip's left edge: 40, 120, 200, 280 and 360. With a width
    // of 80 each, the five hit areas cover the 400 wide strip without gaps or overlap, in step
    // with fill values 0.2 to 1.0.
    lw::GameObject* star = Placed("Star_" + std::to_string(i), starsGo->transform(), {0, 0.5f},
                                  {40 + 80 * (i - 1), 0}, {80, 80});
    AddImage(star, "", {0, 0, 0, 0});  // an invisible hit area over its star
    OnClick(star->AddComponent<lw::Button>(), manager,
            [value](RateUsManager& m) { m.starBtnClick(value); });
  }
  manager->statusText = style::Label("Status", dialog.box, "Tap a star to rate the game",
                                     style::Role::Body, kCentre, {0, -30}, {560, 70}, 22);
  // RATE US and FEEDBACK share one place. That works because starBtnClick turns one on and the
  // other off in the same call.
  lw::Button* rate = style::Button("RateNow", dialog.box, kBottom, {-140, 60}, {240, 70},
                                   Caption("RATE US"), Tone::Primary);
  lw::Button* feedback = style::Button("SendFeedback", dialog.box, kBottom, {-140, 60}, {240, 70},
                                       Caption("FEEDBACK"), Tone::Primary);
  lw::Button* close = style::Button("RateClose", dialog.box, kBottom, {0, 60}, {200, 70},
                                    Caption("LATER"), Tone::Secondary);
  // Goes on the LATER button itself, since it moves the rectangle of the object it is on.
  auto* place = close->gameObject()->AddComponent<CentredWhileAlone>();
  place->partners[0] = rate->gameObject();
  place->partners[1] = feedback->gameObject();
  manager->rateUsBtn = rate;
  manager->feedBackBtn = feedback;
  // Both start in the state that Offer gives a button that is off; the first star tap brings up
  // one of them.
  for (lw::Button* b : {rate, feedback}) {
    b->gameObject()->SetActive(false);
    b->interactable = false;
  }
  OnClick(rate, manager, [](RateUsManager& m) { m.rateNowBtnClick(); });
  OnClick(feedback, manager, [](RateUsManager& m) { m.SendEmail(); });
  OnClick(close, manager, [](RateUsManager& m) { m.rateUsCloseBtnClick(); });
  engine.EndBuild();
  return dialog.root;
}

TalvekCrossPromotion* BuildPromotionBanner(lw::Transform* parent, glm::vec2 anchor,
                                           glm::vec2 position, glm::vec2 size) {
  lw::Engine& engine = lw::Engine::current();
  engine.BeginBuild();
  lw::Button* banner =
      style::Button("PromoBanner", parent, anchor, position, size, {}, Tone::Quiet);
  // Used without a null check, so this relies on style::Button putting an Image on the button's
  // own object.
  lw::Image* bannerImage = banner->gameObject()->GetComponent<lw::Image>();
  bannerImage->color = style::kWhite;
  auto* promo = banner->gameObject()->AddComponent<TalvekCrossPromotion>();
  // All five lists grow together, so one index means the same game in each. The rotation picks an
  // index from the package names and the pictures and links are looked up with it; skipping an
  // entry in just one list would pair a picture with another game's link.
  for (const PromotedGame& game : ProductConfig::Get().links.promotedGames) {
    promo->GamesPackageName.push_back(game.package);
    promo->MenuPromtionImages.push_back(lw::Sprite{game.picture});
    promo->MenuPopUpPromotionImages.push_back(lw::Sprite{game.picture});
    promo->MenuUTMLink.push_back(game.bannerLink);
    promo->MenuPopUpUTMLink.push_back(game.popupLink);
  }
  // The first rotation step comes only five seconds after the start, so the banner gets a picture
  // here to show until then. With no promoted games it keeps an empty sprite.
  if (!promo->MenuPromtionImages.empty()) bannerImage->sprite = promo->MenuPromtionImages[0];
  promo->MenuPromotion = bannerImage;
  OnClick(banner, promo, [](TalvekCrossPromotion& p) { p.OpenMenuUTMLink(); });

  // The popup hangs under the same parent as the banner, not under the banner, so its layout does
  // not depend on the banner's place or size.
  Dialog popup = style::MakeDialog("PromotionPopUp", parent, {640, 480}, "TRY OUR OTHER GAMES");
  lw::Button* picture =
      style::Button("PromoPicture", popup.box, kCentre, {0, -10}, {560, 300}, {}, Tone::Quiet);
  lw::Image* pictureImage = picture->gameObject()->GetComponent<lw::Image>();
  pictureImage->color = style::kWhite;
  promo->MenuPopUpPromotion = pictureImage;
  OnClick(picture, promo, [](TalvekCrossPromotion& p) { p.OpenMenuPopUpUTMLink(); });
  // Anchored to the box's top right corner and moved 36 inwards on both axes.
  lw::Button* close = style::Button("PromoClose", popup.box, {1, 1}, {-36, -36}, {52, 52},
                                    Caption("X"), Tone::Secondary);
  // Bound to the popup's root, so the whole dialog is hidden; the rotation counters are not
  // touched.
  OnClick(close, popup.root, [](lw::GameObject& panel) { panel.SetActive(false); });
  engine.EndBuild();
  return promo;
}

TalvekApplicationVersion* BuildVersionLabel(lw::Transform* parent, glm::vec2 anchor,
                                            glm::vec2 position, glm::vec2 size) {
  lw::Engine& engine = lw::Engine::current();
  engine.BeginBuild();
  // Starts empty because the text is written by TalvekApplicationVersion when it becomes active.
  lw::Text* text = style::Label("VersionLabel", parent, "", style::Role::Small, anchor, position,
                                size, 0, lw::TextAnchor::MiddleLeft, style::kInkMuted);
  auto* version = text->gameObject()->AddComponent<TalvekApplicationVersion>();
  // UpdateVersion does nothing while this reference is unset, so it is assigned before the build
  // ends.
  version->versionNumber = text;
  engine.EndBuild();
  return version;
}

}  // namespace promotion
