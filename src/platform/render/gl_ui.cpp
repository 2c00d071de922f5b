// The UI pass: draw list to triangles, sprite textures, the glyph atlas.
#include "platform/render/gl_ui.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/gl_resources.h"
#include "platform/ui/builtin_face.h"
#include "platform/ui/font_face.h"
#include "platform/ui/sprite_registry.h"
#include "platform/ui/text_metrics.h"
#include "platform/ui/ui_draw.h"

namespace lw::gl {
namespace {

// Maps target pixels to clip space: with a target 800 wide, x = 400 lands at 0. uUvScale is a
// uniform, so vertices that share a draw must share a texture scale as well, which Use sees to.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;  // target pixels, origin bottom left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uTarget;
uniform vec2 uUvScale;  // the picture's part of its texture
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv * uUvScale;
  vColor = aColor;
  gl_Position = vec4(aPosition / uTarget * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One formula serves everything: plain rectangles sample a white texel, and glyphs sample white
// texels that hold their coverage in alpha, so in both cases the vertex colour decides the colour.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTex, vUv);
  fragColor = vColor * t;
}
)";

constexpr int kAtlasSize = 1024;
constexpr float kPi = 3.14159265358979f;

// Uploaded as raw memory, so the field types and order must match the attribute pointers set in
// UiPass::Build.
struct UiVertex {
  glm::vec2 position;
  glm::vec2 uv;
  glm::vec4 color;
};

struct Glyph {
  bool ok = false;  // a glyph with pixels in the atlas (spaces have none)
  // How far the pen moves on, in pixels, before kerning.
  float advance = 0;
  int x0 = 0, y0 = 0, w = 0, h = 0;  // box relative to the pen, y down
  // uv0 is the top left of the glyph and uv1 the bottom right: its rows are stored from the top,
  // so t grows downwards.
  glm::vec2 uv0{0.0f}, uv1{0.0f};
};

// An entry whose texture is 0 records a name that was not found, so it isn't looked up again for
// each item.
struct SpriteTexture {
  GLuint texture = 0;
  // The size of the picture itself, not of the padded texture; aspect and slices are worked out
  // from it.
  int width = 0, height = 0;
  // Left, bottom, right, top, in pixels of the picture.
  int border[4] = {0, 0, 0, 0};
  glm::vec2 uvScale{1.0f};  // the picture's part of its texture (see PaddedToPowerOfTwo)
};

// The rect of an item as an origin and two axes, so rotated rects work alike.
struct Frame {
  // The bottom left corner in target pixels, with y going up.
  glm::vec2 origin{0.0f};
  glm::vec2 u{1.0f, 0.0f}, v{0.0f, 1.0f};  // unit axes
  float width = 0, height = 0;
  glm::vec2 At(float x, float y) const { return origin + u * x + v * y; }
};

// Corner 0 is the origin, corner 3 lies along the width and corner 1 along the height. Corner 2
// isn't read, so the four are taken to form a parallelogram.
Frame FrameOf(const std::array<glm::vec2, 4>& c) {
  Frame f;
  f.origin = c[0];
  const glm::vec2 along = c[3] - c[0];
  const glm::vec2 up = c[1] - c[0];
  f.width = glm::length(along);
  f.height = glm::length(up);
  // A side of almost no length keeps its default axis, since dividing by it would spread
  // infinities or NaN into every vertex.
  if (f.width > 1e-4f) f.u = along / f.width;
  if (f.height > 1e-4f) f.v = up / f.height;
  return f;
}

// Every texture the UI samples is RGBA8, filtered linearly and clamped, with sides that
// are powers of two (the glyph atlas, the white texture, sprites up to kPaddedSide padded
// out): a software rasteriser compiles a shader variant for each kind of texture on its
// first draw, so a first frame with text and sprites (the splash's) then compiles one.
constexpr int kPaddedSide = 512;

// The smallest power of two that is not below n: 300 gives 512, 512 stays 512, and anything up to
// 1 gives 1.
int PowerOfTwo(int n) {
  int p = 1;
  while (p < n) p *= 2;
  return p;
}

// rgba points either into the picture's own pixels or into padded. The picture must therefore
// outlive this, and a copy of a padded image would still point into the original's buffer; a move
// keeps the pointer good, as the vector's storage moves along.
struct TextureImage {
  const std::uint8_t* rgba = nullptr;
  int width = 0, height = 0;
  std::vector<std::uint8_t> padded;  // when the picture needed padding
};

// The picture in a texture with sides that are powers of two, its last column and row
// repeated into the rest (so filtering at its edges is as clamping), or as it is when its
// sides are powers of two already or a side is above kPaddedSide.
TextureImage PaddedToPowerOfTwo(const SpritePicture& picture) {
  const int w = picture.width, h = picture.height;
  TextureImage image{picture.rgba.data(), w, h, {}};
  const int pw = PowerOfTwo(w), ph = PowerOfTwo(h);
  if ((pw == w && ph == h) || w <= 0 || h <= 0 || pw > kPaddedSide || ph > kPaddedSide) {
    return image;
  }
  const auto row = static_cast<std::size_t>(w) * 4;
  image.padded.resize(static_cast<std::size_t>(pw) * ph * 4);
  for (int y = 0; y < ph; ++y) {
    // Rows past the picture read its last row again, because y is held at h - 1.
    const std::uint8_t* from =
        picture.rgba.data() + static_cast<std::size_t>(std::min(y, h - 1)) * row;
    std::uint8_t* to = image.padded.data() + static_cast<std::size_t>(y) * pw * 4;
    std::copy(from, from + row, to);
    // Repeats the row's last pixel, the four bytes before from + row, out to the padded width.
    for (int x = w; x < pw; ++x) std::copy(from + row - 4, from + row, to + x * 4);
  }
  image.rgba = image.padded.data();
  image.width = pw;
  image.height = ph;
  return image;
}

}  // namespace

// Collects triangles for as long as they share texture and scissor, and draws them together in
// Flush. Items are handled in list order and a batch is sent before its state changes, so later
// items still blend over earlier ones. GL objects are made by UiPass::Build, sprites and glyphs
// when first needed.
struct UiPass::Impl {
  bool ok = false;
  Program program;
  GLuint vao = 0, vbo = 0;
  // Bytes allocated in vbo; 0 makes the next Flush allocate.
  GLsizeiptr capacity = 0;
  GLuint white = 0;
  int itemsDrawn = 0;

  // Batch state.
  std::vector<UiVertex> vertices;
  // The texture that the waiting vertices belong to. It is bound only in Flush, so uploads in
  // between may bind others freely.
  GLuint boundTexture = 0;
  glm::vec2 boundScale{1.0f};
  bool boundGlyphs = false;
  bool scissor = false;
  glm::ivec4 scissorBox{0};
  glm::vec2 target{1.0f};

  // Sprites.
  std::unordered_map<std::string, SpriteTexture> sprites;
  // Starts at a value a registry is unlikely to have, so the first lookup takes the registry's
  // own.
  std::uint64_t spriteGeneration = ~0ull;

  // Text.
  GLuint atlas = 0;
  // Glyphs are packed in rows: the next free x, the top of the current row, and its tallest glyph
  // so far.
  int shelfX = 0, shelfY = 0, shelfH = 0;
  std::unordered_map<std::uint64_t, Glyph> glyphs;
  std::vector<unsigned char> scratch;  // a glyph's coverage
  std::vector<unsigned char> texels;   // the same as atlas texels

  // After Abandon the names are zero and the maps empty, so nothing is deleted in a context that
  // didn't make it.
  ~Impl() {
    for (auto& [name, s] : sprites) {
      if (s.texture) glDeleteTextures(1, &s.texture);
    }
    if (atlas) glDeleteTextures(1, &atlas);
    if (white) glDeleteTextures(1, &white);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (vao) glDeleteVertexArrays(1, &vao);
  }

  // Relies on UiPass::Draw having the program and the vertex array bound. With nothing waiting it
  // returns before any GL call, which is what lets ResetAtlas call it during Build, when there is
  // no vertex buffer yet.
  void Flush() {
    if (vertices.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const auto bytes = static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex));
    if (bytes > capacity) {
      // At least doubles, so a UI that grows a little each time doesn't reallocate on every flush.
      capacity = std::max<GLsizeiptr>(bytes, capacity * 2);
      glBufferData(GL_ARRAY_BUFFER, capacity, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, boundTexture ? boundTexture : white);
    glUniform2f(program.Location("uUvScale"), boundScale.x, boundScale.y);
    if (scissor) {
      glEnable(GL_SCISSOR_TEST);
      // A box that ends before it starts gets a size of zero and hides everything; glScissor
      // reports an error for negative sizes and would leave the old box in force.
      glScissor(scissorBox.x, scissorBox.y, std::max(0, scissorBox.z), std::max(0, scissorBox.w));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    vertices.clear();
  }

  // Call it before adding an item's vertices: it sends those that wait under the old state and
  // then takes over the new one. The scale isn't compared, since callers pass the one that belongs
  // to the texture.
  void Use(GLuint texture, bool glyphAtlas, const UiDrawItem& item,
           glm::vec2 scale = glm::vec2(1.0f)) {
    glm::ivec4 box{0};
    if (item.clipped) {
      // Rounds outwards to whole pixels. A clip from x = 10.4 to 20.2 starts at 10 and is
      // ceil(20.2 - 10) = 11 wide, so it ends at 21 and no partly covered pixel is lost.
      box = {static_cast<int>(std::floor(item.clip.x)), static_cast<int>(std::floor(item.clip.y)),
             static_cast<int>(std::ceil(item.clip.z - std::floor(item.clip.x))),
             static_cast<int>(std::ceil(item.clip.w - std::floor(item.clip.y)))};
    }
    if (texture != boundTexture || glyphAtlas != boundGlyphs || item.clipped != scissor ||
        (scissor && box != scissorBox)) {
      Flush();
      boundTexture = texture;
      boundScale = scale;
      boundGlyphs = glyphAtlas;
      scissor = item.clipped;
      scissorBox = box;
    }
  }

  void Triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
  }

  // A quad of the frame from fractions (x0, y0)-(x1, y1) with texture (s0, t0)-(s1, t1).
  void Quad(const Frame& f, glm::vec4 pos, glm::vec4 tex, glm::vec4 color) {
    // pos and tex hold (left, bottom, right, top); each corner takes its texture coordinate from
    // the same side as its position.
    const UiVertex bl{f.At(pos.x * f.width, pos.y * f.height), {tex.x, tex.y}, color};
    const UiVertex tl{f.At(pos.x * f.width, pos.w * f.height), {tex.x, tex.w}, color};
    const UiVertex tr{f.At(pos.z * f.width, pos.w * f.height), {tex.z, tex.w}, color};
    const UiVertex br{f.At(pos.z * f.width, pos.y * f.height), {tex.z, tex.y}, color};
    Triangle(bl, tl, tr);
    Triangle(bl, tr, br);
  }

  // Gives null for an empty or unknown name. The pointer stays good while other sprites are added,
  // as unordered_map doesn't move its elements, but not past a change of the registry's
  // generation.
  const SpriteTexture* SpriteFor(const std::string& name) {
    if (name.empty()) return nullptr;
    if (SpriteRegistry::generation() != spriteGeneration) {
      // The waiting vertices may use one of the textures about to be deleted, so they are drawn
      // first.
      Flush();
      for (auto& [n, s] : sprites) {
        if (s.texture) glDeleteTextures(1, &s.texture);
      }
      sprites.clear();
      spriteGeneration = SpriteRegistry::generation();
    }
    if (auto it = sprites.find(name); it != sprites.end())
      return it->second.texture ? &it->second : nullptr;
    // The entry is made before the lookup, so a failed name stays behind with texture 0 and is
    // answered from the map until the generation changes.
    SpriteTexture& s = sprites[name];
    const SpritePicture* picture = SpriteRegistry::Lookup(name);
    if (!picture) return nullptr;  // drawn as a plain rectangle (and logged once)
    s.width = picture->width;
    s.height = picture->height;
    std::copy(picture->border, picture->border + 4, s.border);
    glGenTextures(1, &s.texture);
    glBindTexture(GL_TEXTURE_2D, s.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const TextureImage image = PaddedToPowerOfTwo(*picture);
    // A picture of 100 x 60 in a texture of 128 x 64 gets (0.78125, 0.9375), so texture
    // coordinates elsewhere can run from 0 to 1 over the picture alone.
    s.uvScale = {static_cast<float>(s.width) / static_cast<float>(image.width),
                 static_cast<float>(s.height) / static_cast<float>(image.height)};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.rgba);
    // Without this the texture could not be sampled properly: the default filter expects mipmaps,
    // and none are made.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return &s;
  }

  // Picture rows start at the top: texture t = 1 - v.
  static glm::vec4 Tex(float s0, float v0, float s1, float v1) { return {s0, 1 - v0, s1, 1 - v1}; }

  // Fits the frame to the picture, then draws one of three shapes: a part of the picture for
  // fills, nine slices for sprites with a border, or one plain quad. A fill wins over slicing, so
  // a filled item with borders is stretched as a whole.
  void DrawQuad(const UiDrawItem& item) {
    const SpriteTexture* sprite = SpriteFor(item.sprite);
    Use(sprite ? sprite->texture : white, false, item, sprite ? sprite->uvScale : glm::vec2(1.0f));
    Frame f = FrameOf(item.corners);
    if (sprite && item.preserveAspect && f.width > 0 && f.height > 0 && sprite->height > 0) {
      // Shrinks the frame along one axis and centres it there. A square picture in a rect of 200 x
      // 100 has ra = 2 and pa = 1, so the width becomes 100 and the origin moves 50 along.
      const float pa = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
      const float ra = f.width / f.height;
      if (ra > pa) {
        const float w = f.height * pa;
        f.origin = f.At((f.width - w) * 0.5f, 0);
        f.width = w;
      } else {
        const float h = f.width / pa;
        f.origin = f.At(0, (f.height - h) * 0.5f);
        f.height = h;
      }
    }
    const glm::vec4 c = item.color;
    const float a = std::clamp(item.fillAmount, 0.0f, 1.0f);
    switch (item.fill) {
      case UiDrawItem::Fill::Horizontal: {
        // Origin 1 fills from the right: an amount of 0.25 draws 0.75 to 1. The texture is cut at
        // the same fractions, so the picture is uncovered and not squeezed.
        const float x0 = item.fillOrigin == 1 ? 1 - a : 0, x1 = item.fillOrigin == 1 ? 1 : a;
        Quad(f, {x0, 0, x1, 1}, Tex(x0, 0, x1, 1), c);
        return;
      }
      case UiDrawItem::Fill::Vertical: {
        // The same upwards from the bottom, or with origin 1 downwards from the top.
        const float y0 = item.fillOrigin == 1 ? 1 - a : 0, y1 = item.fillOrigin == 1 ? 1 : a;
        Quad(f, {0, y0, 1, y1}, Tex(0, y0, 1, y1), c);
        return;
      }
      case UiDrawItem::Fill::Radial360:
        Radial(f, item, a, c);
        return;
      case UiDrawItem::Fill::None:
        break;
    }
    const bool sliced =
        sprite && item.sliced &&
        (sprite->border[0] || sprite->border[1] || sprite->border[2] || sprite->border[3]);
    if (!sliced || f.width <= 0 || f.height <= 0) {
      Quad(f, {0, 0, 1, 1}, Tex(0, 0, 1, 1), c);
      return;
    }
    // Nine slices: the border keeps its size on the screen (shrunk to fit a small rect).
    const float ppu = item.pixelsPerUnit > 0 ? item.pixelsPerUnit : 1.0f;
    float l = sprite->border[0] * ppu, b = sprite->border[1] * ppu;
    float r = sprite->border[2] * ppu, t = sprite->border[3] * ppu;
    // Borders too wide for the rect shrink together and keep their proportion: 30 + 30 in a width
    // of 40 become 20 + 20, and the middle column vanishes. Without this the columns would cross
    // over. Height is treated separately below.
    if (l + r > f.width) {
      const float k = f.width / (l + r);
      l *= k;
      r *= k;
    }
    if (b + t > f.height) {
      const float k = f.height / (b + t);
      b *= k;
      t *= k;
    }
    // Where the cuts lie as fractions of the rect; ss and ts are the same cuts as fractions of the
    // picture. The corners keep their size because only the first pair depends on the size of the
    // rect.
    const float xs[4] = {0, l / f.width, 1 - r / f.width, 1};
    const float ys[4] = {0, b / f.height, 1 - t / f.height, 1};
    const float pw = static_cast<float>(sprite->width), ph = static_cast<float>(sprite->height);
    const float ss[4] = {0, sprite->border[0] / pw, 1 - sprite->border[2] / pw, 1};
    const float ts[4] = {0, sprite->border[1] / ph, 1 - sprite->border[3] / ph, 1};
    for (int iy = 0; iy < 3; ++iy) {
      for (int ix = 0; ix < 3; ++ix) {
        Quad(f, {xs[ix], ys[iy], xs[ix + 1], ys[iy + 1]},
             Tex(ss[ix], ts[iy], ss[ix + 1], ts[iy + 1]), c);
      }
    }
  }

  // A pie of `amount` of a full turn from the fill origin, as a fan from the centre.
  void Radial(const Frame& f, const UiDrawItem& item, float amount, glm::vec4 c) {
    if (amount <= 0) return;
    static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    const float start = kStart[std::clamp(item.fillOrigin, 0, 3)];
    // Angles grow anticlockwise because y goes up, so clockwise is a negative sweep.
    const float sweep = amount * 360.0f * (item.fillClockwise ? -1.0f : 1.0f);
    std::vector<float> angles;
    // One step for every 3 degrees, so a quarter turn takes 30.
    const int steps = std::max(2, static_cast<int>(std::ceil(std::abs(sweep) / 3.0f)));
    for (int i = 0; i <= steps; ++i)
      angles.push_back(start + sweep * static_cast<float>(i) / steps);
    // The square's corners, so the fan follows its edges exactly.
    const float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
    for (float corner = -315; corner <= 405; corner += 90) {
      if (corner > lo && corner < hi) angles.push_back(corner);
    }
    // The corner angles were added at the end, and the fan joins neighbours in the list, so they
    // have to be put in their places.
    std::sort(angles.begin(), angles.end());
    // Follows the direction from the centre to the edge of the unit square. At 45 degrees both
    // parts are 0.707, so t is 0.707 and the point is (1, 1). The larger part is never below 0.7,
    // so the division is sound.
    auto point = [](float degrees) {
      const glm::vec2 d{std::cos(degrees * kPi / 180), std::sin(degrees * kPi / 180)};
      const float t = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
      return glm::vec2(0.5f) + d * t;
    };
    auto vertex = [&](glm::vec2 p) {
      // Texture coordinates come from the place in the rect and not from the angle, so the pie
      // shows the part of the picture that lies under it.
      return UiVertex{f.At(p.x * f.width, p.y * f.height), {p.x, 1 - p.y}, c};
    };
    const UiVertex centre = vertex(glm::vec2(0.5f));
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
      Triangle(centre, vertex(point(angles[i])), vertex(point(angles[i + 1])));
    }
  }

  // Draws a hollow frame outside the item's rect. At a scale of 1 it stands 4 pixels out and is 3
  // thick, which leaves a gap of one pixel; the minimums of 3 and 2 keep that gap at small scales.
  void DrawHighlight(const UiDrawItem& item) {
    Use(white, false, item);
    const Frame f = FrameOf(item.corners);
    const float ppu = item.pixelsPerUnit > 0 ? item.pixelsPerUnit : 1.0f;
    const float pad = std::max(3.0f, 4.0f * ppu);
    const float w = std::max(2.0f, 3.0f * ppu);
    Frame o = f;
    o.origin = f.At(-pad, -pad);
    o.width = f.width + 2 * pad;
    o.height = f.height + 2 * pad;
    if (o.width <= 0 || o.height <= 0) return;
    const float fx = w / o.width, fy = w / o.height;
    const glm::vec4 tex{0, 0, 1, 1};
    // The bottom and top strips take the full width and the side strips only what is between them,
    // so no pixel is covered twice, which would show with a translucent colour.
    Quad(o, {0, 0, 1, fy}, tex, item.color);
    Quad(o, {0, 1 - fy, 1, 1}, tex, item.color);
    Quad(o, {0, fy, fx, 1 - fy}, tex, item.color);
    Quad(o, {1 - fx, fy, 1, 1 - fy}, tex, item.color);
  }

  // --- Text ---

  void ResetAtlas() {
    // Vertices that wait hold coordinates into the old contents, so they must be drawn before the
    // texture is overwritten.
    Flush();
    glyphs.clear();
    shelfX = shelfY = shelfH = 0;
    // White everywhere, so filtering at a glyph's edge only thins its coverage.
    std::vector<unsigned char> empty(static_cast<std::size_t>(kAtlasSize) * kAtlasSize * 4, 255);
    for (std::size_t i = 3; i < empty.size(); i += 4) empty[i] = 0;
    glBindTexture(GL_TEXTURE_2D, atlas);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Replaces the whole image; the first call, from Build, is also what gives the atlas its
    // storage.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kAtlasSize, kAtlasSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 empty.data());
    glBindTexture(GL_TEXTURE_2D, 0);
  }

  // Gives the glyph from the cache or rasterises it into the atlas. The reference points into the
  // glyphs map, and a later call may clear that map through ResetAtlas, so copy what must last
  // beyond the next call.
  const Glyph& GlyphFor(const FontFace& font, int px, std::uint32_t cp) {
    // The face index sits from bit 56 up, the pixel size from bit 32 and the code point below, so
    // the same letter in another size or face is an entry of its own.
    const std::uint64_t key = (static_cast<std::uint64_t>(font.index) << 56) |
                              (static_cast<std::uint64_t>(px) << 32) | cp;
    if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;
    Glyph g;
    const float scale = font.Scale(px);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    g.advance = font.Advance(cp, scale);
    if (font.builtin) {
      builtin_face::Box(cp, scale, x0, y0, x1, y1);
    } else {
      stbtt_GetCodepointBitmapBox(&font.info, static_cast<int>(cp), scale, scale, &x0, &y0, &x1,
                                  &y1);
    }
    g.x0 = x0;
    g.y0 = y0;
    g.w = x1 - x0;
    g.h = y1 - y0;
    // Glyphs without pixels, or too large for the atlas, skip this and are cached with ok = false:
    // nothing is drawn, but their advance still counts.
    if (g.w > 0 && g.h > 0 && g.w < kAtlasSize - 2 && g.h < kAtlasSize - 2) {
      // Each glyph keeps one free texel beside and below it, so linear filtering doesn't pick up
      // its neighbour. With shelfX = 1000 a glyph 30 wide would need 1031 texels and starts a new
      // row, placed under the tallest glyph of the old one.
      if (shelfX + g.w + 1 > kAtlasSize) {
        shelfX = 0;
        shelfY += shelfH + 1;
        shelfH = 0;
      }
      if (shelfY + g.h + 1 > kAtlasSize) {
        ResetAtlas();  // full: start again (the glyphs in use are made again as needed)
      }
      // Zeroed for each glyph, as the buffer is reused and still holds the last one's coverage.
      scratch.assign(static_cast<std::size_t>(g.w) * g.h, 0);
      if (font.builtin) {
        builtin_face::Rasterise(cp, scale, scratch.data(), g.w, g.h, g.w);
      } else {
        stbtt_MakeCodepointBitmap(&font.info, scratch.data(), g.w, g.h, g.w, scale, scale,
                                  static_cast<int>(cp));
      }
      glBindTexture(GL_TEXTURE_2D, atlas);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      texels.resize(scratch.size() * 4);
      for (std::size_t i = 0; i < scratch.size(); ++i) {
        // Colour is white even where coverage is zero, matching the cleared atlas; dark texels
        // would leave a dark rim when filtered.
        texels[i * 4] = texels[i * 4 + 1] = texels[i * 4 + 2] = 255;
        texels[i * 4 + 3] = scratch[i];
      }
      glTexSubImage2D(GL_TEXTURE_2D, 0, shelfX, shelfY, g.w, g.h, GL_RGBA, GL_UNSIGNED_BYTE,
                      texels.data());
      glBindTexture(GL_TEXTURE_2D, 0);
      g.uv0 = {static_cast<float>(shelfX) / kAtlasSize, static_cast<float>(shelfY) / kAtlasSize};
      g.uv1 = {static_cast<float>(shelfX + g.w) / kAtlasSize,
               static_cast<float>(shelfY + g.h) / kAtlasSize};
      g.ok = true;
      shelfX += g.w + 1;
      shelfH = std::max(shelfH, g.h);
    }
    return glyphs[key] = g;
  }

  // Breaks the text into lines, places the block by valign and each line by align, and adds one
  // quad per visible glyph. Positions are in the item's frame with y going up, so rotated text
  // needs nothing special.
  void DrawText(const UiDrawItem& item) {
    const FontFace* font = UiFontFace(item.display ? kUiFaceDisplay
                                      : item.bold  ? kUiFaceBold
                                                   : kUiFaceRegular);
    if (!font) return;
    // The limits keep the size inside its field of the glyph key and keep ordinary glyphs well
    // below the size of the atlas.
    const int px = std::clamp(static_cast<int>(std::lround(item.fontSize)), 1, 256);
    const float scale = font->Scale(px);
    const float ascent = font->ascent * scale, descent = font->descent * scale;
    // The descent is subtracted because it is negative, measured up from the baseline.
    const float lineHeight = (font->ascent - font->descent + font->lineGap) * scale *
                             (item.lineSpacing > 0 ? item.lineSpacing : 1.0f);
    const Frame f = FrameOf(item.corners);
    const std::vector<std::uint32_t> cps = DecodeUtf8(item.text);

    // Kerning depends on the following letter; 0 stands for the end of a line. Breaking, measuring
    // and drawing all use this one function, so a line ends up as wide as it was measured.
    auto advanceOf = [&](std::uint32_t a, std::uint32_t next) {
      return GlyphFor(*font, px, a).advance + font->Kerning(a, next, scale);
    };
    // The same breaking as the shrink-to-fit measured with.
    const std::vector<std::vector<std::uint32_t>> lines =
        BreakLines(cps, advanceOf, item.wrap, f.width);

    // Comes after the breaking, which may already have rasterised glyphs and reset the atlas.
    Use(atlas, true, item);
    const float blockHeight =
        lineHeight * static_cast<float>(lines.size() - 1) + (ascent - descent);
    float top = f.height;
    // The upper edge of the block: 40 pixels of text in a height of 100 start at 70 and end at 30.
    if (item.valign == UiDrawItem::VAlign::Middle) top = (f.height + blockHeight) * 0.5f;
    if (item.valign == UiDrawItem::VAlign::Bottom) top = blockHeight;
    for (std::size_t li = 0; li < lines.size(); ++li) {
      const auto& line = lines[li];
      float width = 0;
      for (std::size_t i = 0; i < line.size(); ++i)
        width += advanceOf(line[i], i + 1 < line.size() ? line[i + 1] : 0);
      float pen = 0;
      // Goes negative when a line is wider than the rect, so it sticks out equally on both sides.
      if (item.align == UiDrawItem::Align::Center) pen = (f.width - width) * 0.5f;
      if (item.align == UiDrawItem::Align::Right) pen = f.width - width;
      const float baseline = top - ascent - lineHeight * static_cast<float>(li);
      for (std::size_t i = 0; i < line.size(); ++i) {
        // A copy, because the advanceOf below calls GlyphFor again.
        const Glyph g = GlyphFor(*font, px, line[i]);
        if (boundTexture != atlas || !boundGlyphs) Use(atlas, true, item);  // the atlas was reset
        if (g.ok) {
          // Glyphs are set on whole pixels to keep them sharp, while pen itself keeps its
          // fraction, so rounding errors don't add up along the line.
          const float x0 = std::round(pen) + static_cast<float>(g.x0);
          // The glyph's box counts downwards from the baseline, so a y0 of -12 with the baseline
          // at 50 puts its top at 62.
          const float yTop = std::round(baseline) - static_cast<float>(g.y0);
          const float x1 = x0 + static_cast<float>(g.w), yBottom = yTop - static_cast<float>(g.h);
          const UiVertex bl{f.At(x0, yBottom), {g.uv0.x, g.uv1.y}, item.color};
          const UiVertex tl{f.At(x0, yTop), {g.uv0.x, g.uv0.y}, item.color};
          const UiVertex tr{f.At(x1, yTop), {g.uv1.x, g.uv0.y}, item.color};
          const UiVertex br{f.At(x1, yBottom), {g.uv1.x, g.uv1.y}, item.color};
          Triangle(bl, tl, tr);
          Triangle(bl, tr, br);
        }
        pen += advanceOf(line[i], i + 1 < line.size() ? line[i + 1] : 0);
      }
    }
  }
};

UiPass::UiPass() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete; unique_ptr can't delete a type that is only declared.
UiPass::~UiPass() = default;

// Needs a current GL context. If the program fails, this returns before any texture or buffer is
// made and ok stays false, which turns Draw into a no-op.
bool UiPass::Build(Dialect dialect) {
  Impl& m = *impl_;
  m.ok = m.program.Build(Compose(dialect, kUiVertex), Compose(dialect, kUiFragment), "ui");
  if (!m.ok) return false;
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &m.white);
  glBindTexture(GL_TEXTURE_2D, m.white);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenTextures(1, &m.atlas);
  glBindTexture(GL_TEXTURE_2D, m.atlas);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  m.ResetAtlas();
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
  glEnableVertexAttribArray(0);
  // The pointers remember vbo and not its storage, so Flush can enlarge the buffer without setting
  // them again.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, color)));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return true;
}

// Draws the whole list into fbo. The four switches saved below are put back at the end; the
// framebuffer, viewport, program and blend function stay as they are set here.
void UiPass::Draw(GLuint fbo, int width, int height) {
  Impl& m = *impl_;
  m.itemsDrawn = 0;
  if (!m.ok || width <= 0 || height <= 0) return;
  const std::vector<UiDrawItem> items = CollectUiDrawList(width, height);
  if (items.empty()) return;

  const GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE),
                  blend = glIsEnabled(GL_BLEND), scissor = glIsEnabled(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has factors of its own so that the target's coverage builds up properly:
  // half-transparent ink over an opaque target leaves alpha 1, where the colour factors would give
  // 0.5 * 0.5 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  m.program.Use();
  glUniform2f(m.program.Location("uTarget"), static_cast<float>(width), static_cast<float>(height));
  glUniform1i(m.program.Location("uTex"), 0);
  glBindVertexArray(m.vao);
  m.target = {static_cast<float>(width), static_cast<float>(height)};
  // Starts from a known batch state, whatever the last call left behind. The scissor test may
  // still be on in GL, but Flush sets it either way.
  m.boundTexture = m.white;
  m.boundScale = glm::vec2(1.0f);
  m.boundGlyphs = false;
  m.scissor = false;
  for (const UiDrawItem& item : items) {
    switch (item.kind) {
      case UiDrawItem::Kind::Quad:
        m.DrawQuad(item);
        break;
      case UiDrawItem::Kind::Text:
        m.DrawText(item);
        break;
      case UiDrawItem::Kind::Highlight:
        m.DrawHighlight(item);
        break;
    }
    // Counts items handled, including those that turned out to have nothing to draw.
    ++m.itemsDrawn;
  }
  // The last batch has no change of state after it to send it.
  m.Flush();
  glBindVertexArray(0);
  if (depth) glEnable(GL_DEPTH_TEST);
  if (cull) glEnable(GL_CULL_FACE);
  if (!blend) glDisable(GL_BLEND);
  if (scissor) {
    glEnable(GL_SCISSOR_TEST);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
}

// For a context that is already lost: names are set to zero without being deleted, since GL calls
// could hit objects of a new context that carry the same numbers. Build has to run again before
// Draw does anything.
void UiPass::Abandon() {
  Impl& m = *impl_;
  m.ok = false;
  m.program.Abandon();
  m.vao = m.vbo = m.white = m.atlas = 0;
  // Must go with the buffer's name, or Flush would write into a new buffer that has no storage
  // yet.
  m.capacity = 0;
  m.vertices.clear();
  m.boundTexture = 0;
  m.sprites.clear();
  m.glyphs.clear();
  m.shelfX = m.shelfY = m.shelfH = 0;
}

int UiPass::itemsDrawn() const { return impl_->itemsDrawn; }
bool UiPass::linked() const { return impl_->program.linked(); }

}  // namespace lw::gl
