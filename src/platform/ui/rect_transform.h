// Screen-space layout: rect transforms (anchors, pivot, anchored position, size), the
// canvas that scales a reference resolution to the screen, canvas groups (alpha and
// input blocking for a subtree) and rectangular masks.
//
// Layout follows the usual UI-engine model. A canvas is a screen-space overlay: its
// rectangle is the screen divided by its scale factor, and its Transform is placed so
// that world x/y are screen pixels (origin bottom left). Every object under it has a
// RectTransform (one stretching over its parent is added on first layout where missing).
// A rect's anchors are fractions of its parent's rectangle; its size is the anchors'
// span plus sizeDelta; anchoredPosition is the pivot's offset from the anchors' pivot
// point. Layout writes the resulting local position into the object's Transform, so its
// scale and rotation (tweens, a turning wheel) apply to the drawn rect and to hit tests.
// A Transform moved directly (a dragged knob) is taken back into anchoredPosition at the
// next layout. The UI system (ui_system.h) lays out every frame; all sizes are canvas
// units, all screen values pixels. Depends on core/, GLM.
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace lw {

class GameObject;
class Canvas;

// An axis-aligned rectangle.
struct UiRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
  bool Overlaps(const UiRect& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
  }
  UiRect Intersect(const UiRect& o) const;  // empty (size 0) when they do not overlap
};

class RectTransform final : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f, 0.0f};
  glm::vec2 sizeDelta{100.0f, 100.0f};
  // Laid out in the parent's rect less the screen's safe insets (window/screen.h): for the
  // boxes of a parent that covers the screen (a HUD, a dialog over its dimmed backdrop).
  bool insideSafeArea = false;
  // Every child is laid out so: for a screen whose backdrop covers the whole screen,
  // cutout and all, while everything on it keeps clear.
  bool childrenInsideSafeArea = false;
  // A backdrop among such children (a shade behind the buttons): laid out in the whole
  // parent, cutout and all.
  bool reachesCutout = false;

  // Shortcuts for builders.
  void SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  // Anchors on the whole parent with the given insets (left, bottom, right, top).
  void Stretch(glm::vec4 insets = glm::vec4(0.0f));
  // Fixed size at one anchor point of the parent (pivot at the same point).
  void Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);

  // Moves the rect now by `delta` canvas units (anchoredPosition and the Transform
  // together, so reads before the next layout see it).
  void MoveBy(glm::vec2 delta);

  // As of the last layout (or the last UpdateLayout call):
  // The rectangle in its own space, relative to the pivot, in canvas units.
  UiRect rect() const { return localRect_; }
  // The four corners on the screen in pixels (bottom left, top left, top right, bottom
  // right), after the Transform's scale and rotation.
  std::array<glm::vec2, 4> screenCorners() const;
  // Their bounding box in pixels.
  UiRect screenRect() const;
  // Exact test (rotation and scale included).
  bool ContainsScreenPoint(glm::vec2 screenPoint) const;
  // The canvas this rect was last laid out under; null when it is not under one.
  Canvas* canvas() const { return canvas_.get(); }

  // The object's rect transform, added (stretched over the parent) when missing.
  static RectTransform* Of(GameObject* go);

 private:
  friend class UiLayout;
  UiRect localRect_;
  Ref<Canvas> canvas_;
  std::optional<glm::vec2> written_;  // the local x/y layout last wrote into the Transform
};

// How a canvas maps its reference resolution to the screen.
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
// How ScaleWithScreenSize picks its scale: a blend of the width's and the height's, or the
// smaller of them (Expand: the whole reference rectangle is on every screen, the canvas
// growing along the screen's longer side).
enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

// A screen-space overlay canvas: the root of a UI tree. Canvases draw in sorting order
// (ties: the order they became active), each over the cameras' picture; the topmost one
// gets the pointer first.
class Canvas final : public Behaviour {
 public:
  int sortingOrder = 0;
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution{800.0f, 600.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  // 0 matches the width, 1 the height, between them a blend (logarithmic, as usual).
  float matchWidthOrHeight = 0.0f;
  float constantScaleFactor = 1.0f;  // for ConstantPixelSize

  // Canvas units to pixels for a screen of that size.
  float ScaleFactorFor(glm::vec2 screenSize) const;
  float scaleFactor() const { return scaleFactor_; }  // as of the last layout

  // Enabled canvases on active objects, in activation order (the UI system sorts them).
  static std::vector<Canvas*> activeCanvases();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiLayout;
  float scaleFactor_ = 1.0f;
  std::uint64_t activationSerial_ = 0;
};

// Alpha and input switches for a whole subtree; nested groups multiply alpha and AND the
// switches unless ignoreParentGroups is set. A disabled group has no effect.
class CanvasGroup final : public Behaviour {
 public:
  float alpha = 1.0f;
  bool interactable = true;    // false: selectables below take no input and look disabled
  bool blocksRaycasts = true;  // false: pointers pass through the subtree
  bool ignoreParentGroups = false;
};

// Clips the drawing and the pointer hits of its subtree to its own rect (scroll views).
class RectMask2D final : public Behaviour {};

}  // namespace lw
