// The shared UI builders.
#include "platform/ui/ui_builder.h"

#include <algorithm>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace lw::ui_build {

namespace {
// One skin for the whole program, default-built until SetSkin. CurrentSkin returns a reference to
// it, so a reference kept by a caller shows later changes; widgets already built from its values
// do not follow.
Skin& TheSkin() {
  static Skin skin;
  return skin;
}
}  // namespace

const Skin& CurrentSkin() { return TheSkin(); }
void SetSkin(const Skin& skin) { TheSkin() = skin; }

// The base of the other node builders: RectTransform::Of adds a rect stretched over the parent,
// which callers then narrow.
GameObject* Node(const std::string& name, Transform* parent, bool active) {
  GameObject* go = NewGameObject(name, parent);
  RectTransform::Of(go);
  go->SetActive(active);
  return go;
}

GameObject* Stretched(const std::string& name, Transform* parent, glm::vec2 anchorMin,
                      glm::vec2 anchorMax, glm::vec4 insets) {
  GameObject* go = Node(name, parent);
  RectTransform* rect = RectTransform::Of(go);
  rect->Stretch(insets);
  // Has to follow Stretch, which resets the anchors to the whole parent. The insets then count
  // from the anchored part: anchors 0..0.5 in a parent 400 wide with a left inset of 10 give a
  // rect from 10 to 200.
  rect->SetAnchors(anchorMin, anchorMax);
  return go;
}

// The pivot is set to the anchor as well, so `position` is the gap from the matching edge: anchor
// {1, 0.5} with position {-10, 0} puts the rect's right edge 10 units inside the parent's.
GameObject* Placed(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 position,
                   glm::vec2 size, bool active) {
  GameObject* go = Node(name, parent, active);
  RectTransform::Of(go)->Place(anchor, position, size);
  return go;
}

// The scale mode keeps its default, ScaleWithScreenSize with MatchWidthOrHeight, which is what
// makes the reference resolution and the match given here count.
Canvas* MakeCanvas(const std::string& name, Transform* parent, glm::vec2 referenceResolution,
                   float matchWidthOrHeight, int sortingOrder) {
  auto* canvas = NewGameObject(name, parent)->AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
  canvas->referenceResolution = referenceResolution;
  canvas->matchWidthOrHeight = matchWidthOrHeight;
  return canvas;
}

// An empty sprite name gives a plain tinted rectangle, as MakeDialog uses for its backdrop.
Image* AddImage(GameObject* go, const std::string& sprite, glm::vec4 color, bool raycastTarget) {
  auto* image = go->AddComponent<Image>();
  image->sprite = Sprite{sprite};
  image->color = color;
  image->raycastTarget = raycastTarget;
  return image;
}

Image* Picture(const std::string& name, Transform* parent, const std::string& sprite,
               glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec4 color,
               bool raycastTarget) {
  return AddImage(Placed(name, parent, anchor, position, size), sprite, color, raycastTarget);
}

Text* AddText(GameObject* go, const std::string& text, int fontSize, const TextStyle& style) {
  auto* label = go->AddComponent<Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->alignment = style.alignment;
  label->color = style.color;
  label->fontStyle = style.fontStyle;
  label->wrap = style.wrap;
  // Labels take no pointer hits, so a press on a caption reaches the button beneath it.
  label->raycastTarget = false;
  return label;
}

Text* Label(const std::string& name, Transform* parent, const std::string& text, int fontSize,
            glm::vec2 anchor, glm::vec2 position, glm::vec2 size, const TextStyle& style,
            bool active) {
  return AddText(Placed(name, parent, anchor, position, size, active), text, fontSize, style);
}

Button* AddButton(GameObject* go, const std::string& sprite, glm::vec4 color) {
  AddImage(go, sprite, color);
  return go->AddComponent<Button>();
}

// The empty caption is what makes MakeButton treat the icon as standing alone and centre it.
ButtonFace Icon(std::string icon, float turn) { return ButtonFace{{}, std::move(icon), turn}; }

ButtonFace Caption(std::string caption, std::string icon, float turn) {
  return ButtonFace{std::move(caption), std::move(icon), turn};
}

// Takes the smaller of a size for the height and one for the length. For 200 x 60 and "Start"
// these are 0.42 * 60 = 25.2 and 1.3 * 200 / 6 = 43.3, so 25. The length is in bytes, so accented
// letters count more than once; the + 1 keeps an empty caption from dividing by zero.
int CaptionFontSize(glm::vec2 size, const std::string& caption, bool underIcon) {
  const float byHeight = (underIcon ? 0.26f : 0.42f) * size.y;
  const float byWidth = 1.3f * size.x / static_cast<float>(caption.size() + 1);
  return static_cast<int>(std::min(byHeight, byWidth));
}

// The button's own object carries the background and the Button; icon and caption are children
// that take no hits. Which of them exist depends only on which strings in `face` are not empty.
Button* MakeButton(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 position,
                   glm::vec2 size, const std::string& sprite, glm::vec4 color,
                   const ButtonFace& face) {
  GameObject* go = Placed(name, parent, anchor, position, size);
  Button* button = AddButton(go, sprite, color);
  Transform* t = go->transform();
  // Picks the arrangement for an icon with a caption: 200 x 60 is wide (200 > 90) and puts them
  // side by side, 100 x 100 is not and stacks them.
  const bool wide = size.x > size.y * 1.5f;
  const bool both = !face.icon.empty() && !face.caption.empty();
  if (!face.icon.empty()) {
    const float side = std::min(size.x, size.y) * (both && !wide ? 0.5f : 0.62f);
    // Alone it is centred; beside a caption at the left, above one at the top.
    const glm::vec2 at = !both ? kCentre : wide ? kLeft : kTop;
    // y points up, so the negative offset hangs the icon below the top edge. Stacked in 100 x 100,
    // it is 50 high and spans 10 to 60 from the top, and the caption's top inset of 62 below
    // clears it. These factors must change together.
    const glm::vec2 offset = !both  ? glm::vec2(0)
                             : wide ? glm::vec2(size.y * 0.2f, 0)
                                    : glm::vec2(0, -size.y * 0.1f);
    Image* icon = Picture("Icon", t, face.icon, at, offset, {side, side}, kWhite, false);
    // The turn lives in the Transform, where layout writes the position, so it applies to the
    // drawn icon.
    icon->transform()->SetLocalEulerAngles({0, 0, face.iconTurn});
  }
  if (!face.caption.empty()) {
    // A caption alone keeps the full stretch that Node gave it; only beside or below an icon is it
    // inset.
    GameObject* text = Node("Caption", t);
    if (both) {
      RectTransform::Of(text)->Stretch(wide ? glm::vec4{size.y * 0.8f, 0, 0, 0}
                                            : glm::vec4{0, 0, 0, size.y * 0.62f});
    }
    // Wrapping is off, so the caption stays on one line and the length term in CaptionFontSize is
    // what keeps it narrow.
    AddText(text, face.caption, CaptionFontSize(size, face.caption, both && !wide),
            TextStyle{.wrap = false});
  }
  return button;
}

// Builds a dimmed backdrop over the parent with a fixed-size box in its centre. The result holds
// both: the root, to show or hide the whole dialog, and the box's transform, to put content in.
Dialog MakeDialog(const std::string& name, Transform* parent, glm::vec2 size,
                  const std::string& title, const DialogStyle& style, bool active) {
  GameObject* root = Node(name, parent, active);
  AddImage(root, "", style.dimColor);
  GameObject* box = Placed("Box", root->transform(), kCentre, {0, 0}, size);
  RectTransform::Of(box)->insideSafeArea = true;  // the backdrop covers the screen, the box not
  AddImage(box, style.boxSprite, style.boxColor);
  // The title hangs 24 units below the box's top edge and leaves 40 units of its width free.
  Label("Title", box->transform(), title, style.titleSize, kTop, {0, -24},
        {size.x - 40, style.titleHeight}, style.title);
  return {root, box->transform()};
}

}  // namespace lw::ui_build
