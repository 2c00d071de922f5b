// The 5x7 glyph meshes and the TextMesh layout.
#include "art/text_visual.h"

#include <array>
#include <cctype>
#include <unordered_map>

#include "art/art.h"
#include "art/art_internal.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/scene_visuals.h"
#include "platform/ui/ui_elements.h"

namespace art {
namespace {

using Rows = std::array<const char*, 7>;

// Each glyph is seven strings of five characters, top row first, with '#' for a lit pixel. Letters
// are stored in upper case only, so pass a character through Normalise before looking it up. The
// map is built on the first call and kept, so the reference stays valid.
const std::unordered_map<char, Rows>& Font() {
  static const std::unordered_map<char, Rows> font = {
      {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
      {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
      {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
      {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
      {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
      {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
      {'6', {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."}},
      {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
      {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
      {'9', {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."}},
      {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
      {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
      {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
      {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
      {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
      {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
      {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
      {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
      {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
      {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
      {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
      {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
      {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
      {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
      {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
      {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
      {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
      {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
      {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
      {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
      {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
      {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
      {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
      {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
      {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
      {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
      {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
      {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
      {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
      {':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
      {'/', {"....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."}},
      {'%', {"##..#", "##..#", "...#.", "..#..", ".#...", "#..##", "#..##"}},
  };
  return font;
}

// The cast to unsigned char is needed because std::toupper has undefined behaviour for negative
// values, which a plain char can hold for bytes above 127.
char Normalise(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// The glyph in a cell 1 high and kGlyphAdvance wide, its left edge at x = 0 and its base at
// y = 0, facing -z. Pixels are shallow boxes so the text also reads at a slant.
lw::MeshData GlyphData(const Rows& rows) {
  MeshBuilder b;
  // Seven rows fill the height of 1. Five columns take 5/7, about 0.714, of the 0.75 advance,
  // which leaves roughly 0.036 before the next character.
  const float px = 1.0f / 7.0f;
  const Paint glow{{255, 255, 255, 255}, lw::Surface::Emissive};
  for (int row = 0; row < 7; ++row) {
    for (int col = 0; col < 5; ++col) {
      if (rows[static_cast<std::size_t>(row)][col] != '#') continue;
      // Row 0 is the top of the glyph but y grows upward, hence the subtraction: row 0 is centred
      // at 6.5/7 and row 6 at 0.5/7.
      const glm::vec3 centre((static_cast<float>(col) + 0.5f) * px,
                             (6.5f - static_cast<float>(row)) * px, 0);
      b.Box(centre, glm::vec3(px * 0.92f, px * 0.92f, px * 0.5f), glow);
    }
  }
  return b.Build();
}

}  // namespace

// The name carries the normalised character, so 'a' and 'A' share glyph_A. An empty result tells
// Layout to leave the cell blank.
std::string GlyphMesh(char c) {
  const char n = Normalise(c);
  return Font().count(n) ? std::string("glyph_") + n : std::string();
}

void RegisterTextMeshes() {
  lw::MeshLibrary::RegisterFamily("glyph_",
                                  [](const std::string& name) -> std::optional<lw::MeshData> {
                                    // The prefix has six characters, so a valid name has exactly
                                    // seven and name[6] is the character; the check also keeps
                                    // that index in range. Nothing is normalised here: glyph_a is
                                    // not found, glyph_A is.
                                    if (name.size() != 7) return std::nullopt;
                                    auto it = Font().find(name[6]);
                                    if (it == Font().end()) return std::nullopt;
                                    return GlyphData(it->second);
                                  });
}

void TextVisual::LateUpdate() {
  auto* text = GetComponent<lw::TextMesh>();
  if (!text) return;
  // laidOut_ forces the first layout whatever the starting values. After that the glyphs are
  // rebuilt only when the text or size differs from the stored copy; exact float comparison works
  // because shownSize_ is a plain copy.
  if (laidOut_ && text->text == shown_ && text->characterSize == shownSize_) {
    // Colours may change without the text.
    for (lw::Transform* child : transform()->children()) {
      if (auto* r = child->gameObject()->GetComponent<lw::MeshRenderer>()) r->color = text->color;
    }
    return;
  }
  // Stored before Layout runs, because Layout takes its characters from shown_.
  shown_ = text->text;
  shownSize_ = text->characterSize;
  laidOut_ = true;
  Layout();
}

// Replaces all the glyph objects rather than patching the changed ones. It uses the TextMesh
// without a null check, so call it only once one has been found, as LateUpdate does.
void TextVisual::Layout() {
  auto* text = GetComponent<lw::TextMesh>();
  // Drop the old glyphs (named so other children are left alone).
  for (lw::Transform* child : std::vector<lw::Transform*>(transform()->children())) {
    // The loop runs over a copy of the child list, so destroying a child cannot disturb the
    // iteration.
    if (child->gameObject()->name == "Glyph") lw::Destroy(child->gameObject());
  }
  RegisterArt();
  const float size = text->characterSize;
  // Every char counts, spaces and unknown characters included, to match the advance at the end of
  // the loop. For "GO" at size 2 the width is 2 * 0.75 * 2 = 3, so G starts at x = -1.5 and O at
  // 0.
  const float width = static_cast<float>(shown_.size()) * kGlyphAdvance * size;
  float x = -width / 2;
  for (char c : shown_) {
    const std::string mesh = GlyphMesh(c);
    if (!mesh.empty()) {
      lw::GameObject* glyph = lw::NewGameObject("Glyph", transform());
      // A glyph's base is at its own y = 0, so moving it down by half the size centres the line
      // vertically.
      glyph->transform()->SetLocalPosition({x, -size / 2, 0});
      glyph->transform()->SetLocalScale(glm::vec3(size));
      auto* r = glyph->AddComponent<lw::MeshRenderer>();
      r->mesh = mesh;
      r->color = text->color;
      r->castShadows = false;
    }
    // Outside the if, so a character without a glyph still takes up its cell.
    x += kGlyphAdvance * size;
  }
}

}  // namespace art
