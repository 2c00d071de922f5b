// Scene objects: name, tag, layer, active flag, components and (through the Transform)
// parent and children. Objects are made by the engine (Engine::CreateGameObject, prefabs,
// scene builders) and owned by their scene. Depends on component.h and transform.h.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace lw {

class Scene;

inline constexpr const char* kUntaggedTag = "Untagged";  // an object's tag until one is set

class GameObject final : public Object {
 public:
  std::string name;
  std::string tag = kUntaggedTag;
  int layer = 0;

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activation runs Awake/OnEnable or OnDisable down the hierarchy at once.
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }

  // Adds a component. On an active object outside a build its Awake and OnEnable run now.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    raw->typeId_ = component_type::Of<T>();
    Attach(std::move(owned));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = ComponentCast<T>(c.get()); t && !t->IsRemovalPending()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = ComponentCast<T>(c.get()); t && !t->IsRemovalPending()) out.push_back(t);
    }
    return out;
  }
  // This object first, then its descendants depth first; inactive ones only if asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children()) {
      if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  // This object first, then its parents.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent()) {
      if (T* found = t->gameObject()->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // The behaviours among the components, in the same order (kept as they are added and
  // removed, so callers need not ask each component what it is).
  const std::vector<Behaviour*>& behaviours() const { return behaviours_; }

  // Named messages to this object's behaviours, or to those of the whole subtree.
  void SendMessage(std::string_view message, const std::any& arg = {}) const;
  void BroadcastMessage(std::string_view message, const std::any& arg = {}) const;

  // Active objects only, in the active scene and among objects kept across loads.
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class Engine;
  friend class Transform;
  GameObject() = default;
  void Attach(std::unique_ptr<Component> component);
  void OnParentChanged();
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_->children()) {
      child->gameObject()->CollectInChildren(out, includeInactive);
    }
  }

  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<Behaviour*> behaviours_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool awaitingBuild_ = false;  // made inside a build; its callbacks wait for the build's end
  std::uint8_t tagLists_ = 0;   // the engine's kept tag lists that hold it, one bit each
};

// Shows or hides the object behind a handle; one that is already gone is left alone.
inline void SetActive(const Ref<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

}  // namespace lw
