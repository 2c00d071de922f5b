// The menus' builders: their looks on the shared UI builders, plus the broadcast submit.
#include "scenes/menu_scene_ui.h"

#include <utility>

#include "art/sprites.h"
#include "framework/kite_button.h"
#include "framework/kite_tweener.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_elements.h"

namespace scenes::menu_ui {

namespace {

namespace ui = lw::ui_build;

// A configurable button's own submit runs only its own action; the menu controllers
// learn of presses by the broadcast, so a submit is broadcast here as a press as well.
class SubmitBroadcast final : public lw::Behaviour, public lw::ISubmitHandler {
 public:
  void OnSubmit(const lw::BaseEventData&) override {
    if (gameObject()->activeInHierarchy()) KiteButton::buttonDown.Raise(gameObject()->name);
  }
};

}  // namespace

lw::GameObject* Canvas(const std::string& name, int sortingOrder) {
  art::RegisterSprites();  // once per program: the pictures these screens name
  lw::GameObject* go =
      ui::MakeCanvas(name, nullptr, kReferenceResolution, 0.5f, sortingOrder)->gameObject();
  lw::RectTransform::Of(go);
  return go;
}

lw::GameObject* Group(const std::string& name, lw::Transform* parent) {
  return ui::Node(name, parent);
}

lw::GameObject* Panel(const std::string& name, lw::Transform* parent, glm::vec4 colour,
                      bool active) {
  lw::GameObject* go = Group(name, parent);
  ui::AddImage(go, "Panel", colour);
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

KiteTweener* SlideTweener(lw::GameObject* panel) {
  return panel ? panel->GetComponent<KiteTweener>() : nullptr;
}

lw::Image* Picture(const std::string& name, lw::Transform* parent, const std::string& sprite,
                   glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec4 colour) {
  return ui::Picture(name, parent, sprite, anchor, position, size, colour);
}

lw::Text* Label(const std::string& name, lw::Transform* parent, const std::string& text,
                glm::vec2 anchor, glm::vec2 position, glm::vec2 size, int fontSize) {
  return ui::Label(name, parent, text, fontSize, anchor, position, size);
}

lw::Button* MenuButton(const std::string& name, lw::Transform* parent, const std::string& caption,
                       glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                       std::function<void()> onClick) {
  lw::GameObject* go = ui::Placed(name, parent, anchor, position, size);
  lw::Button* button = ui::AddButton(go, "Button", {0.16f, 0.42f, 0.85f, 1});
  go->AddComponent<KiteButton>();
  if (onClick) {
    button->onClick.AddListener(std::move(onClick));
  } else {
    go->AddComponent<SubmitBroadcast>();
  }
  if (!caption.empty()) {
    lw::Text* text = Label(name + "_Caption", go->transform(), caption, ui::kCentre, {0, 0}, size,
                           size.y > 50 ? 26 : 20);
    lw::RectTransform::Of(text->gameObject())->Stretch();
  }
  return button;
}

lw::Slider* LabelledSlider(const std::string& name, lw::Transform* parent,
                           const std::string& caption, glm::vec2 anchor, glm::vec2 position,
                           float minValue, float maxValue) {
  Label(name + "_Caption", parent, caption, anchor, position - glm::vec2(250, 0), {220, 40}, 24);
  lw::GameObject* go = ui::Placed(name, parent, anchor, position + glm::vec2(60, 0), {320, 28});
  ui::AddImage(go, "", {0.2f, 0.2f, 0.25f, 1});
  auto* slider = go->AddComponent<lw::Slider>();
  slider->minValue = minValue;
  slider->maxValue = maxValue;
  lw::GameObject* fill = ui::Node(name + "_Fill", go->transform());
  ui::AddImage(fill, "", {0.2f, 0.7f, 0.3f, 1});
  slider->fillRect = lw::RectTransform::Of(fill);
  return slider;
}

lw::Toggle* LabelledToggle(const std::string& name, lw::Transform* parent,
                           const std::string& caption, glm::vec2 anchor, glm::vec2 position) {
  Label(name + "_Caption", parent, caption, anchor, position - glm::vec2(200, 0), {300, 40}, 24);
  lw::GameObject* go = ui::Placed(name, parent, anchor, position, {44, 44});
  ui::AddImage(go, "", {0.9f, 0.9f, 0.9f, 1});
  auto* toggle = go->AddComponent<lw::Toggle>();
  toggle->graphic = ui::Picture(name + "_Check", go->transform(), "Tick", ui::kCentre, {0, 0},
                                {32, 32}, {0.1f, 0.6f, 0.2f, 1}, false);
  return toggle;
}

lw::Scrollbar* SideScrollbar(const std::string& name, lw::Transform* parent) {
  lw::GameObject* go = ui::Node(name, parent);
  lw::RectTransform* rect = lw::RectTransform::Of(go);
  rect->SetAnchors({1, 0.15f}, {1, 0.85f});
  rect->pivot = {1, 0.5f};
  rect->sizeDelta = {24, 0};
  rect->anchoredPosition = {-16, 0};
  ui::AddImage(go, "", {0.15f, 0.15f, 0.2f, 0.8f});
  auto* bar = go->AddComponent<lw::Scrollbar>();
  bar->direction = lw::ScrollbarDirection::TopToBottom;
  lw::GameObject* handle = ui::Node(name + "_Handle", go->transform());
  ui::AddImage(handle, "", {0.8f, 0.8f, 0.85f, 1});
  bar->handleRect = lw::RectTransform::Of(handle);
  return bar;
}

}  // namespace scenes::menu_ui
