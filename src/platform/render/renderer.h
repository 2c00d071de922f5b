// The renderer back-end contract, shared by the OpenGL renderer and the null renderer.
// A renderer is an engine system: in the frame's render step (after LateUpdate, see
// engine.h) it walks the running scenes once, draws every enabled camera in depth order
// (each through its image effects) and then writes the screen captures asked for during
// the frame. One renderer is current at a time (Install), which Graphics::Blit and
// ScreenCapture talk to. Main thread only. Depends on core/, scene_visuals.h,
// image_effect.h, screenshot.h.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/render/image_effect.h"
#include "platform/render/screenshot.h"

namespace lw {

class Animation;
class Animator;
class Camera;
class GameObject;
class Light;
class MeshRenderer;
class ParticleSystem;

// What one frame draws, gathered in a single walk over the active objects.
struct SceneSnapshot {
  std::vector<Camera*> cameras;  // enabled, by depth (ties: the order found)
  std::vector<MeshRenderer*> meshes;
  std::vector<Light*> lights;
  std::vector<ParticleSystem*> particles;
  std::vector<Animation*> animations;
  std::vector<Animator*> animators;

  static SceneSnapshot Gather();  // from the current engine's running scenes
  // What one object tree shows: `root` and its active descendants (objects still inside
  // a build count), for a picture drawn apart from the frame.
  static SceneSnapshot GatherTree(const GameObject* root);
  // The enabled image effects on a camera's object, in component order.
  static std::vector<ImageEffect*> EffectsOf(const Camera* camera);
};

struct RenderStats {
  std::int64_t frames = 0;    // frames rendered
  int cameras = 0;            // in the last frame
  int meshes = 0;             // mesh renderers drawn in the last frame (all cameras)
  int triangles = 0;          // their triangles
  int particles = 0;          // particles drawn in the last frame
  int effectPasses = 0;       // blits in the last frame
  std::int64_t captures = 0;  // screen captures written
};

class Renderer : public EngineSystem {
 public:
  Renderer() = default;
  ~Renderer() override;  // uninstalls itself
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  static Renderer* current();
  static void Install(Renderer* renderer);  // not owned; nullptr uninstalls

  // The engine's render step: draws the frame, then writes the captures asked for.
  void Render() final;

  // Draws the scene as it is now at superSize x the screen and writes it (outside a
  // frame: the last image of a run). False, with an error line, when nothing was written.
  bool SaveScreenshot(const std::filesystem::path& file, int superSize = 1);
  // Queues a capture for the end of this frame's drawing (ScreenCapture calls this).
  void RequestCapture(std::filesystem::path file, int superSize);

  // Draws `source` over `destination` through `material` (null: a copy). Valid inside an
  // image effect's OnRenderImage only.
  virtual void Blit(const RenderTexture& source, const RenderTexture& destination,
                    const Material* material) = 0;

  // Whether DrawPicture draws anything (the null renderer does not).
  virtual bool drawsPictures() const { return false; }
  // Draws `scene` alone offscreen at width x height (its cameras, meshes and lights under
  // the current RenderSettings; no UI, no particles) and returns the image, top row first:
  // a picture the game shows, such as a location card's. Not a frame: the frame count and
  // the stats stay. Empty when this renderer draws no pictures, or (with an error line)
  // when drawing failed.
  virtual PixelImage DrawPicture(const SceneSnapshot& scene, int width, int height) {
    (void)scene, (void)width, (void)height;
    return {};
  }

  // Draws once with every shader the frames may use, into small images nobody sees: a
  // software rasteriser compiles each shader on its first draw, which would otherwise stall
  // the first frames of the menu and the ride. Meant while a splash shows; the null
  // renderer has nothing to prepare.
  virtual void WarmUp() {}

  const RenderStats& stats() const { return stats_; }

 protected:
  // Draws a frame for the window (or nothing, for the null renderer).
  virtual void DrawFrame(const SceneSnapshot& scene) = 0;
  // Draws the scene at width x height and returns the image (top row first); empty when
  // it cannot.
  virtual PixelImage DrawImage(const SceneSnapshot& scene, int width, int height) = 0;

  RenderStats stats_;

 private:
  struct Capture {
    std::filesystem::path file;
    int superSize = 1;
  };
  bool WriteCapture(const SceneSnapshot& scene, const Capture& capture);
  std::vector<Capture> captures_;
};

}  // namespace lw
