// The menus' wiring on the UI style, plus the broadcast submit.
#include "scenes/menu_scene_ui.h"

#include <utility>

#include "framework/kite_button.h"
#include "framework/kite_tweener.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_elements.h"

namespace menu_ui {

namespace {

namespace ui = lw::ui_build;
namespace style = art::style;

// A configurable button's own submit runs only its own action; the menu controllers
// learn of presses by the broadcast, so a submit is broadcast here as a press as well.
class SubmitBroadcast final : public lw::Behaviour, public lw::ISubmitHandler {
 public:
  // A button in a hidden panel may still be the selected one, so the check on the whole hierarchy
  // keeps it from sending presses for a screen that is not showing.
  void OnSubmit(const lw::BaseEventData&) override {
    if (gameObject()->activeInHierarchy()) KiteButton::buttonDown.Raise(gameObject()->name);
  }
};

}  // namespace

lw::GameObject* Canvas(const std::string& name, int sortingOrder) {
  style::RegisterLook();  // once per program: the pictures these screens name
  lw::Canvas* canvas = ui::MakeCanvas(name, nullptr, kReferenceResolution, 0.5f, sortingOrder);
  // A wide phone keeps every screen's full height; the extra width goes to the sides.
  canvas->screenMatchMode = lw::ScreenMatchMode::Expand;
  lw::GameObject* go = canvas->gameObject();
  lw::RectTransform::Of(go);
  return go;
}

lw::GameObject* Group(const std::string& name, lw::Transform* parent) {
  return ui::Node(name, parent);
}

lw::GameObject* Panel(const std::string& name, lw::Transform* parent, bool active, bool backdrop) {
  lw::GameObject* go = Group(name, parent);
  lw::RectTransform::Of(go)->childrenInsideSafeArea = true;  // the backdrop reaches the edges
  if (backdrop) {
    style::AddScreen(go);
  } else {
    ui::AddImage(go, "", style::kClear);  // still holds the pointer over what is under it
  }
  auto* tween = go->AddComponent<KiteTweener>();
  tween->selectedType = TweenerType::Position;
  tween->timetoFinishTween = 0.35f;
  tween->ease = Ease::EaseOutQuad;
  tween->OutX = 12;  // anchored at 0: slides in from 1200 units to the right
  tween->OutY = 0;
  tween->ValidateSettings();
  if (!active) go->SetActive(false);
  return go;
}

// Returns null both for a null panel and for one without a tweener, so callers must check before
// use.
KiteTweener* SlideTweener(lw::GameObject* panel) {
  return panel ? panel->GetComponent<KiteTweener>() : nullptr;
}

void WireMenuButton(lw::Button* button, std::function<void()> onClick) {
  lw::GameObject* go = button->gameObject();
  go->AddComponent<KiteButton>();
  if (onClick) {
    button->onClick.AddListener(std::move(onClick));
  } else {
    go->AddComponent<SubmitBroadcast>();
  }
}

lw::Button* MenuButton(const std::string& name, lw::Transform* parent,
                       const style::ButtonFace& face, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size, std::function<void()> onClick, style::Tone tone) {
  lw::Button* button = style::Button(name, parent, anchor, position, size, face, tone);
  WireMenuButton(button, std::move(onClick));
  return button;
}

lw::Button* MenuButton(const std::string& name, lw::Transform* parent, const std::string& caption,
                       glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                       std::function<void()> onClick, style::Tone tone) {
  return MenuButton(name, parent, style::Caption(caption), anchor, position, size,
                    std::move(onClick), tone);
}

}  // namespace menu_ui
