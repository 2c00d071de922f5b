// The menus' wiring over the UI style (art/ui_style.h): a canvas, full-screen screens that
// slide in by a tweener, and configurable buttons (a style button and a KiteButton, so
// every press is broadcast by the button's object name and scripts can `press` it). The
// looks are the style's; sizes are canvas units of a 1280 x 720 reference screen.
// Depends on platform/core, platform/ui, art/ui_style.h and framework (KiteButton,
// KiteTweener).
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "art/ui_style.h"

namespace lw {
class GameObject;
class Transform;
class Button;
}  // namespace lw

class KiteTweener;

namespace menu_ui {

inline constexpr glm::vec2 kReferenceResolution{1280, 720};

// A screen-space canvas (scaled from the reference resolution) on a new root object; the
// first one registers the UI style's pictures.
lw::GameObject* Canvas(const std::string& name, int sortingOrder = 0);
// An empty UI object, stretched over its parent.
lw::GameObject* Group(const std::string& name, lw::Transform* parent);
// A full-screen screen on the style's backdrop (`backdrop` false: see-through) with a
// tweener that slides it in from the right each time it becomes active. `active` false
// builds it hidden.
lw::GameObject* Panel(const std::string& name, lw::Transform* parent, bool active,
                      bool backdrop = true);
// A configurable button with a caption; `onClick` (optional) is bound to its click,
// which a keyboard or gamepad submit also fires. A button without one is dispatched by
// name by the menu controllers: a submit on it is broadcast like a press, so a gamepad
// drives those screens too.
lw::Button* MenuButton(const std::string& name, lw::Transform* parent, const std::string& caption,
                       glm::vec2 anchor, glm::vec2 position, glm::vec2 size = {260, 64},
                       std::function<void()> onClick = {},
                       art::style::Tone tone = art::style::Tone::Primary);
// The same on an icon and a caption (an icon at the left of a wide button).
lw::Button* MenuButton(const std::string& name, lw::Transform* parent,
                       const art::style::ButtonFace& face, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size, std::function<void()> onClick, art::style::Tone tone);
// Makes an existing button a menu button (the KiteButton and the broadcast submit).
void WireMenuButton(lw::Button* button, std::function<void()> onClick);

// The tweener that slides a panel in (added by Panel).
KiteTweener* SlideTweener(lw::GameObject* panel);

}  // namespace menu_ui
