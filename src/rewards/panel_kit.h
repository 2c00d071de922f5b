// Small UI builders shared by the reward and promotion panels: stretched and placed
// nodes, pictures, labels, buttons with a caption, and a dimmed full-screen dialog with a
// centred box. Call them inside a build (Engine::BeginBuild). Depends on platform/core, ui.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/ui_elements.h"

namespace panel_kit {

inline constexpr glm::vec4 kPanelColor{0.12f, 0.14f, 0.19f, 0.96f};
inline constexpr glm::vec4 kDimColor{0, 0, 0, 0.6f};
inline constexpr glm::vec4 kPrimary{1.0f, 0.62f, 0.1f, 1};
inline constexpr glm::vec4 kSecondary{0.32f, 0.36f, 0.42f, 1};
inline constexpr glm::vec4 kWhite{1, 1, 1, 1};
inline constexpr glm::vec4 kGold{1.0f, 0.84f, 0.2f, 1};
inline constexpr glm::vec2 kCentre{0.5f, 0.5f};
inline constexpr glm::vec2 kTop{0.5f, 1};
inline constexpr glm::vec2 kBottom{0.5f, 0};

lw::GameObject* Node(const std::string& name, lw::Transform* parent, bool active = true);
lw::GameObject* Placed(const std::string& name, lw::Transform* parent, glm::vec2 anchor,
                       glm::vec2 position, glm::vec2 size, bool active = true);
lw::Image* AddImage(lw::GameObject* go, const std::string& sprite, glm::vec4 color,
                    bool raycastTarget = true);
lw::Text* Label(const std::string& name, lw::Transform* parent, const std::string& text,
                int fontSize, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                glm::vec4 color = kWhite);
lw::Button* MakeButton(const std::string& name, lw::Transform* parent, glm::vec2 anchor,
                       glm::vec2 position, glm::vec2 size, const std::string& caption,
                       glm::vec4 color = kPrimary);

struct Dialog {
  lw::GameObject* root = nullptr;
  lw::Transform* box = nullptr;
};
// Inactive unless `active`.
Dialog MakeDialog(const std::string& name, lw::Transform* parent, glm::vec2 size,
                  const std::string& title, bool active = false);

// The button calls `call` on the target while it exists.
template <class T, class F>
void OnClick(lw::Button* button, T* target, F call) {
  if (!button) return;
  lw::Ref<T> ref = target;
  button->onClick.AddListener([ref, call] {
    if (T* t = ref.get()) call(*t);
  });
}

}  // namespace panel_kit
