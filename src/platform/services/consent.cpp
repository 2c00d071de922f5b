// The local consent service: the settings' status, the form panel and its answers.
#include "platform/services/consent.h"

#include "platform/core/dispatcher.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/ui_elements.h"

namespace lw {
namespace {

struct ConsentState {
  bool updated = false;
  std::optional<ConsentStatus> answered;  // the user's answer on a form
  int shown = 0;
};

ConsentState& S() {
  static ConsentState s;
  return s;
}

GameObject* Child(GameObject* parent, const std::string& name) {
  return Engine::Current().CreateGameObject(name, parent->transform());
}

void AddLabel(GameObject* parent, const std::string& name, const std::string& text, int size,
              glm::vec2 pos, glm::vec2 rectSize) {
  GameObject* go = Child(parent, name);
  RectTransform::Of(go)->Place({0.5f, 0.5f}, pos, rectSize);
  auto* label = go->AddComponent<Text>();
  label->text = text;
  label->fontSize = size;
  label->alignment = TextAnchor::MiddleCenter;
  label->raycastTarget = false;
}

class LocalConsentForm : public ConsentForm {
 public:
  void Show(std::function<void(std::optional<AdError>)> dismissed) override {
    if (!Engine::HasCurrent()) {
      MainThread::Post([dismissed] { dismissed(AdError{1, "no screen to show the form on"}); });
      return;
    }
    ++S().shown;
    Engine& engine = Engine::Current();
    engine.BeginBuild();
    GameObject* root = engine.CreateGameObject(kConsentFormName);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = 900;
    canvas->matchWidthOrHeight = 0.5f;
    GameObject* shade = Child(root, "ConsentShade");
    RectTransform::Of(shade)->Stretch();
    shade->AddComponent<Image>()->color = {0.05f, 0.05f, 0.08f, 0.95f};
    AddLabel(root, "ConsentTitle", "Your privacy", 34, {0, 150}, {600, 50});
    AddLabel(root, "ConsentText",
             "We show opt-in videos for rewards. Our advertising partner may use data\n"
             "about this device to choose them. You can change this later in the settings.",
             18, {0, 60}, {640, 110});
    Ref<GameObject> form = root;
    auto answer = [form, dismissed](const char*) {
      if (!form) return;  // answered already
      S().answered = ConsentStatus::Obtained;
      lw::Destroy(form.get());
      MainThread::Post([dismissed] { dismissed(std::nullopt); });
    };
    auto button = [&](const char* name, const char* text, float x) {
      GameObject* go = Child(root, name);
      RectTransform::Of(go)->Place({0.5f, 0.5f}, {x, -90}, {220, 60});
      go->AddComponent<Image>()->color = {0.2f, 0.45f, 0.8f, 1};
      auto* b = go->AddComponent<Button>();
      AddLabel(go, std::string(name) + "Label", text, 22, {0, 0}, {220, 60});
      b->onClick.AddListener([answer, name] { answer(name); });
    };
    button(kConsentAgreeName, "Agree", -130);
    button(kConsentDeclineName, "Decline", 130);
    engine.DontDestroyOnLoad(root);
    engine.EndBuild();
  }
};

}  // namespace

void ConsentInformation::Update(const ConsentRequestParameters& params, Done done) {
  (void)params;  // the local service asks no server
  const bool fails = ProductConfig::Get().services.consentUpdateFails;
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

ConsentStatus ConsentInformation::Status() {
  if (!S().updated) return ConsentStatus::Unknown;
  if (S().answered) return *S().answered;
  return ProductConfig::Get().services.consentStatus;
}

int ConsentInformation::formsShown() { return S().shown; }

void ConsentInformation::Reset() { S() = ConsentState{}; }

}  // namespace lw
