// What the UI draws this frame, as plain data: quads (pictures with fills and tints),
// texts and the selection highlight, in drawing order (canvases by sorting order, each
// tree depth first, parents under children). The OpenGL UI pass draws this list; it is
// kept free of the element classes so the renderer needs only this header. Depends on
// GLM.
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace lw {

struct UiDrawItem {
  enum class Kind { Quad, Text, Highlight };
  enum class Fill { None, Horizontal, Vertical, Radial360 };
  enum class Align { Left, Center, Right };
  enum class VAlign { Top, Middle, Bottom };

  Kind kind = Kind::Quad;
  // Corners in target pixels, origin bottom left: bottom left, top left, top right,
  // bottom right (rotation and scale applied).
  std::array<glm::vec2, 4> corners{};
  glm::vec4 color{1.0f};  // tint, alpha already multiplied by fades and groups
  bool clipped = false;
  glm::vec4 clip{0.0f};  // x0, y0, x1, y1 in target pixels, when clipped

  // Quad.
  std::string sprite;          // empty or unknown: a plain rectangle
  bool sliced = true;          // use the sprite's nine-slice border when it has one
  float pixelsPerUnit = 1.0f;  // canvas scale x target scale (border size on screen)
  Fill fill = Fill::None;
  float fillAmount = 1.0f;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  // Text.
  std::string text;
  float fontSize = 24.0f;  // target pixels
  bool bold = false;
  bool display = false;  // the display face (titles, numbers)
  bool wrap = true;
  float lineSpacing = 1.0f;
  Align align = Align::Left;
  VAlign valign = VAlign::Top;
};

// Lays out every active canvas for the current screen size and lists what it draws,
// scaled to a target of width x height pixels (a screenshot may be larger than the
// screen). Works without a UI system installed (the canvases register themselves).
std::vector<UiDrawItem> CollectUiDrawList(int targetWidth, int targetHeight);

}  // namespace lw
