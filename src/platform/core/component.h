// Components and behaviours. A Component is owned by its GameObject; a Behaviour is a
// component the engine calls through the lifecycle and the frame (see engine.h for the
// order). Behaviours also own routines, delayed calls and named-message handlers.
// Every component carries the number of its concrete class (ComponentTypeId), so finding a
// component by type compares numbers (ComponentCast) rather than walking the class
// hierarchy each time. Depends on object.h and routine.h.
#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace lw {

class Component;
class GameObject;
class Transform;
class Collider;    // physics/
struct Collision;  // physics/
namespace physics_detail {
class EventDispatch;  // physics/: calls the contact and trigger callbacks
}

// One number per component class, 1 and up, handed out as each class is first asked for.
using ComponentTypeId = std::uint32_t;
namespace component_type {
ComponentTypeId Next();
template <class T>
ComponentTypeId Of() {
  static const ComponentTypeId id = Next();
  return id;
}
// Whether a component of concrete class `concrete` is a `wanted`: `probe` (a dynamic_cast
// of `sample`, an instance of `concrete`) answers the first time a pair is asked; the answer
// is kept for the thread.
bool Is(ComponentTypeId concrete, ComponentTypeId wanted, bool (*probe)(const Component*),
        const Component* sample);
}  // namespace component_type

class Component : public Object {
 public:
  // The concrete class's number; 0 for a component made outside AddComponent.
  ComponentTypeId typeId() const { return typeId_; }

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
  ComponentTypeId typeId_ = 0;
};

// The component as a T, or null: a derived class counts (a BoxCollider is a Collider).
template <class T>
T* ComponentCast(Component* c) {
  if (!c) return nullptr;
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else if constexpr (!std::is_base_of_v<Component, T>) {
    return dynamic_cast<T*>(c);  // an interface beside the hierarchy
  } else {
    const ComponentTypeId want = component_type::Of<T>();
    const ComponentTypeId have = c->typeId();
    if (have == want) return static_cast<T*>(c);
    if (have == 0) return dynamic_cast<T*>(c);
    if constexpr (std::is_final_v<T>) {
      return nullptr;
    } else {
      const bool is = component_type::Is(
          have, want, [](const Component* x) { return dynamic_cast<const T*>(x) != nullptr; }, c);
      return is ? static_cast<T*>(c) : nullptr;
    }
  }
}
template <class T>
const T* ComponentCast(const Component* c) {
  return ComponentCast<T>(const_cast<Component*>(c));
}

class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy (what the engine calls "running").
  bool isActiveAndEnabled() const { return enabledState_; }

  // Routines. A routine is resumed on the main thread; it ends with its object's
  // deactivation or removal, or when stopped. Disabling the behaviour does not stop it.
  RoutineId StartCoroutine(Routine routine, std::string name = {});
  void StopCoroutine(std::string_view name);  // every routine started under that name
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();
  int runningRoutineCount() const { return routineCount_; }

  // Delayed calls on scaled game time, cancelled by name; the same lifetime rules as
  // routines. A delay <= 0 runs next frame.
  void Invoke(std::string name, float delay, std::function<void()> call);
  void InvokeRepeating(std::string name, float delay, float rate, std::function<void()> call);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;

  // Named messages: a message reaches a behaviour only if it registered a handler.
  using MessageHandler = std::function<void(const std::any&)>;
  void OnMessage(std::string name, MessageHandler handler);
  bool ReceiveMessage(std::string_view name, const std::any& arg);

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The engine keeps a list per phase of the behaviours that override these: the empty
  // bodies here take a behaviour off the list on their first call (so an override never
  // calls them).
  virtual void FixedUpdate() { Unwanted(kFixedPhase); }
  virtual void Update() { Unwanted(kUpdatePhase); }
  virtual void LateUpdate() { Unwanted(kLatePhase); }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // The app went to the background (true) or came back (false); see app_lifecycle.h.
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}

  // Physics callbacks, after each fixed step, to behaviours on the collider's object and
  // on its body's object. `other` and the collision are valid during the call only.
  virtual void OnTriggerEnter(Collider* other) {}
  virtual void OnTriggerExit(Collider* other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnCollisionExit(const Collision& collision) {}

 private:
  friend class Engine;
  friend class physics_detail::EventDispatch;
  enum : std::uint8_t { kFixedPhase = 1, kUpdatePhase = 2, kLatePhase = 4 };
  static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
  void Unwanted(std::uint8_t phase) {
    wantedPhases_ = static_cast<std::uint8_t>(wantedPhases_ & ~phase);
  }
  std::uint8_t wantedPhases_ = kFixedPhase | kUpdatePhase | kLatePhase;
  // Where the engine's lists hold it (all behaviours, then one per phase), so it leaves
  // them without a search.
  std::size_t slots_[4] = {kNoSlot, kNoSlot, kNoSlot, kNoSlot};
  bool enabled_ = true;
  bool enabledState_ = false;  // OnEnable has run without a matching OnDisable
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  int routineCount_ = 0;
  std::vector<RoutineState*> ownRoutines_;  // so stopping them needs no search of all
  int invokeCount_ = 0;
  std::unordered_map<std::string, MessageHandler> messages_;
};

}  // namespace lw
