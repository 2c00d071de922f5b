/*
 * Turns enabled clips and animator booleans into extra part rotations without touching the
 * transforms. Poses sit in two tables keyed by name; Update looks them up, scales them by curve
 * and weight or by blend, and has Apply gather the result in offsets_. WorldMatrix multiplies
 * those offsets in along a part's chain of parents, so Update must run first for the frame's poses
 * to show. Offsets are rebuilt from nothing on each Update, while blends_ carries over between
 * frames.
 */
#include "platform/render/pose.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/render/scene_visuals.h"

namespace lw {
namespace {

std::unordered_map<std::string, ClipPose>& Clips() {
  static std::unordered_map<std::string, ClipPose> clips;
  return clips;
}
std::unordered_map<std::string, BoolPose>& BoolTable() {
  static std::unordered_map<std::string, BoolPose> bools;
  return bools;
}

// Loop keeps the fraction, so 1.25 gives 0.25; PingPong folds over a period of 2, so 1.25 gives
// 0.75. The floor on length avoids dividing by zero.
float Normalised(const Animation::State& s) {
  const float t = s.time / std::max(s.length, 1e-3f);
  switch (s.wrapMode) {
    case WrapMode::Loop:
      return t - std::floor(t);
    case WrapMode::PingPong: {
      const float k = t - 2 * std::floor(t / 2);
      return k <= 1 ? k : 2 - k;
    }
    default:
      return std::clamp(t, 0.0f, 1.0f);
  }
}

float CurveAt(PoseCurve curve, float t) {
  switch (curve) {
    case PoseCurve::Bump:
      return std::sin(t * 3.14159265f);
    case PoseCurve::Ramp:
      return t * t * (3 - 2 * t);
    default:
      return 1;
  }
}

}  // namespace

void PoseLibrary::RegisterClip(const std::string& clip, ClipPose pose) {
  Clips()[clip] = std::move(pose);
}
void PoseLibrary::RegisterBool(const std::string& parameter, BoolPose pose) {
  BoolTable()[parameter] = std::move(pose);
}
const ClipPose* PoseLibrary::Clip(const std::string& clip) {
  auto it = Clips().find(clip);
  return it == Clips().end() ? nullptr : &it->second;
}
const BoolPose* PoseLibrary::Bool(const std::string& parameter) {
  auto it = BoolTable().find(parameter);
  return it == BoolTable().end() ? nullptr : &it->second;
}
const std::unordered_map<std::string, BoolPose>& PoseLibrary::bools() { return BoolTable(); }
void PoseLibrary::Clear() {
  Clips().clear();
  BoolTable().clear();
}

void PoseEvaluator::Apply(const Transform* root, const std::vector<PartRotation>& parts,
                          float amount) {
  if (amount == 0) return;
  for (const PartRotation& r : parts) {
    const Transform* part = root->gameObject()->name == r.part ? root : root->FindDeep(r.part);
    // A near-zero axis is skipped because normalising it could give NaN.
    if (!part || glm::length(r.axis) < 1e-6f) continue;
    const glm::quat q = glm::angleAxis(glm::radians(r.degrees * amount), glm::normalize(r.axis));
    auto [it, added] = offsets_.emplace(part, q);
    // Several poses on one part compound; a later one turns about axes already rotated by the
    // earlier ones.
    if (!added) it->second = it->second * q;
  }
}

void PoseEvaluator::Update(const std::vector<Animation*>& animations,
                           const std::vector<Animator*>& animators, float dt) {
  offsets_.clear();
  for (const Animation* a : animations) {
    for (const auto& [name, state] : a->states()) {
      if (!state.enabled || state.weight <= 0) continue;
      const ClipPose* pose = PoseLibrary::Clip(name);
      if (!pose) continue;
      Apply(a->transform(), pose->parts, CurveAt(pose->curve, Normalised(state)) * state.weight);
    }
  }
  // Only animators in this frame's list are moved into kept, so the blends of absent ones are
  // dropped and restart from 0.
  std::unordered_map<std::uint64_t, std::unordered_map<std::string, float>> kept;
  for (const Animator* a : animators) {
    auto& blends = blends_[a->instanceId()];
    for (const auto& [name, pose] : PoseLibrary::bools()) {
      float& k = blends[name];
      const float target = a->GetBool(name) ? 1.0f : 0.0f;
      // With blendSeconds 0.3, speed 1 and dt 0.1 a switch takes about three updates; zero
      // blendSeconds snaps at once.
      const float step = pose.blendSeconds > 0 ? dt * a->speed / pose.blendSeconds : 1.0f;
      k = k < target ? std::min(target, k + step) : std::max(target, k - step);
      // The stored k moves linearly; only the applied amount is eased, 0.25 giving about 0.16.
      Apply(a->transform(), pose.parts, k * k * (3 - 2 * k));
    }
    kept[a->instanceId()] = std::move(blends);
  }
  blends_ = std::move(kept);
}

glm::mat4 PoseEvaluator::WorldMatrix(const Transform* t) const {
  if (offsets_.empty()) return t->localToWorldMatrix();
  glm::mat4 m(1.0f);
  // Built from the part up: each level's translate * rotate * pose * scale, parent first.
  std::vector<const Transform*> chain;
  for (const Transform* p = t; p; p = p->parent()) chain.push_back(p);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Transform* p = *it;
    glm::quat r = p->localRotation();
    // The offset goes on the right, so it turns about the part's own axes, not its parent's.
    if (auto found = offsets_.find(p); found != offsets_.end()) r = r * found->second;
    m = m * glm::translate(glm::mat4(1), p->localPosition()) * glm::mat4_cast(r) *
        glm::scale(glm::mat4(1), p->localScale());
  }
  return m;
}

}  // namespace lw
