/*
 * Stands in for a drawing renderer: each frame it passes placeholder images through every camera's
 * effects and bumps counters in stats_, while Blit only counts a pass. A capture is one flat
 * colour, taken from the render settings or from the last camera.
 */
#include "platform/render/null_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/render/render_settings.h"
#include "platform/render/scene_visuals.h"
#include "platform/window/screen.h"

namespace lw {

void NullRenderer::Blit(const RenderTexture&, const RenderTexture&, const Material*) {
  ++stats_.effectPasses;
}

void NullRenderer::DrawFrame(const SceneSnapshot& scene) {
  for (Camera* camera : scene.cameras) {
    ++stats_.cameras;
    // At least 1 pixel, so a tiny rect never hands an effect a zero size.
    const int w = std::max(1, static_cast<int>(std::lround(camera->rect.width * Screen::width())));
    const int h =
        std::max(1, static_cast<int>(std::lround(camera->rect.height * Screen::height())));
    const std::vector<ImageEffect*> effects = SceneSnapshot::EffectsOf(camera);
    // Stand-ins: 1 is the camera's image, 2 the screen, 3 and 4 take turns between effects.
    RenderTexture source{1, w, h};
    // Three effects run 1 to 3, 3 to 4, then 4 to 2, so no effect reads the image it writes.
    for (std::size_t i = 0; i < effects.size(); ++i) {
      const bool last = i + 1 == effects.size();
      const RenderTexture destination{last ? 2 : static_cast<int>(3 + i % 2), w, h};
      effects[i]->OnRenderImage(source, destination);
      source = destination;
    }
  }
  // Bursts are the renderer's to take, so none pile up for a window opened later.
  for (ParticleSystem* p : scene.particles) p->TakeBursts();
}

PixelImage NullRenderer::DrawImage(const SceneSnapshot& scene, int width, int height) {
  glm::vec3 color = RenderSettings::current().skyHorizon;
  if (!scene.cameras.empty() && !RenderSettings::current().skybox) {
    color = glm::vec3(scene.cameras.back()->backgroundColor);
  }
  PixelImage image;
  image.width = width;
  image.height = height;
  image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
  // Clamping first keeps bright colours within a byte; the conversion truncates, so 0.5 becomes
  // 127.
  const glm::u8vec4 px(glm::vec4(glm::clamp(color, 0.0f, 1.0f), 1.0f) * 255.0f);
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
    image.rgba[i] = px.x;
    image.rgba[i + 1] = px.y;
    image.rgba[i + 2] = px.z;
    image.rgba[i + 3] = 255;
  }
  return image;
}

}  // namespace lw
