// Pictures for UI sprites, by name: code-made RGBA images (src/art registers them at
// start-up) with an optional nine-slice border, so panels keep their rounded corners at
// any size. The renderer uploads each once. An unknown name draws as a plain tinted
// rectangle and is a fault: Lookup, which the UI's layout and the renderer use, logs it
// as an error once per name. Main thread only. Depends on core/log.
#pragma once

#include <cstdint>
#include <functional>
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
  // Registers a picture painted the first time Find asks for it (large pictures that few
  // screens show, so a start does not pay for them). Replaces an earlier one.
  static void RegisterPainted(std::string name, std::function<SpritePicture()> paint);
  static const SpritePicture* Find(std::string_view name);
  static bool Has(std::string_view name);  // registered, painted or not
  // Find for a picture about to be shown: a non-empty name that is not registered logs
  // "unknown sprite 'NAME'" as an error, the first time that name is asked for. An empty
  // name is a plain rectangle on purpose and returns null quietly.
  static const SpritePicture* Lookup(std::string_view name);
  // The names Lookup has reported, in the order first asked for.
  static std::vector<std::string> unknownNames();
  // Grows each time a picture is registered (renderers re-upload on change).
  static std::uint64_t generation();
  static std::vector<std::string> names();  // painted or not
};

}  // namespace lw
