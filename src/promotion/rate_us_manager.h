// RateUsManager: the rating panel the run manager shows every third non-VR ride end
// until the game is rated. A star worth 0.8 or more offers the store page, a lower one a
// feedback e-mail; rating or sending feedback marks the game rated ("RateUsDone" = 1) and
// shows the ride's result, closing only shows the result. The stars pulse, pale, while no
// star has been chosen, and turn gold when one is. Depends on the run manager, platform (UI, store,
// OS) and the product settings (store page prefix, feedback address and subject).
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui_elements.h"

class RateUsManager : public lw::Behaviour {
 public:
  lw::Ref<lw::Button> rateUsBtn;
  lw::Ref<lw::Button> feedBackBtn;
  lw::Ref<lw::Text> statusText;
  lw::Ref<lw::Image> starFillingValue;

  // The stars' fill colour while they pulse, and once a star is chosen.
  static constexpr glm::vec4 kIdleStars{1.0f, 0.95f, 0.85f, 0.45f};
  static constexpr glm::vec4 kChosenStars{1.0f, 0.80f, 0.22f, 1};

  void starBtnClick(float ValueOfStar);  // a star's fill value, 0..1
  void rateNowBtnClick();                // the store page, then ratingDone
  void SendEmail();                      // the feedback e-mail, then ratingDone
  void rateUsCloseBtnClick();            // hides the panel and shows the result
  void ratingDone();                     // "RateUsDone" = 1, hide, show the result
  // URL escaping (space "+", reserved characters %XX), then every "+" as "%20".
  static std::string MyEscapeURL(const std::string& url);
  // The mailto link SendEmail opens.
  static std::string FeedbackLink(const std::string& address, const std::string& subject);

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void ShowResult();
  bool idle_ = true;  // no star chosen yet: the stars pulse
  float idleTime_ = 0;
};
