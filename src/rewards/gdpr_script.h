// GDPRScript: the user-consent flow of the advertising service. Asks for the consent
// information (the user is not under the age of consent), loads the form, and shows it
// while the status is "required", again after each dismissal until consent is no longer
// required. The settings' privacy panel puts the form up again on request, so an answer
// can be changed later. After each answer the ad service is told, so its next video is
// asked for with the new answer. Errors are only logged; the ad service starts regardless.
// It sits on the ad service's object, which survives scene loads: the form's answers
// arrive frames later, often in another scene.
// Depends on platform/services/consent.h and the ad service.
#pragma once

#include <memory>
#include <optional>

#include "platform/core/component.h"
#include "platform/services/consent.h"

class GDPRScript : public lw::Behaviour {
 public:
  std::shared_ptr<lw::ConsentForm> _consentForm;  // the form last loaded

  // Loads a form and shows it whatever the status (the settings' "change your answer").
  void ShowPrivacyOptions();

 protected:
  void Start() override;

 private:
  void OnConsentInfoUpdated(std::optional<lw::AdError> error);
  // Loads a form; shows it while consent is required, or at once when `always`.
  void LoadConsentForm(bool always = false);
  void OnFormDismissed(std::optional<lw::AdError> error, bool always);
};
