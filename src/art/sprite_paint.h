// How the code-made UI pictures are painted: a shader (colour at a point, alpha 0
// outside the shape) sampled over each pixel, and the distance helpers the shapes use.
// Internal to src/art (sprites.cpp and picture_sprites.cpp).
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/ui/sprite_registry.h"

namespace art::paint {

inline constexpr float kPi = 3.14159265358979f;

// Colour at a point in picture units (0..size, y up), alpha 0 outside the shape.
using Shader = std::function<glm::vec4(glm::vec2)>;

// `border` is the nine-slice border on all four sides (0: stretched).
lw::SpritePicture PaintRect(int width, int height, const Shader& shade, int border = 0);
inline lw::SpritePicture Paint(int size, const Shader& shade, int border = 0) {
  return PaintRect(size, size, shade, border);
}

// Signed distance to a rounded box centred at c with half size h and corner radius r.
float RoundedBox(glm::vec2 p, glm::vec2 c, glm::vec2 h, float r);
// Distance to the segment a-b.
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b);
bool InPolygon(glm::vec2 p, const std::vector<glm::vec2>& poly);

inline const glm::vec4 kWhite{1, 1, 1, 1};
inline const glm::vec4 kNone{1, 1, 1, 0};
inline glm::vec4 If(bool inside, glm::vec4 colour = kWhite) { return inside ? colour : kNone; }

void Register(const std::string& name, lw::SpritePicture picture);

// The pictures with their own colours: the promotion cards, a side view of each bike
// (by its art name, "bike_sport" …) and a view of each location ("Location_0" …).
void RegisterPromotionCards();
// The UI style's pictures (art/ui_style.h), the choice marks "Control_On"/"Control_Off".
void RegisterStyleSprites();
void RegisterBikePictures();
void RegisterLocationPictures();
void RegisterLogoSprites();  // "logo_emblem", "menu_shade"
std::vector<std::string> PictureNames();

}  // namespace art::paint
