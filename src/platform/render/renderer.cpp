/*
 * Collects what the running scenes show into a snapshot of raw component pointers, hands it to the
 * back-end for drawing and writes the queued screen captures. Render does this once a frame:
 * gather, zero the per-frame counts, DrawFrame, then WriteCapture for each queued request with
 * that same snapshot. SaveScreenshot goes through WriteCapture too, but with a fresh snapshot and
 * no queue. A snapshot owns nothing, so it must be used up before its objects can be destroyed.
 */
#include "platform/render/renderer.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/scene_visuals.h"
#include "platform/window/screen.h"

namespace lw {
namespace {

Renderer* gCurrent = nullptr;

// Largest capture side: what the GL renderer can allocate on common hardware.
constexpr int kMaxCaptureSide = 16384;

// Files each enabled component under the first type it matches. Whether the object itself is
// active is left to the callers.
void Collect(SceneSnapshot& s, const GameObject* go) {
  for (const auto& c : go->components()) {
    Component* comp = c.get();
    if (comp->IsRemovalPending()) continue;
    auto* b = dynamic_cast<Behaviour*>(comp);
    if (!b || !b->enabled()) continue;
    if (auto* m = dynamic_cast<MeshRenderer*>(b)) {
      s.meshes.push_back(m);
    } else if (auto* cam = dynamic_cast<Camera*>(b)) {
      s.cameras.push_back(cam);
    } else if (auto* l = dynamic_cast<Light*>(b)) {
      s.lights.push_back(l);
    } else if (auto* p = dynamic_cast<ParticleSystem*>(b)) {
      s.particles.push_back(p);
    } else if (auto* a = dynamic_cast<Animation*>(b)) {
      s.animations.push_back(a);
    } else if (auto* an = dynamic_cast<Animator*>(b)) {
      s.animators.push_back(an);
    }
  }
}

void ByDepth(SceneSnapshot& s) {
  // Cameras found as A, B, C with depths 1, 0, 1 come out as B, A, C; an unstable sort could swap
  // A and C.
  std::stable_sort(s.cameras.begin(), s.cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

void CollectTree(SceneSnapshot& s, const GameObject* go) {
  // An inactive object ends the walk for its whole branch, so activeSelf is enough here; parents
  // above the root are not asked.
  if (!go->activeSelf() || go->IsRemovalPending()) return;
  Collect(s, go);
  for (const Transform* child : go->transform()->children()) CollectTree(s, child->gameObject());
}

}  // namespace

SceneSnapshot SceneSnapshot::Gather() {
  SceneSnapshot s;
  if (!Engine::HasCurrent()) return s;
  Engine::current().ForEachActiveObject([&](GameObject* go) {
    Collect(s, go);
    return true;
  });
  ByDepth(s);
  return s;
}

SceneSnapshot SceneSnapshot::GatherTree(const GameObject* root) {
  SceneSnapshot s;
  if (root) CollectTree(s, root);
  ByDepth(s);
  return s;
}

std::vector<ImageEffect*> SceneSnapshot::EffectsOf(const Camera* camera) {
  std::vector<ImageEffect*> out;
  for (ImageEffect* e : camera->gameObject()->GetComponents<ImageEffect>()) {
    if (e->enabled()) out.push_back(e);
  }
  return out;
}

Renderer::~Renderer() {
  // Only when still current: destroying an old renderer must not uninstall its successor.
  if (gCurrent == this) gCurrent = nullptr;
}

Renderer* Renderer::current() { return gCurrent; }

void Renderer::Install(Renderer* renderer) { gCurrent = renderer; }

void Renderer::Render() {
  const SceneSnapshot scene = SceneSnapshot::Gather();
  // The frames and captures counts are running totals, so they are not zeroed here.
  stats_.cameras = stats_.meshes = stats_.triangles = stats_.particles = stats_.effectPasses = 0;
  DrawFrame(scene);
  ++stats_.frames;
  // Requests made while writing (none today) wait for the next frame.
  std::vector<Capture> due;
  // Swapping empties the queue first, so the loop below walks a list that RequestCapture cannot
  // grow.
  due.swap(captures_);
  for (const Capture& c : due) WriteCapture(scene, c);
}

void Renderer::RequestCapture(std::filesystem::path file, int superSize) {
  captures_.push_back(Capture{std::move(file), std::max(1, superSize)});
}

bool Renderer::SaveScreenshot(const std::filesystem::path& file, int superSize) {
  return WriteCapture(SceneSnapshot::Gather(), Capture{file, std::max(1, superSize)});
}

bool Renderer::WriteCapture(const SceneSnapshot& scene, const Capture& capture) {
  int scale = capture.superSize;
  const int side = std::max(Screen::width(), Screen::height());
  if (side * scale > kMaxCaptureSide) {
    // A 3840-pixel side at 8x would be 30720, so 16384 / 3840 gives 4x, a side of 15360. The scale
    // never drops below 1.
    const int fitted = std::max(1, kMaxCaptureSide / side);
    Log::Warning("screenshot: " + std::to_string(scale) + "x the screen is too large; using " +
                 std::to_string(fitted) + "x");
    scale = fitted;
  }
  const PixelImage image = DrawImage(scene, Screen::width() * scale, Screen::height() * scale);
  if (image.empty()) {
    Log::Error("screenshot: nothing could be drawn for " + capture.file.string());
    return false;
  }
  if (!WritePng(capture.file, image)) return false;
  ++stats_.captures;
  Log::Info("screenshot: " + capture.file.string() + " (" + std::to_string(image.width) + "x" +
            std::to_string(image.height) + ")");
  return true;
}

}  // namespace lw
