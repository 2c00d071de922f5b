// Components and behaviours. A Component is owned by its GameObject; a Behaviour is a
// component the engine calls through the lifecycle and the frame (see engine.h for the
// order). Behaviours also own routines, delayed calls and named-message handlers.
// Depends on object.h and routine.h.
#pragma once

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace lw {

class GameObject;
class Transform;
class Collider;      // physics/
struct Collision;    // physics/

class Component : public Object {
 public:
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
};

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
  int RunningRoutineCount() const { return routineCount_; }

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
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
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
  friend class PhysicsWorld;
  bool enabled_ = true;
  bool enabledState_ = false;  // OnEnable has run without a matching OnDisable
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  int routineCount_ = 0;
  int invokeCount_ = 0;
  std::unordered_map<std::string, MessageHandler> messages_;
};

}  // namespace lw
