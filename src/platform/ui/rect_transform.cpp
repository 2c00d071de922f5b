// Rect transforms, canvases and their registry.
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace lw {
namespace {

std::vector<Ref<Canvas>>& CanvasList() {
  static std::vector<Ref<Canvas>> list;
  return list;
}
// Starts at 1, so a serial of 0 marks a canvas that was never enabled.
std::uint64_t nextCanvasSerial = 1;

}  // namespace

// Where the rects are apart on an axis, max is pulled back to min: x spans 0..10 and 20..30 give
// min 20 and max 10, which becomes 20..20, never a negative width.
UiRect UiRect::Intersect(const UiRect& o) const {
  UiRect r{glm::max(min, o.min), glm::min(max, o.max)};
  if (r.max.x < r.min.x) r.max.x = r.min.x;
  if (r.max.y < r.min.y) r.max.y = r.min.y;
  return r;
}

// Insets become a smaller size and a shifted centre. In a parent 200 wide, left 10 and right 30
// give sizeDelta.x -40 and anchoredPosition.x -10: a rect 160 wide centred at 90, so it spans
// 10..170.
void RectTransform::Stretch(glm::vec4 insets) {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  pivot = {0.5f, 0.5f};
  // left, bottom, right, top
  sizeDelta = {-(insets.x + insets.z), -(insets.y + insets.w)};
  anchoredPosition = {(insets.x - insets.z) * 0.5f, (insets.y - insets.w) * 0.5f};
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  anchorMin = anchorMax = pivot = anchor;
  anchoredPosition = position;
  sizeDelta = size;
}

void RectTransform::MoveBy(glm::vec2 delta) {
  anchoredPosition += delta;
  Transform* t = transform();
  if (!t) return;
  glm::vec3 p = t->localPosition();
  p.x += delta.x;
  p.y += delta.y;
  t->SetLocalPosition(p);
  // Layout compares the Transform with what it last wrote to notice direct moves. The record moves
  // along, or this delta would be taken into anchoredPosition a second time.
  if (written_) *written_ += delta;
}

std::array<glm::vec2, 4> RectTransform::screenCorners() const {
  const UiRect r = localRect_;
  const glm::vec2 local[4] = {r.min, {r.min.x, r.max.y}, r.max, {r.max.x, r.min.y}};
  std::array<glm::vec2, 4> out{};
  Transform* t = transform();
  for (int i = 0; i < 4; ++i) {
    out[i] = t ? glm::vec2(t->TransformPoint(glm::vec3(local[i], 0.0f))) : local[i];
  }
  return out;
}

// For a turned rect this box is larger than the rect: a 100 x 100 square turned by 45 degrees
// gives about 141 x 141. Use ContainsScreenPoint for hits.
UiRect RectTransform::screenRect() const {
  const auto c = screenCorners();
  UiRect r{c[0], c[0]};
  for (const glm::vec2& p : c) {
    r.min = glm::min(r.min, p);
    r.max = glm::max(r.max, p);
  }
  return r;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
  Transform* t = transform();
  if (!t) return localRect_.Contains(screenPoint);
  const glm::vec3 scale = t->lossyScale();
  // A scale near zero has no usable inverse, so the point cannot be taken back into local space.
  if (std::abs(scale.x) < 1e-6f || std::abs(scale.y) < 1e-6f) return false;  // squashed flat
  const glm::vec2 local(t->InverseTransformPoint(glm::vec3(screenPoint, 0.0f)));
  return localRect_.Contains(local);
}

// An existing rect transform comes back with its layout untouched; only a newly added one is
// stretched.
RectTransform* RectTransform::Of(GameObject* go) {
  if (!go) return nullptr;
  if (auto* rt = go->GetComponent<RectTransform>()) return rt;
  auto* rt = go->AddComponent<RectTransform>();
  rt->Stretch();
  return rt;
}

float Canvas::ScaleFactorFor(glm::vec2 screen) const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) {
    return constantScaleFactor > 0 && std::isfinite(constantScaleFactor) ? constantScaleFactor
                                                                         : 1.0f;
  }
  const glm::vec2 ref = referenceResolution;
  // Written as !(x > 0) so that NaN is turned away along with zero and negative sizes, before the
  // divisions and logarithms below.
  if (!(ref.x > 0) || !(ref.y > 0) || !(screen.x > 0) || !(screen.y > 0)) return 1.0f;
  if (screenMatchMode == ScreenMatchMode::Expand) {
    return std::min(screen.x / ref.x, screen.y / ref.y);
  }
  // std::clamp would let NaN through, so a match that is not finite counts as 0, the width.
  const float match =
      std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.0f;
  // Blend in log space so halving one side and doubling the other balance out.
  const float logW = std::log2(screen.x / ref.x);
  const float logH = std::log2(screen.y / ref.y);
  // With a reference of 800 x 600 and a screen of 1600 x 600 the logs are 1 and 0; a match of 0.5
  // gives 2^0.5, about 1.41.
  return std::exp2(logW + (logH - logW) * match);
}

std::vector<Canvas*> Canvas::activeCanvases() {
  auto& list = CanvasList();
  // Entries whose canvas is gone are dropped first, since the loop below dereferences each one.
  std::erase_if(list, [](const Ref<Canvas>& c) { return !c; });
  std::vector<Canvas*> out;
  for (const auto& c : list) {
    if (c->isActiveAndEnabled() && !c->IsRemovalPending()) out.push_back(c.get());
  }
  return out;
}

// Appending keeps the list in activation order. A canvas that is enabled again takes a new serial
// and goes to the end.
void Canvas::OnEnable() {
  activationSerial_ = nextCanvasSerial++;
  CanvasList().push_back(this);
}

void Canvas::OnDisable() {
  std::erase_if(CanvasList(), [this](const Ref<Canvas>& c) { return !c || c.get() == this; });
}

}  // namespace lw
