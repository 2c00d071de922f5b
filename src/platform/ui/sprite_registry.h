// Pictures for UI sprites, by name: code-made RGBA images (src/art registers them at
// start-up) with an optional nine-slice border, so panels keep their rounded corners at
// any size. The renderer uploads each once; an unknown name draws as a plain tinted
// rectangle. Main thread only. Depends on nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lw {

struct SpritePicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // first row at the top, straight alpha
  // Nine-slice border in picture pixels (left, bottom, right, top); all 0: stretched.
  int border[4] = {0, 0, 0, 0};
  bool hasBorder() const { return border[0] || border[1] || border[2] || border[3]; }
};

class SpriteRegistry {
 public:
  // Replaces an earlier picture of that name. A picture whose pixel count does not match
  // its size is refused with an error line.
  static bool Register(std::string name, SpritePicture picture);
  static const SpritePicture* Find(std::string_view name);
  static bool Has(std::string_view name) { return Find(name) != nullptr; }
  // Grows each time a picture is registered (renderers re-upload on change).
  static std::uint64_t generation();
  static std::vector<std::string> Names();
};

}  // namespace lw
