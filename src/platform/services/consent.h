// The user-consent part of the advertising service: update the consent information,
// whether a form is available, load a form, the consent status, show a form. The local
// version takes the status from the product settings (services.consentStatus); its form is
// a full-screen panel ("ConsentForm") with the buttons "ConsentAgree" and "ConsentDecline".
// Either answer dismisses the form and makes the status "obtained" (the user answered);
// the answer itself is kept in the store (the key "ConsentChoice", as the phone SDK keeps
// its consent string) and every default ad request reads it: only an agreement, or a
// place where no consent is needed, asks for personalised ads. Completions arrive on the
// main thread at the start of a later frame, as the phone SDK calls back on the UI
// thread. Depends on core/, ui/, store/ and services/config.h, rewarded_video.h.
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

inline constexpr const char* kConsentChoiceKey = "ConsentChoice";

// The user's answer on a consent form (stored as 1 and 2).
enum class ConsentChoice { None = 0, Agreed = 1, Declined = 2 };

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
  // Unknown before an update; "obtained" once the user answered where consent is required.
  static ConsentStatus status();
  static ConsentChoice choice();  // this run's answer, else the stored one
  static int formsShown();        // how many forms went up (tests)
  // Back to the settings' status, no update made (tests, a new run). The stored answer
  // stays: it belongs to the player.
  static void Reset();
};

// A default ad request, as the phone SDK builds it: personalised only when the user
// agreed, or when no consent is needed and the user never declined.
AdRequest DefaultAdRequest();

}  // namespace lw
