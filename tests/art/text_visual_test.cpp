// World text from glyph meshes: every character of the font has a mesh inside its cell,
// lower case reads as upper case, and TextVisual lays out the TextMesh's text centred on
// its object, again when the text changes, leaving other children alone.
#include "art/text_visual.h"

#include <gtest/gtest.h>

#include <string>

#include "art/art.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh_registry.h"
#include "platform/render/scene_visuals.h"
#include "platform/ui/ui_elements.h"
#include "testkit/test_world.h"

namespace {

TEST(TextVisual, EveryCharacterOfTheFontHasAMeshInsideItsCell) {
  art::RegisterArt();
  for (char c : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ+-.:/%")) {
    SCOPED_TRACE(std::string(1, c));
    const std::string name = art::GlyphMesh(c);
    ASSERT_EQ(name, std::string("glyph_") + c);
    const lw::MeshData* mesh = lw::MeshLibrary::Find(name);
    ASSERT_NE(mesh, nullptr);
    EXPECT_GT(mesh->triangleCount(), 10u);
    EXPECT_GE(mesh->min.x, 0);
    EXPECT_LE(mesh->max.x, art::kGlyphAdvance);
    EXPECT_GE(mesh->min.y, 0);
    EXPECT_LE(mesh->max.y, 1.0f);
  }
  EXPECT_EQ(art::GlyphMesh('k'), "glyph_K");
  EXPECT_EQ(art::GlyphMesh(' '), "");
  EXPECT_EQ(art::GlyphMesh('#'), "");
  EXPECT_FALSE(lw::MeshLibrary::Has("glyph_#"));
}

TEST(TextVisual, LaysOutTheTextCentredAndAgainWhenItChanges) {
  lw::testkit::TestWorld world;
  auto& e = world.engine();
  e.BeginBuild();
  lw::GameObject* go = e.CreateGameObject("Label");
  e.CreateGameObject("Other", go->transform());
  auto* text = go->AddComponent<lw::TextMesh>();
  text->text = "12 +";
  text->characterSize = 2;
  text->color = {1, 0.5f, 0, 1};
  auto* visual = go->AddComponent<art::TextVisual>();
  e.EndBuild();
  world.Step();
  EXPECT_EQ(visual->shown(), "12 +");
  std::vector<lw::MeshRenderer*> glyphs = go->GetComponentsInChildren<lw::MeshRenderer>();
  ASSERT_EQ(glyphs.size(), 3u) << "the space has no glyph";
  EXPECT_EQ(glyphs[0]->mesh, "glyph_1");
  EXPECT_EQ(glyphs[2]->mesh, "glyph_+");
  EXPECT_EQ(glyphs[1]->color, text->color);
  // Four cells of 0.75 x 2 centred on the object: the first starts at -3.
  EXPECT_NEAR(glyphs[0]->transform()->localPosition().x, -3, 1e-5);
  EXPECT_NEAR(glyphs[2]->transform()->localPosition().x, 1.5f, 1e-5);
  EXPECT_EQ(glyphs[0]->transform()->localScale(), glm::vec3(2));

  text->text = "7";
  world.Step(2);  // the old glyphs go at the end of the frame they were replaced in
  glyphs = go->GetComponentsInChildren<lw::MeshRenderer>();
  ASSERT_EQ(glyphs.size(), 1u);
  EXPECT_EQ(glyphs[0]->mesh, "glyph_7");
  EXPECT_NE(go->transform()->Find("Other"), nullptr);
  text->color = {0, 1, 0, 1};
  world.Step();
  EXPECT_EQ(glyphs[0]->color, text->color) << "a new colour without a new text";
}

}  // namespace
