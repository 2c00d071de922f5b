/*
 * Makes an object a button whose action starts on release. A press raises buttonDown, which only
 * informs listeners; the release raises buttonUp, which each enabled button hears in onButtonDown
 * and checks against its own name. A button that matches waits DelayInAction and then runs
 * ButtonAction, which does the one job chosen by SelectedButtonType. OnSubmit joins the same path
 * at onButtonDown without raising either event. Web addresses come from the product configuration.
 */
#include "framework/kite_button.h"

#include "framework/decimal_text.h"
#include "framework/product_config.h"
#include "platform/core/class_state.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/services/os.h"
#include "platform/store/store.h"

namespace {

// Class-wide state: each new engine starts it as a fresh program would.
const lw::ClassState kClassState{LW_CLASS_FIELD(KiteButton::buttonDown),
                                 LW_CLASS_FIELD(KiteButton::buttonUp)};

}  // namespace

// Constant-initialised, so listeners may subscribe from any static initialiser.
constinit KiteEvent KiteButton::buttonDown{"buttonDown"};
constinit KiteEvent KiteButton::buttonUp{"buttonUp"};

namespace {

const LinkSettings& Links() { return ProductConfig::Get().links; }

// setting is only the name shown in the log, so that whoever configures the product can see which
// field is empty.
void OpenLink(const std::string& url, const char* setting) {
  if (url.empty()) {
    lw::Log::Warning(std::string("No address set for ") + setting + "; nothing opened");
    return;
  }
  lw::OS::OpenURL(url);
}

}  // namespace

// After the set-up has filled the fields, whichever way the button was made.
void KiteButton::Start() {
#ifndef NDEBUG
  OnValidate();
#endif
}

// The handler is tied to buttonUp in spite of its name, so holding a button down does not start
// its action.
void KiteButton::OnEnable() { KiteEvents::Subscribe(buttonUp, this, &KiteButton::onButtonDown); }

void KiteButton::OnDisable() { KiteEvents::Unsubscribe(buttonUp, this, &KiteButton::onButtonDown); }

void KiteButton::OnPointerDown(const lw::PointerEventData& eventData) {
  if (gameObject()->activeInHierarchy()) KiteEvents::Raise(buttonDown, name());
}

void KiteButton::OnPointerUp(const lw::PointerEventData& eventData) {
  if (gameObject()->activeInHierarchy()) KiteEvents::Raise(buttonUp, name());
}

void KiteButton::OnSubmit(const lw::BaseEventData& eventData) {
  // Without a selected object the button uses its own name, which passes the name test in
  // onButtonDown.
  const std::string selected = eventData.selected ? eventData.selected->name : name();
  onButtonDown(selected, nullptr);
}

void KiteButton::onButtonDown(const KiteSender& sender, const KiteEventArgs* args) {
  // The sender's name has to contain this button's name, not the other way round: a button named
  // "Play" also answers the release of "PlayAgain", while "PlayAgain" ignores "Play". Buttons that
  // share a name act together.
  if (!gameObject()->activeInHierarchy() || !sender.Contains(name())) return;
  // Each release schedules its own run, even while an earlier one is still waiting.
  Invoke("ButtonAction", DelayInAction, [this] { ButtonAction(); });
}

void KiteButton::ButtonAction() {
  // Raised before the switch, so every type clicks, even one that goes on to load a scene or mute
  // the sound.
  KiteEvents::Raise(KiteEvents::PlaySingleShotSound, "Click");
  switch (SelectedButtonType) {
    case ButtonType::EventGenerator:
      // The click is all that happens here; the useful part is the press and release events, which
      // other code listens to.
      break;
    case ButtonType::TargetActiveDeactiveParent:
      if (ObjectToActivate) ObjectToActivate->SetActive(true);
      // Comes second, so if both fields name the same object it ends up inactive.
      if (ObjectToDeActivate) ObjectToDeActivate->SetActive(false);
      break;
    case ButtonType::TargetActiveOnly:
      if (ObjectToActivate) ObjectToActivate->SetActive(true);
      break;
    case ButtonType::ScriptActive:
      if (behaviour) behaviour->SetEnabled(true);
      break;
    case ButtonType::ScriptDisable:
      if (behaviour) behaviour->SetEnabled(false);
      break;
    case ButtonType::SetPlayerPrefence:
      // stringValue is the key and levelToLoad the text stored under it. The integer type below
      // uses the two fields in the same way.
      lw::PlayerPrefs::SetString(stringValue, levelToLoad);
      break;
    case ButtonType::SetPlayerPrefenceInt:
      // "3" is stored as the number 3; text that does not parse leaves the old entry alone.
      if (const auto value = ParseDecimalInt(levelToLoad)) {
        lw::PlayerPrefs::SetInt(stringValue, *value);
      } else {
        lw::Log::Warning(name() + ": '" + levelToLoad + "' is not a whole number; " + stringValue +
                         " left as it was");
      }
      break;
    case ButtonType::OpenUrl:
      OpenUrl();
      break;
    case ButtonType::ApplicationQuit:
      lw::Engine::current().RequestQuit();
      lw::Log::Info("Exit");
      break;
    case ButtonType::LoadNextLevel:
      // Goes by build order: from the scene with index 2 it loads index 3.
      lw::SceneManager::LoadSceneAsync(lw::SceneManager::GetActiveScene().buildIndex() + 1);
      break;
    case ButtonType::LoadLevel:
      lw::SceneManager::LoadSceneAsync(levelToLoad);
      break;
    case ButtonType::LoadedLevel:
      // Loads the active scene again by its name, with the plain call and not the asynchronous one
      // of the two cases above.
      lw::SceneManager::LoadScene(lw::SceneManager::GetActiveScene().name());
      break;
    case ButtonType::GamePaused:
      KiteEvents::Raise(KiteEvents::MuteSound);
      // Scaled time stands still until something sets the scale again, as Gameresumed does.
      // StopMusic raises the same mute event but lets time run.
      lw::Time::SetTimeScale(0);
      break;
    case ButtonType::Gameresumed:
      KiteEvents::Raise(KiteEvents::playSound);
      lw::Time::SetTimeScale(1);
      break;
    case ButtonType::FbLike:
      FbLike();
      break;
    case ButtonType::StopMusic:
      KiteEvents::Raise(KiteEvents::MuteSound);
      break;
    case ButtonType::StartMusic:
      KiteEvents::Raise(KiteEvents::playSound);
      break;
    case ButtonType::PramoteGame:
      GameLink();
      break;
    case ButtonType::OpenReview:
      // Tested before joining, because prefix plus identifier would no longer be empty and
      // OpenLink could not notice the missing setting. The call with {} only writes the warning.
      if (Links().storePageUrlPrefix.empty()) {
        OpenLink({}, "storePageUrlPrefix");
      } else {
        lw::OS::OpenURL(Links().storePageUrlPrefix + lw::OS::identifier());
      }
      break;
    case ButtonType::KiteActionScriptCall:
      KiteEvents::Raise(KiteEvents::KiteActionCall, kiteActionScriptIDName);
      break;
    case ButtonType::KiteTweenScriptCall:
      KiteEvents::Raise(KiteEvents::KiteTweenCall, kiteActionScriptIDName);
      break;
    default:
      lw::Log::Warning(name() + ": unknown button type " +
                       std::to_string(static_cast<int>(SelectedButtonType)));
      break;
  }
}

void KiteButton::OpenUrl() {
  OpenLink(Links().developerPageUrl, "developerPageUrl");
  // Raised even when no address is set, so listeners hear of each press of this button type.
  KiteEvents::Raise(KiteEvents::OpenMoreGames);
}

void KiteButton::FbLike() { OpenLink(Links().socialPageUrl, "socialPageUrl"); }

void KiteButton::GameLink() { OpenLink(Links().promotedGameStoreUrl, "promotedGameStoreUrl"); }

// Only logs and changes nothing. ObjectToDeActivate is not asked for, since ButtonAction simply
// skips it when empty.
void KiteButton::OnValidate() {
  switch (SelectedButtonType) {
    case ButtonType::ScriptActive:
    case ButtonType::ScriptDisable:
      if (!behaviour) lw::Log::Error(name() + " plz give reference to behaviour variable");
      break;
    case ButtonType::TargetActiveDeactiveParent:
    case ButtonType::TargetActiveOnly:
      if (!ObjectToActivate) {
        lw::Log::Error(name() + " plz give reference to ObjectToActivate variable");
      }
      break;
    default:
      break;
  }
}
