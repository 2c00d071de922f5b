// Floating texts as screen labels.
#include "scenes/ride_labels.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "controls/mode_manager.h"
#include "controls/new_lens_correction.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/image_effect.h"
#include "platform/render/material.h"
#include "platform/render/scene_visuals.h"
#include "platform/ui/ui_elements.h"

namespace {

// The ride screen's `root`, or its child `child` when one is named.
lw::Transform* Find(const char* root, const char* child) {
  for (lw::Canvas* canvas : lw::Canvas::activeCanvases()) {  // a kept list: no scene walk
    lw::Transform* t = canvas->transform()->FindDeep(root);
    if (t && child) t = t->FindDeep(child);
    if (t) return t;
  }
  return nullptr;
}

}  // namespace

glm::vec3 FloatingLabel::Clamped(const lw::Camera& camera, const glm::vec3& world, float ahead) {
  const lw::Transform* t = camera.transform();
  const glm::vec3 forward = t->rotation() * glm::vec3(0, 0, 1);
  const float depth = glm::dot(world - t->position(), forward);
  return depth < ahead ? world + forward * (ahead - depth) : world;
}

glm::vec2 FloatingLabel::ThroughLens(glm::vec2 uv, glm::vec2 centre, float k, float kcube,
                                     float aspect) {
  // The lens shows screen point s the image's point c + d f(|d|) (d measured with the
  // shorter side 1): solve r f(r) = |d_uv| for the screen's r, a few fixed-point steps.
  const glm::vec2 unit = aspect >= 1 ? glm::vec2(aspect, 1) : glm::vec2(1, 1 / aspect);
  const glm::vec2 d = (uv - centre) * unit;
  const float want = glm::length(d);
  if (want < 1e-6f) return uv;
  float r = want;
  for (int i = 0; i < 12; ++i) r = want / (1 + r * r * (k + kcube * r));
  return centre + d * (r / want) / unit;
}

lw::Text* FloatingLabel::LabelOn(std::size_t index, const char* root, const char* child) {
  if (labels_.size() <= index) labels_.resize(index + 1);
  // The screen is searched only while the label is still to be made: a search walks every
  // object of the scene, twice a frame on a busy road otherwise.
  lw::Transform* parent = labels_[index] ? nullptr : Find(root, child);
  if (parent) {
    lw::GameObject* go = lw::NewGameObject("FloatingLabel", parent);
    go->transform()->SetSiblingIndex(0);  // under the display and the panels
    auto* rect = lw::RectTransform::Of(go);
    rect->sizeDelta = box;
    auto* text = go->AddComponent<lw::Text>();
    text->alignment = lw::TextAnchor::MiddleCenter;
    text->fontStyle = lw::FontStyle::Display;
    text->wrap = false;
    text->raycastTarget = false;
    labels_[index] = go;
  }
  return labels_[index] ? labels_[index]->GetComponent<lw::Text>() : nullptr;
}

void FloatingLabel::Show(std::size_t index, bool shown) {
  if (index < labels_.size() && labels_[index]) labels_[index]->SetActive(shown);
}

std::vector<lw::Text*> FloatingLabel::labels() const {
  std::vector<lw::Text*> out;
  for (const auto& go : labels_) {
    if (go) out.push_back(go->GetComponent<lw::Text>());
  }
  return out;
}

void FloatingLabel::LateUpdate() {
  auto* mesh = GetComponent<lw::TextMesh>();
  ModeManager* mode = ModeManager::Instance();
  lw::Camera* left = mode && mode->camera1 ? mode->camera1.get() : lw::Camera::main();
  lw::Camera* right =
      mode && mode->camera2 && mode->camera2->isActiveAndEnabled() ? mode->camera2.get() : nullptr;
  if (!mesh || !left) return;
  const glm::vec3 world = transform()->position();
  shownAt_ = Clamped(*left, world, minAhead);
  shownDepth_ = glm::dot(shownAt_ - left->transform()->position(),
                         left->transform()->rotation() * glm::vec3(0, 0, 1));

  struct Eye {
    lw::Camera* camera;
    const char* root;  // the parent the label goes on
    const char* child;
  };
  std::vector<Eye> eyes;
  if (right) {
    eyes = {{left, "VrGameController", "LeftEye"}, {right, "VrGameController", "RightEye"}};
  } else {
    eyes = {{left, "GameController", nullptr}};
  }
  for (std::size_t i = 0; i < eyes.size(); ++i) {
    lw::Text* text = LabelOn(i, eyes[i].root, eyes[i].child);
    if (!text) continue;
    const glm::vec3 at = Clamped(*eyes[i].camera, world, minAhead);
    glm::vec3 view = eyes[i].camera->WorldToViewportPoint(at);
    text->text = mesh->text;
    text->color = mesh->color;
    text->fontSize = fontSize;
    auto* rect = lw::RectTransform::Of(text->gameObject());
    if (!right) {
      rect->SetAnchors({view.x, view.y}, {view.x, view.y});
      rect->anchoredPosition = {0, 0};
    } else {
      // On the eye's lens frame: a square of its size across the visible circle.
      auto* lens = eyes[i].camera->GetComponent<NewLensCorrection>();
      const float k = lens && lens->useDistortion ? lens->strengthX : 0;
      const float kcube = lens && lens->useDistortion ? lens->strengthY : 0;
      glm::vec2 centre{0.5f, 0.5f};
      if (const auto& shared = NewLensCorrection::LensCorrectionMaterial) {
        centre = {shared->GetFloat("_centerX"), shared->GetFloat("_centerY")};
      }
      const float aspect = eyes[i].camera->aspect();
      const glm::vec2 s = ThroughLens({view.x, view.y}, centre, k, kcube, aspect);
      const glm::vec2 unit = aspect >= 1 ? glm::vec2(aspect, 1) : glm::vec2(1, 1 / aspect);
      const float across = 2 * lw::LensVisibleRadius(k, kcube);
      const glm::vec2 onLens = (s - centre) * unit / std::max(across, 1e-3f);
      rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
      rect->anchoredPosition = onLens * 560.0f;
      view.x = 0.5f + onLens.x;  // inside the lens circle or not, below
      view.y = 0.5f + onLens.y;
    }
    const bool inside = view.z > eyes[i].camera->nearClipPlane && view.x > -0.1f && view.x < 1.1f &&
                        view.y > -0.1f && view.y < 1.1f;
    Show(i, inside && !mesh->text.empty());
  }
  for (std::size_t i = eyes.size(); i < labels_.size(); ++i) Show(i, false);
}

void FloatingLabel::OnDisable() {
  for (std::size_t i = 0; i < labels_.size(); ++i) Show(i, false);
}

void FloatingLabel::OnDestroy() {
  for (auto& go : labels_) {
    if (go) lw::Destroy(go.get());
  }
  labels_.clear();
}
