// The shared panel builders.
#include "rewards/panel_kit.h"

#include "platform/core/engine.h"
#include "platform/core/transform.h"

namespace panel_kit {

lw::GameObject* Node(const std::string& name, lw::Transform* parent, bool active) {
  lw::GameObject* go = lw::NewGameObject(name, parent);
  lw::RectTransform::Of(go);
  go->SetActive(active);
  return go;
}

lw::GameObject* Placed(const std::string& name, lw::Transform* parent, glm::vec2 anchor,
                       glm::vec2 position, glm::vec2 size, bool active) {
  lw::GameObject* go = Node(name, parent, active);
  lw::RectTransform::Of(go)->Place(anchor, position, size);
  return go;
}

lw::Image* AddImage(lw::GameObject* go, const std::string& sprite, glm::vec4 color,
                    bool raycastTarget) {
  auto* image = go->AddComponent<lw::Image>();
  image->sprite = lw::Sprite{sprite};
  image->color = color;
  image->raycastTarget = raycastTarget;
  return image;
}

lw::Text* Label(const std::string& name, lw::Transform* parent, const std::string& text,
                int fontSize, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                glm::vec4 color) {
  auto* label = Placed(name, parent, anchor, position, size)->AddComponent<lw::Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->alignment = lw::TextAnchor::MiddleCenter;
  label->color = color;
  label->raycastTarget = false;
  return label;
}

lw::Button* MakeButton(const std::string& name, lw::Transform* parent, glm::vec2 anchor,
                       glm::vec2 position, glm::vec2 size, const std::string& caption,
                       glm::vec4 color) {
  lw::GameObject* go = Placed(name, parent, anchor, position, size);
  AddImage(go, "button", color);
  auto* button = go->AddComponent<lw::Button>();
  if (!caption.empty()) {
    Label("Caption", go->transform(), caption, static_cast<int>(size.y * 0.42f), kCentre, {0, 0},
          size);
  }
  return button;
}

Dialog MakeDialog(const std::string& name, lw::Transform* parent, glm::vec2 size,
                  const std::string& title, bool active) {
  lw::GameObject* root = Node(name, parent, active);
  AddImage(root, "", kDimColor);
  lw::GameObject* box = Placed("Box", root->transform(), kCentre, {0, 0}, size);
  AddImage(box, "panel", kPanelColor);
  Label("Title", box->transform(), title, 40, kTop, {0, -24}, {size.x - 40, 56});
  return {root, box->transform()};
}

}  // namespace panel_kit
