// The ride's floating texts (the speed over the bike, the close-pass "100 +") drawn as
// labels on the ride's screen where their object floats, in the display face: legible at
// any screen size, and never nearer the camera than minAhead (a label the rider rides
// through stays that far ahead until it goes), so it never passes through the view. The
// text and colour are the object's TextMesh. In VR each eye gets its own label on its lens,
// where the lens correction shows the point. Depends on platform/core, render, ui;
// controls/ (the eye cameras and lens strengths).
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace lw {
class Camera;
class GameObject;
class Text;
}  // namespace lw

class FloatingLabel : public lw::Behaviour {
 public:
  int fontSize = 28;       // canvas units
  float minAhead = 9;      // world units in front of the camera, at least
  glm::vec2 box{360, 64};  // the label's rect, canvas units

  // As last drawn: the point shown (after the clamp) and its depth in front of the camera.
  glm::vec3 shownAt() const { return shownAt_; }
  float shownDepth() const { return shownDepth_; }
  // The labels on the screen (one, or one per eye in VR); empty before the first frame.
  std::vector<lw::Text*> labels() const;

  // A world point no nearer the camera than `ahead` along its view.
  static glm::vec3 Clamped(const lw::Camera& camera, const glm::vec3& world, float ahead);
  // Where the lens correction shows the eye image's point `uv` (both in the eye's 0..1),
  // for lens centre `centre`, strengths k and kcube and the eye's width over height.
  static glm::vec2 ThroughLens(glm::vec2 uv, glm::vec2 centre, float k, float kcube, float aspect);

 protected:
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The label of that index, made under the ride screen's `root` (or its `child`) if none.
  lw::Text* LabelOn(std::size_t index, const char* root, const char* child);
  void Show(std::size_t index, bool shown);
  std::vector<lw::Ref<lw::GameObject>> labels_;
  glm::vec3 shownAt_{0};
  float shownDepth_ = 0;
};
