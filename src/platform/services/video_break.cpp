// The full-screen video break: its card, countdown and close control.
#include "platform/services/video_break.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace lw {
namespace {

Ref<VideoBreak> current;

GameObject* Child(GameObject* parent, const std::string& name) {
  return Engine::Current().CreateGameObject(name, parent->transform());
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, int size,
            glm::vec2 anchor, glm::vec2 pos, glm::vec2 rectSize) {
  GameObject* go = Child(parent, name);
  RectTransform::Of(go)->Place(anchor, pos, rectSize);
  auto* label = go->AddComponent<Text>();
  label->text = text;
  label->fontSize = size;
  label->alignment = TextAnchor::MiddleCenter;
  label->raycastTarget = false;
  return label;
}

}  // namespace

VideoBreak* VideoBreak::Show(const VideoCard& card, float seconds,
                             std::function<void(bool earned)> onEnd) {
  Engine& engine = Engine::Current();
  engine.BeginBuild();
  GameObject* root = engine.CreateGameObject(kVideoBreakName);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = 1000;  // over every game canvas
  canvas->referenceResolution = {800, 600};
  canvas->matchWidthOrHeight = 0.5f;

  GameObject* shade = Child(root, "VideoBreakShade");
  RectTransform::Of(shade)->Stretch();
  auto* dark = shade->AddComponent<Image>();
  dark->color = {0.02f, 0.02f, 0.05f, 0.96f};  // takes every pointer hit under the break

  GameObject* cardGo = Child(root, "VideoBreakCard");
  RectTransform::Of(cardGo)->Place({0.5f, 0.5f}, {0, 10}, {460, 380});
  auto* cardImage = cardGo->AddComponent<Image>();
  cardImage->color = {0.16f, 0.18f, 0.24f, 1};
  GameObject* picture = Child(cardGo, "VideoBreakPicture");
  RectTransform::Of(picture)->Place({0.5f, 1}, {0, -20}, {420, 220});
  auto* pictureImage = picture->AddComponent<Image>();
  pictureImage->sprite = Sprite{card.picture};
  pictureImage->preserveAspect = true;
  pictureImage->raycastTarget = false;
  Label(cardGo, "VideoBreakTitle", card.title, 34, {0.5f, 0}, {0, 110}, {440, 44});
  Label(cardGo, "VideoBreakCaption", card.caption, 20, {0.5f, 0}, {0, 64}, {440, 40});

  auto* self = root->AddComponent<VideoBreak>();
  self->remaining = seconds;
  self->onEnd = std::move(onEnd);
  self->countdown = Label(root, "VideoBreakCountdown", "", 22, {0, 1}, {110, -30}, {200, 40});

  GameObject* close = Child(root, kVideoBreakCloseName);
  RectTransform::Of(close)->Place({1, 1}, {-40, -40}, {56, 56});
  close->AddComponent<Image>()->color = {0.3f, 0.3f, 0.35f, 1};
  auto* button = close->AddComponent<Button>();
  Label(close, "VideoBreakCloseLabel", "X", 28, {0.5f, 0.5f}, {0, 0}, {56, 56});
  Ref<VideoBreak> weak = self;
  button->onClick.AddListener([weak] {
    if (weak) weak->Close();
  });

  self->WriteCountdown();
  engine.DontDestroyOnLoad(root);
  engine.EndBuild();
  current = self;
  return self;
}

VideoBreak* VideoBreak::Current() { return current.get(); }

void VideoBreak::Start() {
  savedTimeScale_ = Time::timeScale();
  Time::SetTimeScale(0);
  suspended_ = true;
}

void VideoBreak::Update() {
  if (ended_) return;
  // The game may set its time scale meanwhile (a pause key): keep it for afterwards.
  if (Time::timeScale() != 0) {
    savedTimeScale_ = Time::timeScale();
    Time::SetTimeScale(0);
  }
  remaining -= Time::unscaledDeltaTime();
  if (remaining <= 0) {
    End(true);
    return;
  }
  WriteCountdown();
}

void VideoBreak::WriteCountdown() {
  if (countdown) {
    countdown->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(remaining)));
  }
}

void VideoBreak::Close() { End(false); }

void VideoBreak::End(bool earned) {
  if (ended_) return;
  ended_ = true;
  if (suspended_) Time::SetTimeScale(savedTimeScale_);
  if (current == this) current = nullptr;
  auto done = std::move(onEnd);
  onEnd = nullptr;
  if (done) done(earned);
  if (!IsRemovalPending() && !gameObject()->IsRemovalPending()) lw::Destroy(gameObject());
}

void VideoBreak::OnDestroy() { End(false); }

}  // namespace lw
