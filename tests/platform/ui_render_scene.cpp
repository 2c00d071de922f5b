// The scene of ui_render_test.cpp.
#include "ui_render_scene.h"

#include "art/sprites.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/sprite_registry.h"
#include "platform/ui/ui_elements.h"

namespace lw::uitest {

// Builds small canvases with known colours and edges, so that a test can check single pixels of
// the drawn picture. Both builders register their sprites first, then hang rects under a canvas
// root and set up the elements on them; the images refer to sprites by name.
void BuildUiRenderScene() {
  art::RegisterSprites();
  GameObject* root = NewGameObject("Canvas");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->referenceResolution = {320, 180};
  // Takes two opposite corners, while Place wants a corner and a size: the bar's {20, 20} and
  // {300, 60} give a size of 280 x 40.
  auto place = [&](const std::string& name, glm::vec2 min, glm::vec2 max) {
    GameObject* go = NewGameObject(name, root->transform());
    go->AddComponent<RectTransform>()->Place({0, 0}, min, max - min);
    return go;
  };
  auto* bar = place("Bar", {20, 20}, {300, 60})->AddComponent<Image>();
  bar->color = {1, 0, 0, 1};
  bar->filled = true;
  bar->SetFillAmount(0.5f);
  auto* disc = place("Disc", {220, 90}, {280, 150})->AddComponent<Image>();
  disc->sprite = Sprite{"circle"};
  disc->color = {0, 1, 0, 1};
  disc->filled = true;
  disc->fillMethod = FillMethod::Radial360;
  disc->fillOrigin = 2;
  disc->SetFillAmount(0.25f);
  auto* text = place("Title", {10, 100}, {200, 170})->AddComponent<Text>();
  text->text = "LEANWAY";
  text->fontSize = 40;
  text->fontStyle = FontStyle::Bold;
  text->alignment = TextAnchor::MiddleLeft;
}

void BuildStripesScene() {
  SpritePicture stripes;
  stripes.width = 3;
  stripes.height = 5;
  for (int y = 0; y < stripes.height; ++y) {
    for (std::uint8_t c : {0, 1, 2}) {
      for (std::uint8_t ch = 0; ch < 4; ++ch) {
        // Channel 3 is alpha, so each pixel is opaque; c = 1 gives 0, 255, 0, 255.
        stripes.rgba.push_back(ch == c || ch == 3 ? 255 : 0);
      }
    }
  }
  SpriteRegistry::Register("test_stripes", std::move(stripes));
  GameObject* root = NewGameObject("Canvas");
  root->AddComponent<Canvas>()->referenceResolution = {320, 180};
  GameObject* go = NewGameObject("Stripes", root->transform());
  // Each picture column becomes 100 units wide, so green covers x 110 to 210.
  go->AddComponent<RectTransform>()->Place({0, 0}, {10, 40}, {300, 100});
  go->AddComponent<Image>()->sprite = Sprite{"test_stripes"};
}

}  // namespace lw::uitest
