// RateUsManager: stars, store page, feedback e-mail and the way back to the result.
#include "promotion/rate_us_manager.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "framework/pref_keys.h"
#include "framework/product_config.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/services/os.h"
#include "platform/store/store.h"
#include "ride/game_play_manager.h"

namespace {

// The fourth star passes 0.2f times 4, which is exactly 0.8f in floating point, so it still counts
// as high under the >= test; the third passes about 0.6 and does not.
constexpr float kHighRating = 0.8f;
constexpr float kPulsePeriod = 1.6f;

// Visibility and interactable change together, so a button that is hidden cannot be pressed
// either; an unassigned button is skipped.
void Offer(const lw::Ref<lw::Button>& button, bool on) {
  if (!button) return;
  button->gameObject()->SetActive(on);
  button->interactable = on;
}

// The argument has to be an unsigned char: std::isalnum is undefined for negative values, which
// bytes of non-ASCII text would be in a signed char.
bool Unreserved(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '*';
}

}  // namespace

// Every showing of the panel goes back to the pulse, even if a star was chosen the last time.
void RateUsManager::OnEnable() {
  idle_ = true;
  idleTime_ = 0;
  if (starFillingValue) {
    starFillingValue->color = kIdleStars;
    starFillingValue->SetFillAmount(0);  // the pulse starts empty, not as a full rating
  }
}

void RateUsManager::Update() {
  if (!idle_ || !starFillingValue) return;
  // The idle pulse: the stars fill and empty again, on real time (the ride has ended).
  idleTime_ += lw::Time::unscaledDeltaTime();
  // The phase runs from 0 to 1 over each period and is folded into a triangle. At 2.0 s the
  // remainder is 0.4, the phase 0.25 and the fill 0.5, rising; at 2.8 s the phase is 0.75 and the
  // fill 0.5 again, falling.
  const float phase = std::fmod(idleTime_, kPulsePeriod) / kPulsePeriod;
  starFillingValue->SetFillAmount(phase < 0.5f ? phase * 2 : 2 - phase * 2);
}

void RateUsManager::starBtnClick(float ValueOfStar) {
  // Ends the pulse; otherwise the next Update would overwrite the chosen fill.
  idle_ = false;
  if (starFillingValue) {
    starFillingValue->SetFillAmount(ValueOfStar);
    starFillingValue->color = kChosenStars;
  }
  const bool high = ValueOfStar >= kHighRating;
  Offer(feedBackBtn, !high);
  Offer(rateUsBtn, high);
  if (statusText) {
    statusText->text =
        high ? "Thanks for liking our game click on rate us button for feedback on store"
             : "Thanks for your feedback";
  }
}

void RateUsManager::rateNowBtnClick() {
  lw::OS::OpenURL(ProductConfig::Get().links.storePageUrlPrefix + lw::OS::identifier());
  ratingDone();
}

std::string RateUsManager::MyEscapeURL(const std::string& url) {
  std::string out;
  for (unsigned char c : url) {
    if (Unreserved(c)) {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      // Room for the percent sign, two hex digits and the terminating zero.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  std::string spaced;
  // A plus sign in the input has already become %2B, so each plus left here stands for a space: "a
  // b+c" goes through "a+b%2Bc" to "a%20b%2Bc". Mail programs may show a plus in a mailto link
  // literally.
  for (char c : out) spaced += c == '+' ? std::string("%20") : std::string(1, c);
  return spaced;
}

std::string RateUsManager::FeedbackLink(const std::string& address, const std::string& subject) {
  // The address goes in as it stands; only the subject and body are escaped.
  return "mailto:" + address + "?subject=" + MyEscapeURL(subject) +
         "&body=" + MyEscapeURL("Write Your FeedBack HERE");
}

void RateUsManager::SendEmail() {
  const auto& links = ProductConfig::Get().links;
  lw::OS::OpenURL(FeedbackLink(links.feedbackEmailAddress, links.feedbackSubject));
  ratingDone();
}

void RateUsManager::rateUsCloseBtnClick() { ShowResult(); }

void RateUsManager::ratingDone() {
  // Stored before the result is shown, and only on this path: closing with LATER goes straight to
  // ShowResult and leaves the flag alone.
  lw::PlayerPrefs::SetInt(PrefKeys::RateUsDone, 1);
  ShowResult();
}

void RateUsManager::ShowResult() {
  gameObject()->SetActive(false);
  if (GamePlayManager* run = GamePlayManager::Instance()) {
    run->NonVrGameEndShow();
  } else {
    lw::Log::Warning("rating panel: no run manager to show the result");
  }
}
