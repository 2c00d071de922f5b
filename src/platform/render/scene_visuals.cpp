/*
 * Keeps the state of cameras, animations, animator parameters and particle emission, and advances
 * the timed part by Time::deltaTime(). Cameras enter a shared list when constructed and leave it
 * when destroyed, and Camera::main() searches that list. Animation holds named states: Play and
 * CrossFade choose the current clip, then Update moves the fade weights before the clip times.
 * Animator triggers and particle bursts wait until a consumer takes them, and taking clears them.
 */
#include "platform/render/scene_visuals.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/window/screen.h"

namespace lw {

namespace {
// Every camera in creation order: main() is asked every frame (the audio listener follows
// it), and walking the whole scene for it cost more than the rest of a ride frame.
std::vector<Camera*>& AllCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

Camera::Camera() { AllCameras().push_back(this); }

Camera::~Camera() {
  auto& all = AllCameras();
  // Keeps the order of the remaining cameras, on which the fallback in main() depends.
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : AllCameras()) {
    if (!c->isActiveAndEnabled() || c->IsRemovalPending()) continue;
    if (c->CompareTag(kMainCameraTag)) return c;
    // Remembered only as a fallback; the search goes on, since a tagged camera may come later in
    // the list.
    if (!first) first = c;
  }
  return first;
}

float Camera::aspect() const {
  const float w = static_cast<float>(Screen::width()) * rect.width;
  const float h = static_cast<float>(Screen::height()) * rect.height;
  // An empty screen or rect gives 1, so that callers can divide by the result.
  return h > 0 && w > 0 ? w / h : 1.0f;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  // As the renderer projects: the camera looks down its +z with +y up.
  const Transform* t = transform();
  // The inverse rotation turns the offset from the camera into the camera's own axes.
  const glm::vec3 local = glm::inverse(t->rotation()) * (world - t->position());
  // Half the view's height at distance 1. At 60 degrees it is tan(30) = 0.577, so a local point
  // (0, 0.577, 1) gets y = 1 and lands on the top edge, viewport y 1. The clamp keeps the tangent
  // positive and finite.
  const float halfHeight = std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) / 2);
  // Avoids dividing by zero for a point in the camera's plane; the returned z is still the real
  // one.
  const float depth = std::abs(local.z) > 1e-6f ? local.z : 1e-6f;
  const float x = local.x / (depth * halfHeight * aspect());
  const float y = local.y / (depth * halfHeight);
  return {0.5f + 0.5f * x, 0.5f + 0.5f * y, local.z};
}

void Animation::AddClip(const std::string& name, float length, WrapMode wrap) {
  State& s = states_[name];
  // The minimum keeps every clip's length above zero. Adding an existing name changes its length
  // and wrap mode but keeps its time, weight and enabled flag.
  s.length = std::max(length, 1e-3f);
  s.wrapMode = wrap;
}

bool Animation::Play(const std::string& name) {
  auto it = states_.find(name);
  if (it == states_.end()) return false;
  for (auto& [n, s] : states_) {
    s.enabled = false;
    s.weight = 0;
  }
  it->second.enabled = true;
  it->second.weight = 1;
  it->second.time = 0;
  current_ = name;
  fade_ = fadeLength_ = 0;
  return true;
}

bool Animation::CrossFade(const std::string& name, float fadeLength) {
  auto it = states_.find(name);
  if (it == states_.end()) return false;
  // Asking again for the running current clip changes nothing, so calling this every frame does
  // not restart the fade.
  if (current_ == name && it->second.enabled) return true;
  // A clip that is still fading out carries on from its present time; only a stopped one starts
  // over.
  if (!it->second.enabled) it->second.time = 0;
  it->second.enabled = true;
  current_ = name;
  fadeLength_ = std::max(fadeLength, 0.0f);
  fade_ = 0;
  // Play switches at once and silences the other clips, which Update would not do without a fade
  // length.
  if (fadeLength_ == 0) return Play(name);
  return true;
}

void Animation::Stop() {
  for (auto& [n, s] : states_) {
    s.enabled = false;
    s.weight = 0;
    s.time = 0;
  }
  current_.clear();
}

bool Animation::IsPlaying(const std::string& name) const {
  auto it = states_.find(name);
  return it != states_.end() && it->second.enabled;
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(),
                     [](const auto& p) { return p.second.enabled; });
}

Animation::State* Animation::operator[](const std::string& name) {
  auto it = states_.find(name);
  return it == states_.end() ? nullptr : &it->second;
}

void Animation::Update() {
  const float dt = Time::deltaTime();
  if (fadeLength_ > 0) {
    fade_ = std::min(fade_ + dt, fadeLength_);
    // The share of the fade done: 0.1 s into a 0.3 s fade it is 0.33, so the new clip weighs at
    // least 0.33 and the others at most 0.67.
    const float k = fade_ / fadeLength_;
    for (auto& [n, s] : states_) {
      if (n == current_) {
        s.weight = std::max(s.weight, k);
      } else if (s.enabled) {
        // Taking the smaller value means a clip already half faded never gets louder again.
        s.weight = std::min(s.weight, 1 - k);
        if (s.weight <= 0) s.enabled = false;
      }
    }
    // Zero marks that no fade is running; by now the other clips have reached weight 0 and been
    // disabled.
    if (fade_ >= fadeLength_) fadeLength_ = 0;
  }
  for (auto& [n, s] : states_) {
    if (!s.enabled) continue;
    s.time += dt * s.speed;
    // A negative speed runs the clip backwards, so it can also end below 0. In the other wrap
    // modes time runs on past the length.
    if (s.wrapMode == WrapMode::Once && (s.time >= s.length || s.time < 0)) {
      s.time = std::clamp(s.time, 0.0f, s.length);
      s.enabled = false;
      s.weight = 0;
    }
  }
}

bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

float Animator::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

bool Animator::ConsumeTrigger(const std::string& name) {
  auto it = triggers_.find(name);
  if (it == triggers_.end() || !it->second) return false;
  // One SetTrigger is seen by one call only, and setting it twice before that still counts once.
  it->second = false;
  return true;
}

void ParticleSystem::Play() {
  playing_ = true;
  time_ = 0;
}

void ParticleSystem::Stop() { playing_ = false; }

int ParticleSystem::TakeBursts() {
  const int n = bursts_;
  bursts_ = 0;
  return n;
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::Update() {
  if (!playing_) return;
  time_ += Time::deltaTime();
  // Only the playing flag falls; bursts not yet taken stay pending.
  if (!looping && time_ >= duration) playing_ = false;
}

}  // namespace lw
