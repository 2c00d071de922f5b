// Small builders for the menu scenes' screens, with the menus' looks, over the shared UI
// builders (platform/ui/ui_builder.h): a canvas, full-screen panels that slide in by a
// tweener, labels, pictures and configurable buttons (a picture, a toolkit button and a
// KiteButton, so every press is broadcast by the button's object name and scripts can
// `press` it). Sizes are canvas units of a 1280 x 720 reference screen.
// Depends on platform/core, platform/ui, art/sprites.h and framework (KiteButton, KiteTweener).
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>

namespace lw {
class GameObject;
class Transform;
class Text;
class Image;
class Button;
class Slider;
class Toggle;
class Scrollbar;
}  // namespace lw

class KiteTweener;

namespace scenes::menu_ui {

inline constexpr glm::vec2 kReferenceResolution{1280, 720};

// A screen-space canvas (scaled from the reference resolution) on a new root object; the
// first one registers the UI pictures (art/sprites.h).
lw::GameObject* Canvas(const std::string& name, int sortingOrder = 0);
// An empty UI object, stretched over its parent.
lw::GameObject* Group(const std::string& name, lw::Transform* parent);
// A full-screen panel with a background picture and a tweener that slides it in from
// the right each time it becomes active. `active` false builds it hidden.
lw::GameObject* Panel(const std::string& name, lw::Transform* parent, glm::vec4 colour,
                      bool active);
// A picture of fixed size at an anchor of its parent.
lw::Image* Picture(const std::string& name, lw::Transform* parent, const std::string& sprite,
                   glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                   glm::vec4 colour = {1, 1, 1, 1});
lw::Text* Label(const std::string& name, lw::Transform* parent, const std::string& text,
                glm::vec2 anchor, glm::vec2 position, glm::vec2 size, int fontSize = 28);
// A configurable button with a caption; `onClick` (optional) is bound to its click,
// which a keyboard or gamepad submit also fires. A button without one is dispatched by
// name by the menu controllers: a submit on it is broadcast like a press, so a gamepad
// drives those screens too.
lw::Button* MenuButton(const std::string& name, lw::Transform* parent, const std::string& caption,
                       glm::vec2 anchor, glm::vec2 position, glm::vec2 size = {260, 64},
                       std::function<void()> onClick = {});
lw::Slider* LabelledSlider(const std::string& name, lw::Transform* parent,
                           const std::string& caption, glm::vec2 anchor, glm::vec2 position,
                           float minValue, float maxValue);
lw::Toggle* LabelledToggle(const std::string& name, lw::Transform* parent,
                           const std::string& caption, glm::vec2 anchor, glm::vec2 position);
// A vertical scroll bar along the right edge of its parent.
lw::Scrollbar* SideScrollbar(const std::string& name, lw::Transform* parent);

// The tweener that slides a panel in (added by Panel).
KiteTweener* SlideTweener(lw::GameObject* panel);

}  // namespace scenes::menu_ui
