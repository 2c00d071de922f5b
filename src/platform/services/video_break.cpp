// The full-screen video break: its card, countdown and close control.
#include "platform/services/video_break.h"

#include <cmath>

#include "platform/core/class_state.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_builder.h"

namespace lw {
namespace {

// Builds a canvas with the card, countdown and close button, and runs it as a component. Show
// fills in its fields and records it as the current break; Start then stops game time and Update
// counts down. The countdown, Close and OnDestroy all meet in End, which acts only the first time:
// it restores the time scale, reports through onEnd and removes the object.
Ref<VideoBreak> shown;

const ClassState kBreakState{ClassField("VideoBreak current", shown)};

}  // namespace

VideoBreak* VideoBreak::Show(const VideoCard& card, float seconds,
                             std::function<void(bool earned)> onEnd) {
  Engine& engine = Engine::current();
  engine.BeginBuild();
  // Sorted over every game canvas.
  GameObject* root =
      ui_build::MakeCanvas(kVideoBreakName, nullptr, {800, 600}, 0.5f, 1000)->gameObject();
  Transform* r = root->transform();

  // Takes every pointer hit under the break, and hides what it covers.
  const ui_build::Skin& skin = ui_build::CurrentSkin();
  ui_build::AddImage(ui_build::Node("VideoBreakShade", r), skin.screenSprite, skin.screenColor);

  GameObject* cardGo = ui_build::Placed("VideoBreakCard", r, {0.5f, 0.5f}, {0, 10}, {460, 380});
  ui_build::AddImage(cardGo, skin.boxSprite, skin.boxColor);
  Transform* c = cardGo->transform();
  Image* picture = ui_build::Picture("VideoBreakPicture", c, card.picture, {0.5f, 1}, {0, -20},
                                     {420, 220}, ui_build::kWhite, false);
  picture->preserveAspect = true;
  ui_build::Label("VideoBreakTitle", c, card.title, 34, {0.5f, 0}, {0, 96}, {440, 44},
                  {.fontStyle = skin.titleFace, .wrap = false});
  ui_build::Label("VideoBreakCaption", c, card.caption, 20, {0.5f, 0}, {0, 52}, {440, 40});

  auto* self = root->AddComponent<VideoBreak>();
  self->remaining = seconds;
  self->onEnd = std::move(onEnd);
  self->countdown =
      ui_build::Label("VideoBreakCountdown", r, "", 22, {0, 1}, {110, -30}, {200, 40});

  GameObject* close = ui_build::Placed(kVideoBreakCloseName, r, {1, 1}, {-40, -40}, {56, 56});
  Button* button = ui_build::AddButton(close, skin.buttonSprite, skin.secondaryColor);
  button->colors = skin.buttonTints;
  ui_build::Label("VideoBreakCloseLabel", close->transform(), "X", 28, {0.5f, 0.5f}, {0, 0},
                  {56, 56}, {.fontStyle = skin.captionFace});
  ui_build::OnClick(button, self, [](VideoBreak& b) { b.Close(); });
  // The corners' countdown and close button keep clear of a display cutout.
  RectTransform::Of(close)->insideSafeArea = true;
  RectTransform::Of(self->countdown->gameObject())->insideSafeArea = true;

  // The label was made empty, so the first number is written here rather than at the first Update.
  self->WriteCountdown();
  engine.DontDestroyOnLoad(root);
  engine.EndBuild();
  shown = self;
  return self;
}

VideoBreak* VideoBreak::current() { return shown.get(); }

void VideoBreak::Start() {
  savedTimeScale_ = Time::timeScale();
  Time::SetTimeScale(0);
  // Tells End there is a time scale to restore; a break ended before Start has changed nothing.
  suspended_ = true;
}

void VideoBreak::Update() {
  // End has let game time run again; a late Update must not stop it once more.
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
    // Rounded up: 4.2 shows 5 and 0.3 still shows 1, as Update ends the break at 0 before writing.
    countdown->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(remaining)));
  }
}

void VideoBreak::Close() { End(false); }

void VideoBreak::End(bool earned) {
  if (ended_) return;
  // Set before the callback and the removal below, so a Close from onEnd or a later OnDestroy
  // returns at once and the result is reported once.
  ended_ = true;
  if (suspended_) Time::SetTimeScale(savedTimeScale_);
  // A later Show may have replaced this break as the current one; ending the older must not clear
  // the newer.
  if (shown == this) shown = nullptr;
  auto done = std::move(onEnd);
  onEnd = nullptr;
  if (done) done(earned);
  // OnDestroy also leads here, so removal is requested only if none is pending.
  if (!IsRemovalPending() && !gameObject()->IsRemovalPending()) lw::Destroy(gameObject());
}

// Removal from outside counts as not earned; after a normal end this does nothing.
void VideoBreak::OnDestroy() { End(false); }

}  // namespace lw
