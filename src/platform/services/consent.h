// The user-consent part of the advertising service: update the consent information,
// whether a form is available, load a form, the consent status, show a form. The local
// version takes the status from the product settings (services.consentStatus); its form is
// a full-screen panel ("ConsentForm") with the buttons "ConsentAgree" and "ConsentDecline".
// Either answer dismisses the form and makes the status "obtained". Completions arrive on
// the main thread at the start of a later frame, as the phone SDK calls back on the UI
// thread. Depends on core/, ui/ and services/config.h.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/config.h"
#include "platform/services/rewarded_video.h"

namespace lw {

inline constexpr const char* kConsentFormName = "ConsentForm";
inline constexpr const char* kConsentAgreeName = "ConsentAgree";
inline constexpr const char* kConsentDeclineName = "ConsentDecline";

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
};

class ConsentForm {
 public:
  virtual ~ConsentForm() = default;
  // Puts the form up; `dismissed` reports the user's answer (or an error).
  virtual void Show(std::function<void(std::optional<AdError>)> dismissed) = 0;
};

class ConsentInformation {
 public:
  using Done = std::function<void(std::optional<AdError>)>;
  using FormLoaded = std::function<void(std::shared_ptr<ConsentForm>, std::optional<AdError>)>;

  static void Update(const ConsentRequestParameters& params, Done done);
  static bool IsConsentFormAvailable();  // after a successful Update
  static void LoadForm(FormLoaded done);
  static ConsentStatus Status();
  static int formsShown();  // how many forms went up (tests)
  // Back to the settings' status, no update made (tests, a new run).
  static void Reset();
};

}  // namespace lw
