#include "art/menu_stage.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/art.h"
#include "art/art_internal.h"
#include "art/bike_visual.h"
#include "platform/core/engine.h"
#include "platform/render/render_settings.h"
#include "platform/render/scene_visuals.h"

namespace art {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kFloorThickness = 0.06f;

// A flat ring between radii r0 and r1 at height y, facing up.
void Ring(MeshBuilder& b, float r0, float r1, float y, const Paint& paint, int segments) {
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
    const glm::vec3 p0(std::cos(a0), y, std::sin(a0)), p1(std::cos(a1), y, std::sin(a1));
    const glm::vec3 in0 = p0 * glm::vec3(r0, 1, r0), in1 = p1 * glm::vec3(r0, 1, r0);
    const glm::vec3 out0 = p0 * glm::vec3(r1, 1, r1), out1 = p1 * glm::vec3(r1, 1, r1);
    if (r0 <= 0) {
      b.Triangle({0, y, 0}, out0, out1, paint, {0, 1, 0});
    } else {
      b.Quad(in0, out0, out1, in1, paint, {0, 1, 0});
    }
  }
}

}  // namespace

// The floor: a dark spot where the bike stands, the floor itself (the object's tint), a
// glowing rim and a dark edge; radius 1 before the object's scale.
void RegisterStageMeshes(std::vector<std::string>& names) {
  constexpr int kSegments = 48;
  MeshBuilder b;
  Ring(b, 0, 0.34f, 0, Fixed(0.05f, 0.05f, 0.06f), kSegments);
  Ring(b, 0.34f, 0.42f, 0, Fixed(0.08f, 0.08f, 0.1f), kSegments);
  Ring(b, 0.42f, 0.9f, 0, Tinted(), kSegments);
  Ring(b, 0.9f, 0.935f, 0, Glow(1.0f, 0.55f, 0.18f), kSegments);
  Ring(b, 0.935f, 1.0f, 0, Fixed(0.06f, 0.06f, 0.08f), kSegments);
  // Its top just under the rings, so the two never fight over the same pixels.
  b.Cylinder({0, -1, 0}, {0, -0.05f, 0}, 1.0f, kSegments, Fixed(0.04f, 0.04f, 0.05f));
  Add(names, "stage_floor", b.Build(true));
}

void ApplyStageLook() {
  lw::RenderSettings::Values s;
  s.skybox = true;
  s.skyTop = {0.05f, 0.06f, 0.16f};
  s.skyHorizon = {0.62f, 0.30f, 0.30f};
  s.groundColor = {0.09f, 0.08f, 0.11f};
  s.sunSize = 0;
  s.stars = 0.35f;
  s.fog = true;
  s.fogColor = {0.30f, 0.17f, 0.22f};
  s.fogStart = 14;
  s.fogEnd = 45;
  s.ambientSky = {0.36f, 0.36f, 0.48f};
  s.ambientGround = {0.16f, 0.12f, 0.14f};
  s.windowGlow = 1;
  lw::RenderSettings::current() = s;
}

lw::GameObject* BuildStageFloor(lw::Transform* parent, float radius) {
  lw::GameObject* floor = lw::NewGameObject("StageFloor", parent);
  floor->transform()->SetLocalPosition({0, -kFloorThickness / 2, 0});
  floor->transform()->SetLocalScale({2 * radius, kFloorThickness, 2 * radius});
  auto* r = floor->AddComponent<lw::MeshRenderer>();
  r->mesh = "stage_floor";
  r->color = {0.20f, 0.20f, 0.25f, 1};
  return floor;
}

void BuildStageLights(lw::Transform* parent, glm::vec3 eye, float reach) {
  // Behind the bike as the eye sees it, high: outlines the rider against the sky.
  const glm::vec3 back = glm::normalize(glm::vec3(-eye.x, 0, -eye.z));
  lw::GameObject* rim = lw::NewGameObject("RimLight", parent);
  rim->transform()->SetLocalPosition(back * (reach * 0.45f) + glm::vec3(0, reach * 0.6f, 0));
  auto* rimLight = rim->AddComponent<lw::Light>();
  rimLight->type = lw::LightType::Point;
  rimLight->color = {0.45f, 0.65f, 1.0f, 1};
  rimLight->intensity = 2.2f;
  rimLight->range = reach * 1.6f;
  // Soft and warm from beside the eye, so the side facing it is never flat.
  lw::GameObject* fill = lw::NewGameObject("FillLight", parent);
  fill->transform()->SetLocalPosition(eye * 0.8f + glm::vec3(0, reach * 0.25f, 0));
  auto* fillLight = fill->AddComponent<lw::Light>();
  fillLight->type = lw::LightType::Point;
  fillLight->color = {1.0f, 0.78f, 0.58f, 1};
  fillLight->intensity = 0.7f;
  fillLight->range = glm::length(eye) * 2.2f;
}

float StageCameraTurn(float aspect) {
  // Wide screens only: a tall one has no room beside the buttons.
  return aspect > 1.2f ? -std::min(12.0f, 8.0f * aspect - 2.0f) : 0.0f;
}

MenuStage BuildMenuStage(glm::vec3 at) {
  RegisterArt();
  MenuStage stage;
  stage.root = lw::NewGameObject("MenuStage");
  stage.root->transform()->SetPosition(at);
  // Framed for the largest bike, so every one fits as it turns.
  glm::vec2 size(0);
  for (int i = 0; i < kBikeStyleCount; ++i) size = glm::max(size, BikeSize(i));
  const float reach = std::max(size.x, size.y);
  stage.floor = BuildStageFloor(stage.root->transform(), reach * 0.95f);

  lw::GameObject* turntable = lw::NewGameObject("Turntable", stage.root->transform());
  turntable->transform()->SetLocalEulerAngles({0, 110, 0});  // its front soon in view
  stage.turntable = turntable->transform();

  // The key light: warm, from above in front and to the left.
  lw::GameObject* key = lw::NewGameObject("KeyLight", stage.root->transform());
  key->transform()->SetEulerAngles({38, 28, 0});
  auto* keyLight = key->AddComponent<lw::Light>();
  keyLight->type = lw::LightType::Directional;
  keyLight->color = {1.0f, 0.86f, 0.7f, 1};
  keyLight->intensity = 1.0f;

  const glm::vec3 eye(0, size.y * 1.05f, -reach * 3.1f);
  BuildStageLights(stage.root->transform(), eye, reach);
  lw::GameObject* view = lw::NewGameObject("StageCamera", stage.root->transform());
  view->transform()->SetLocalPosition(eye);
  view->transform()->LookAt(at + glm::vec3(0, size.y * 0.3f, 0));
  auto* camera = view->AddComponent<lw::Camera>();
  camera->fieldOfView = 36;
  camera->nearClipPlane = 0.1f;
  camera->farClipPlane = 60;
  camera->depth = -10;
  stage.camera = camera;
  return stage;
}

}  // namespace art
