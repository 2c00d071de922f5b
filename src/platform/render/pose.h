// Poses for the named animation clips and animator booleans: each is a set of rotations
// of named child parts (a rider's arm, a bike's body), registered by name (src/art does
// it for the bikes and riders). The renderer turns the playing clips and the booleans
// that are on into extra part rotations when it draws, so the game's transforms are never
// changed by a pose. Depends on scene_visuals.h, GLM.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace lw {

class Animation;
class Animator;
class Transform;

struct PartRotation {
  std::string part;         // a descendant's object name (the first found, depth first)
  glm::vec3 axis{1, 0, 0};  // in the part's own space
  float degrees = 0;
};

// How a clip's rotation follows its normalised time t (0..1 across the clip).
enum class PoseCurve {
  Bump,  // up to the full angle at the middle and back (a throttle twist)
  Ramp,  // from none at the start to the full angle at the end (a fall)
  Hold,  // the full angle throughout
};

struct ClipPose {
  std::vector<PartRotation> parts;
  PoseCurve curve = PoseCurve::Bump;
};

struct BoolPose {
  std::vector<PartRotation> parts;
  float blendSeconds = 0.3f;  // how long a switch takes to show fully
};

class PoseLibrary {
 public:
  static void RegisterClip(const std::string& clip, ClipPose pose);
  static void RegisterBool(const std::string& parameter, BoolPose pose);
  static const ClipPose* Clip(const std::string& clip);       // null when unknown
  static const BoolPose* Bool(const std::string& parameter);  // null when unknown
  static const std::unordered_map<std::string, BoolPose>& bools();
  static void Clear();
};

// The extra rotations of this frame, by part.
class PoseEvaluator {
 public:
  using Offsets = std::unordered_map<const Transform*, glm::quat>;

  // Recomputes the offsets; `dt` (game seconds) moves the boolean blends.
  void Update(const std::vector<Animation*>& animations, const std::vector<Animator*>& animators,
              float dt);
  const Offsets& offsets() const { return offsets_; }

  // The world matrix of `t` with the offsets of it and its parents applied.
  glm::mat4 WorldMatrix(const Transform* t) const;

 private:
  void Apply(const Transform* root, const std::vector<PartRotation>& parts, float amount);

  Offsets offsets_;
  std::unordered_map<std::uint64_t, std::unordered_map<std::string, float>> blends_;
};

}  // namespace lw
