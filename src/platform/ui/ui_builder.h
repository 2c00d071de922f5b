// Small builders for screens made in code: stretched and placed UI objects, pictures,
// labels, buttons with an optional icon and caption, a dimmed full-screen dialog with a
// centred box, and click listeners that reach their target through a weak handle. Every
// look (colours, sprites, text sizes, wrapping) is the caller's to pass: screens differ
// and keep their own looks. Call them inside a build (Engine::BeginBuild) so fields are
// set before the new objects wake. Depends on core/ and ui_elements.h.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <utility>

#include "platform/core/object.h"
#include "platform/ui/ui_elements.h"

namespace lw::ui_build {

inline constexpr glm::vec4 kWhite{1, 1, 1, 1};

// Anchor points of a parent rect.
inline constexpr glm::vec2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1};
inline constexpr glm::vec2 kLeft{0, 0.5f}, kCentre{0.5f, 0.5f}, kRight{1, 0.5f};
inline constexpr glm::vec2 kBottomLeft{0, 0}, kBottom{0.5f, 0}, kBottomRight{1, 0};

// How a label draws; the defaults are those of a fresh Text.
struct TextStyle {
  TextAnchor alignment = TextAnchor::MiddleCenter;
  glm::vec4 color = kWhite;
  FontStyle fontStyle = FontStyle::Normal;
  bool wrap = true;
};

// An object with a rect transform stretched over its parent; `active` false leaves it
// inactive.
GameObject* Node(const std::string& name, Transform* parent, bool active = true);
// An object whose rect spans the given anchors of its parent, less the insets (left,
// bottom, right, top).
GameObject* Stretched(const std::string& name, Transform* parent, glm::vec2 anchorMin,
                      glm::vec2 anchorMax, glm::vec4 insets = glm::vec4(0));
// An object of a fixed size at one anchor point of its parent.
GameObject* Placed(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 position,
                   glm::vec2 size, bool active = true);
// A screen-space canvas on a new object (a root when `parent` is null).
Canvas* MakeCanvas(const std::string& name, Transform* parent, glm::vec2 referenceResolution,
                   float matchWidthOrHeight, int sortingOrder = 0);

Image* AddImage(GameObject* go, const std::string& sprite, glm::vec4 color,
                bool raycastTarget = true);
// A placed picture.
Image* Picture(const std::string& name, Transform* parent, const std::string& sprite,
               glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec4 color = kWhite,
               bool raycastTarget = true);
// Text that takes no pointer hits.
Text* AddText(GameObject* go, const std::string& text, int fontSize, const TextStyle& style = {});
// Placed text that takes no pointer hits.
Text* Label(const std::string& name, Transform* parent, const std::string& text, int fontSize,
            glm::vec2 anchor, glm::vec2 position, glm::vec2 size, const TextStyle& style = {},
            bool active = true);

// The background picture (taking pointer hits) and the Button of a button object.
Button* AddButton(GameObject* go, const std::string& sprite, glm::vec4 color);

// What a button shows over its background: a caption, an icon, or both. An icon turned by
// `iconTurn` degrees reuses one picture for both directions (arrows).
struct ButtonFace {
  std::string caption;
  std::string icon;
  float iconTurn = 0;
};
ButtonFace Icon(std::string icon, float turn = 0);
ButtonFace Caption(std::string caption, std::string icon = {}, float turn = 0);

// The caption's font size on a button of that size: it fits the button's height and the
// caption's width (a caption under an icon gets a smaller share of the height).
int CaptionFontSize(glm::vec2 size, const std::string& caption, bool underIcon);

// A placed button with its face. Alone, an icon or a caption is centred; with both, a
// wide button (wider than 1.5 x its height) puts the icon ("Icon") at its left and the
// caption ("Caption") in the rest, a square one the icon above the caption. Captions are
// white, centred and do not wrap.
Button* MakeButton(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 position,
                   glm::vec2 size, const std::string& sprite, glm::vec4 color,
                   const ButtonFace& face = {});

// The looks of a dialog.
struct DialogStyle {
  glm::vec4 dimColor{0, 0, 0, 0.6f};  // the full-screen backdrop, which holds the pointer
  std::string boxSprite = "panel";
  glm::vec4 boxColor = kWhite;
  int titleSize = 44;
  float titleHeight = 60;  // the title spans the box's width less 40, 24 below its top
  TextStyle title;
};

struct Dialog {
  GameObject* root = nullptr;  // the backdrop, stretched over the parent
  Transform* box = nullptr;    // "Box", centred in the safe area, with its "Title"
};
// Inactive unless `active`.
Dialog MakeDialog(const std::string& name, Transform* parent, glm::vec2 size,
                  const std::string& title, const DialogStyle& style, bool active = false);

// The look of the engine's own screens (the consent form, the video break): plain unless
// the game hands its own at start-up (SetSkin), so those screens match the game's.
struct Skin {
  std::string screenSprite;                       // the full-screen backdrop
  glm::vec4 screenColor{0.05f, 0.05f, 0.08f, 1};  // opaque: nothing shows through
  std::string boxSprite;
  glm::vec4 boxColor{0.16f, 0.18f, 0.24f, 1};
  std::string buttonSprite;
  glm::vec4 buttonColor{0.2f, 0.45f, 0.8f, 1};
  glm::vec4 secondaryColor{0.3f, 0.3f, 0.35f, 1};
  ColorBlock buttonTints;
  FontStyle titleFace = FontStyle::Normal;
  FontStyle captionFace = FontStyle::Normal;
};
const Skin& CurrentSkin();
void SetSkin(const Skin& skin);

// An action on `target` that does nothing once the target is gone (a button outliving
// it, or pressed during a scene switch).
template <class T, class F>
std::function<void()> Bound(const Ref<T>& target, F call) {
  return [target, call] {
    if (T* t = target.get()) call(*t);
  };
}
template <class T, class F>
std::function<void()> Bound(T* target, F call) {
  return Bound(Ref<T>(target), std::move(call));
}

// A click listener running `call` on the target while it exists; a null button is left
// alone.
template <class T, class F>
void OnClick(Button* button, const Ref<T>& target, F call) {
  if (button) button->onClick.AddListener(Bound(target, std::move(call)));
}
template <class T, class F>
void OnClick(Button* button, T* target, F call) {
  OnClick(button, Ref<T>(target), std::move(call));
}

}  // namespace lw::ui_build
