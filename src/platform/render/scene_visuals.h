// What scene objects show, as data the renderer reads: cameras, mesh renderers, lights,
// named animation clips, animator parameters and particle systems. Their state is kept
// and advanced here so headless runs behave like windowed ones; the OpenGL back-end
// draws it. Depends on core/.
#pragma once

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace lw {

struct Rect {
  float x = 0, y = 0, width = 1, height = 1;  // normalised viewport
};

inline constexpr const char* kMainCameraTag = "MainCamera";  // what Camera::main() looks for

class Camera : public Behaviour {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Rect rect;
  float depth = 0;
  glm::vec4 backgroundColor{0.2f, 0.3f, 0.45f, 1};

  static Camera* main();  // the enabled camera tagged "MainCamera", else the first enabled

  // Width over height of what it draws: its rect of the screen.
  float aspect() const;
  // Where a world point shows: x and y across the camera's rect (0..1, from the lower
  // left), z its distance in front of the camera along the view (negative: behind).
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;

  Camera();
  ~Camera() override;
  Camera(const Camera&) = delete;
  Camera& operator=(const Camera&) = delete;
};

// A mesh the renderer knows by name (meshes are made by code in src/art), with a tint.
class MeshRenderer : public Behaviour {
 public:
  std::string mesh;
  glm::vec4 color{1, 1, 1, 1};
  bool castShadows = true;
  // Euler degrees per second of game time about the object's own axes, turned only where
  // it is drawn: for a prop that spins for show (a coin) while nothing reads its turn, so
  // the game's frame need not turn its transform.
  glm::vec3 spin{0.0f};
};

enum class LightType { Directional, Point, Spot };

class Light : public Behaviour {
 public:
  LightType type = LightType::Point;
  glm::vec4 color{1, 1, 1, 1};
  float intensity = 1;
  float range = 10;
};

enum class WrapMode { Once, Loop, PingPong, ClampForever };

// Named clips, played and cross-faded by name; the renderer poses the model from the
// playing clip's time.
class Animation : public Behaviour {
 public:
  struct State {
    float length = 1;
    float speed = 1;
    float time = 0;
    float weight = 0;
    WrapMode wrapMode = WrapMode::Once;
    bool enabled = false;
  };

  void AddClip(const std::string& name, float length, WrapMode wrap = WrapMode::Once);
  bool Play(const std::string& name);  // false when there is no such clip
  bool CrossFade(const std::string& name, float fadeLength = 0.3f);
  void Stop();
  bool IsPlaying(const std::string& name) const;
  bool isPlaying() const;
  State* operator[](const std::string& name);  // null when there is no such clip
  const std::map<std::string, State>& states() const { return states_; }
  const std::string& current() const { return current_; }

 protected:
  void Update() override;

 private:
  std::map<std::string, State> states_;
  std::string current_;
  float fade_ = 0;
  float fadeLength_ = 0;
};

class Animator : public Behaviour {
 public:
  float speed = 1;
  void SetBool(const std::string& name, bool value) { bools_[name] = value; }
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  float GetFloat(const std::string& name) const;
  void SetTrigger(const std::string& name) { triggers_[name] = true; }
  bool ConsumeTrigger(const std::string& name);

 private:
  std::map<std::string, bool> bools_;
  std::map<std::string, float> floats_;
  std::map<std::string, bool> triggers_;
};

// Emission state of a particle effect (rain, snow, coin burst); the renderer simulates
// and draws the particles themselves.
class ParticleSystem : public Behaviour {
 public:
  float emissionRate = 10;  // per second
  float duration = 1;       // seconds, for non-looping effects
  bool looping = true;
  bool playOnAwake = true;
  glm::vec4 color{1, 1, 1, 1};

  void Play();
  void Stop();
  void Clear() { bursts_ = 0; }
  void Emit(int count) { bursts_ += count; }
  bool isPlaying() const { return playing_; }
  float time() const { return time_; }
  int pendingBursts() const { return bursts_; }
  int TakeBursts();

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  bool playing_ = false;
  float time_ = 0;
  int bursts_ = 0;
};

}  // namespace lw
