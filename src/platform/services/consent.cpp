// The local consent service: the settings' status, the form panel and its answers.
#include "platform/services/consent.h"

#include "platform/core/class_state.h"
#include "platform/core/dispatcher.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/store/store.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_elements.h"

namespace lw {
namespace {

// Keeps one run's consent state in a single record, with the update, form and status calls built
// around it. A successful Update sets the flag that LoadForm and status() check. The loaded form's
// panel writes the user's answer into the record and into PlayerPrefs, and choice() reads it back
// from those two places. DefaultAdRequest then combines choice and status into the flag of an ad
// request. Completions are posted, so a caller is not re-entered from inside its own call.
struct ConsentState {
  bool updated = false;
  ConsentChoice answered = ConsentChoice::None;  // the user's answer on a form this run
  int shown = 0;
};

// A function-local static exists from the first call on, whatever order the program's static
// initialisers run in.
ConsentState& S() {
  static ConsentState s;
  return s;
}

// The second lambda has to test each field that Reset clears, so a new field in ConsentState needs
// a term there. The stored answer is left out because Reset does not touch it.
const ClassState kConsentState{ClassSingleton(
    "ConsentInformation", [] { ConsentInformation::Reset(); },
    [] { return !S().updated && S().answered == ConsentChoice::None && S().shown == 0; },
    [] { S().shown = 1; })};

class LocalConsentForm : public ConsentForm {
 public:
  void Show(std::function<void(std::optional<AdError>)> dismissed) override {
    if (!Engine::HasCurrent()) {
      MainThread::Post([dismissed] { dismissed(AdError{1, "no screen to show the form on"}); });
      return;
    }
    ++S().shown;
    Engine& engine = Engine::current();
    engine.BeginBuild();
    GameObject* root =
        ui_build::MakeCanvas(kConsentFormName, nullptr, {800, 600}, 0.5f, 900)->gameObject();
    Transform* r = root->transform();
    // Opaque: the form is a screen of its own, nothing of what it covers shows through.
    const ui_build::Skin& skin = ui_build::CurrentSkin();
    ui_build::AddImage(ui_build::Node("ConsentShade", r), skin.screenSprite, skin.screenColor);
    GameObject* box = ui_build::Placed("ConsentBox", r, ui_build::kCentre, {0, 10}, {700, 420});
    ui_build::AddImage(box, skin.boxSprite, skin.boxColor, false);
    ui_build::Label("ConsentTitle", r, "Your privacy", 36, ui_build::kCentre, {0, 150}, {600, 56},
                    {.fontStyle = skin.titleFace, .wrap = false});
    ui_build::Label("ConsentText", r,
                    "We show opt-in videos for rewards. Our advertising partner may use data "
                    "about this device to choose them. You can change this later in the settings.",
                    18, ui_build::kCentre, {0, 60}, {640, 110});
    // The listeners outlive this call, so they hold a Ref they can test instead of the raw
    // pointer. Each button has its own copy: once one answer has destroyed the form, a further
    // click returns at the test and cannot overwrite the answer or report twice.
    Ref<GameObject> form = root;
    auto answer = [form, dismissed](ConsentChoice choice) {
      if (!form) return;  // answered already
      S().answered = choice;
      // With no current store the answer lasts only in the run's state, until Reset.
      if (PlayerPrefs::current()) {
        PlayerPrefs::SetInt(kConsentChoiceKey, static_cast<int>(choice));
      }
      Log::Info(std::string("consent: the user ") +
                (choice == ConsentChoice::Agreed ? "agreed" : "declined"));
      lw::Destroy(form.get());
      // Posted so the caller's code does not run inside the click handler of a form being
      // destroyed. Declining also reports nullopt, as it is no error; callers learn the answer
      // from choice().
      MainThread::Post([dismissed] { dismissed(std::nullopt); });
    };
    // Captures by reference are fine here because the helper runs only before Show returns; the
    // click listener runs later and so copies what it needs.
    auto button = [&](const char* name, const char* text, float x, ConsentChoice choice) {
      GameObject* go = ui_build::Placed(name, r, ui_build::kCentre, {x, -110}, {240, 64});
      const bool agree = choice == ConsentChoice::Agreed;
      Button* b = ui_build::AddButton(go, skin.buttonSprite,
                                      agree ? skin.buttonColor : skin.secondaryColor);
      b->colors = skin.buttonTints;
      ui_build::Label(std::string(name) + "Label", go->transform(), text, 24, ui_build::kCentre,
                      {0, 0}, {240, 64}, {.fontStyle = skin.captionFace, .wrap = false});
      b->onClick.AddListener([answer, choice] { answer(choice); });
    };
    button(kConsentAgreeName, "Agree", -140, ConsentChoice::Agreed);
    button(kConsentDeclineName, "Decline", 140, ConsentChoice::Declined);
    engine.DontDestroyOnLoad(root);
    engine.EndBuild();
  }
};

}  // namespace

void ConsentInformation::Update(const ConsentRequestParameters& params, Done done) {
  (void)params;  // the local service asks no server
  // Read once, so the posted report agrees with the flag set below even if the settings change in
  // between. The flag is set at once, before `done` runs, and a failed update leaves an earlier
  // success standing.
  const bool fails = ServiceConfig::services().consentUpdateFails;
  if (!fails) S().updated = true;
  MainThread::Post([done = std::move(done), fails] {
    if (!done) return;
    if (fails) {
      done(AdError{2, "consent information could not be updated"});
    } else {
      done(std::nullopt);
    }
  });
}

bool ConsentInformation::IsConsentFormAvailable() { return S().updated; }

void ConsentInformation::LoadForm(FormLoaded done) {
  // Decided when the load is asked for: an Update made after this call, but before the completion
  // runs, does not turn the error into a form.
  const bool ok = S().updated;
  MainThread::Post([done = std::move(done), ok] {
    if (!done) return;
    if (ok) {
      done(std::make_shared<LocalConsentForm>(), std::nullopt);
    } else {
      done(nullptr, AdError{3, "no consent information: update it first"});
    }
  });
}

ConsentStatus ConsentInformation::status() {
  if (!S().updated) return ConsentStatus::Unknown;
  const ConsentStatus status = ServiceConfig::services().consentStatus;
  // Any answer counts, not just agreement: Required with a stored 2 (declined) gives Obtained. The
  // other settings pass through unchanged.
  if (status == ConsentStatus::Required && choice() != ConsentChoice::None) {
    return ConsentStatus::Obtained;
  }
  return status;
}

ConsentChoice ConsentInformation::choice() {
  if (S().answered != ConsentChoice::None) return S().answered;
  if (!PlayerPrefs::current() || !PlayerPrefs::HasKey(kConsentChoiceKey))
    return ConsentChoice::None;
  const int stored = PlayerPrefs::GetInt(kConsentChoiceKey, 0);
  if (stored == static_cast<int>(ConsentChoice::Agreed)) return ConsentChoice::Agreed;
  if (stored == static_cast<int>(ConsentChoice::Declined)) return ConsentChoice::Declined;
  // A stored 7, for example, is treated as no answer, so a Required status stays Required and the
  // form can be shown again.
  Log::Warning("consent: stored answer " + std::to_string(stored) + " unknown, asking again");
  return ConsentChoice::None;
}

int ConsentInformation::formsShown() { return S().shown; }

void ConsentInformation::Reset() { S() = ConsentState{}; }

AdRequest DefaultAdRequest() {
  AdRequest request;
  const ConsentChoice choice = ConsentInformation::choice();
  const bool noConsentNeeded = ConsentInformation::status() == ConsentStatus::NotRequired;
  // Agreed gives false and Declined gives true, even where no consent is needed. With no answer it
  // is false only for NotRequired; before an update the status is Unknown, so the request stays
  // non-personalised.
  request.nonPersonalizedAds =
      !(choice == ConsentChoice::Agreed || (choice == ConsentChoice::None && noConsentNeeded));
  return request;
}

}  // namespace lw
