// GDPRScript: update, load, show while required, load again after a dismissal.
#include "rewards/gdpr_script.h"

#include "platform/core/log.h"
#include "rewards/ad_manager.h"

namespace {

std::string Describe(const lw::AdError& error) {
  return error.message + " (code " + std::to_string(error.code) + ")";
}

}  // namespace

void GDPRScript::Start() {
  lw::ConsentRequestParameters params;
  params.tagForUnderAgeOfConsent = false;
  // The answers come back through callbacks, so each one holds a Ref and tests it first; a
  // component destroyed in the meantime is then left alone.
  lw::Ref<GDPRScript> self = this;
  lw::ConsentInformation::Update(params, [self](std::optional<lw::AdError> error) {
    if (self) self->OnConsentInfoUpdated(std::move(error));
  });
}

// An error ends the flow here: no form is loaded, and only another Start or ShowPrivacyOptions
// tries again.
void GDPRScript::OnConsentInfoUpdated(std::optional<lw::AdError> error) {
  lw::Log::Info("OnConsentInfoUpdated-before error");
  if (error) {
    lw::Log::Warning("consent information: " + Describe(*error));
    return;
  }
  if (lw::ConsentInformation::IsConsentFormAvailable()) LoadConsentForm();
}

void GDPRScript::ShowPrivacyOptions() {
  if (!lw::ConsentInformation::IsConsentFormAvailable()) {
    lw::Log::Warning("consent form: not available (no consent information yet)");
    return;
  }
  LoadConsentForm(true);
}

void GDPRScript::LoadConsentForm(bool always) {
  lw::Ref<GDPRScript> self = this;
  lw::ConsentInformation::LoadForm(
      [self, always](std::shared_ptr<lw::ConsentForm> form, std::optional<lw::AdError> error) {
        if (!self) return;
        if (error) {
          lw::Log::Warning("consent form: " + Describe(*error));
          return;
        }
        self->_consentForm = std::move(form);
        // The status is read when the form arrives, not when it was asked for. This also ends the
        // repeat after a dismissal: once consent is no longer required, the newly loaded form is
        // kept but not shown.
        if (!always && lw::ConsentInformation::status() != lw::ConsentStatus::Required) return;
        self->_consentForm->Show([self, always](std::optional<lw::AdError> dismissError) {
          if (self) self->OnFormDismissed(std::move(dismissError), always);
        });
      });
}

// A failed showing counts as no answer: the ad service isn't told and no further form is loaded,
// so a form that keeps failing cannot loop.
void GDPRScript::OnFormDismissed(std::optional<lw::AdError> error, bool always) {
  if (error) {
    lw::Log::Warning("consent form: " + Describe(*error));
    return;
  }
  if (AdManager* ads = AdManager::Instance()) ads->OnConsentAnswered();
  // Asked for from the settings: one answer is all that was wanted.
  if (!always) LoadConsentForm();
}
