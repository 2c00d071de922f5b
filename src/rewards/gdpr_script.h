// GDPRScript: the user-consent flow of the advertising service. Asks for the consent
// information (the user is not under the age of consent), loads the form, and shows it
// while the status is "required", again after each dismissal until consent is no longer
// required. Errors are only logged; the ad service starts regardless.
// Depends on platform/services/consent.h.
#pragma once

#include <memory>
#include <optional>

#include "platform/core/component.h"
#include "platform/services/consent.h"

class GDPRScript : public lw::Behaviour {
 public:
  std::shared_ptr<lw::ConsentForm> _consentForm;  // the form last loaded

 protected:
  void Start() override;

 private:
  void OnConsentInfoUpdated(std::optional<lw::AdError> error);
  void LoadConsentForm();
};
