// GDPRScript: update, load, show while required, load again after a dismissal.
#include "rewards/gdpr_script.h"

#include "platform/core/log.h"

namespace {

std::string Describe(const lw::AdError& error) {
  return error.message + " (code " + std::to_string(error.code) + ")";
}

}  // namespace

void GDPRScript::Start() {
  lw::ConsentRequestParameters params;
  params.tagForUnderAgeOfConsent = false;
  lw::Ref<GDPRScript> self = this;
  // The callback tests self before using it, because the component may be gone by the time the
  // answer arrives.
  lw::ConsentInformation::Update(params, [self](std::optional<lw::AdError> error) {
    if (self) self->OnConsentInfoUpdated(std::move(error));
  });
}

void GDPRScript::OnConsentInfoUpdated(std::optional<lw::AdError> error) {
  lw::Log::Info("OnConsentInfoUpdated-before error");
  // An error ends the flow here: no form is loaded, and nothing in this class asks again until
  // another Start.
  if (error) {
    lw::Log::Warning("consent information: " + Describe(*error));
    return;
  }
  if (lw::ConsentInformation::IsConsentFormAvailable()) LoadConsentForm();
}

// Each round loads a form, keeps it and then reads the status, so a form can be held in
// _consentForm without being shown.
void GDPRScript::LoadConsentForm() {
  lw::Ref<GDPRScript> self = this;
  lw::ConsentInformation::LoadForm(
      [self](std::shared_ptr<lw::ConsentForm> form, std::optional<lw::AdError> error) {
        if (!self) return;
        if (error) {
          lw::Log::Warning("consent form: " + Describe(*error));
          return;
        }
        self->_consentForm = std::move(form);
        if (lw::ConsentInformation::Status() != lw::ConsentStatus::Required) return;
        self->_consentForm->Show([self](std::optional<lw::AdError> dismissError) {
          if (!self) return;
          if (dismissError) {
            lw::Log::Warning("consent form: " + Describe(*dismissError));
            return;
          }
          // Going back through a load, not straight to Show, repeats the status check above. That
          // check ends the loop once consent is no longer required; a load or dismissal error ends
          // it too.
          self->LoadConsentForm();
        });
      });
}
