// Prefabs: the process-wide registry and instantiation inside a build.
#include <map>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace lw {

GameObject* Engine::Instantiate(const Prefab& prefab, Transform* parent) {
  if (!prefab) {
    Log::Error("instantiate: empty prefab '" + prefab.name + "'");
    return nullptr;
  }
  BeginBuild();
  GameObject* root = prefab.build();
  // Parenting happens inside the build bracket, so the root is already attached when EndBuild
  // runs.
  if (root && parent) root->transform()->SetParent(parent, false);
  EndBuild();
  return root;
}

GameObject* Engine::Instantiate(const Prefab& prefab, const glm::vec3& position,
                                const glm::quat& rotation, Transform* parent) {
  if (!prefab) {
    Log::Error("instantiate: empty prefab '" + prefab.name + "'");
    return nullptr;
  }
  BeginBuild();
  GameObject* root = prefab.build();
  if (root) {
    // The parent is set before the pose, so position and rotation apply to a root already in its
    // tree.
    if (parent) root->transform()->SetParent(parent, false);
    root->transform()->SetPosition(position);
    root->transform()->SetRotation(rotation);
  }
  EndBuild();
  return root;
}

namespace {
// Built on first use, so another file's static initializer can already register prefabs.
std::map<std::string, Prefab>& PrefabRegistry() {
  static std::map<std::string, Prefab> registry;
  return registry;
}
}  // namespace

void Prefabs::Register(Prefab prefab) {
  std::string name = prefab.name;
  // Registering a name again replaces the earlier prefab.
  PrefabRegistry()[name] = std::move(prefab);
}

Prefab Prefabs::Get(const std::string& name) {
  auto it = PrefabRegistry().find(name);
  if (it == PrefabRegistry().end()) {
    Log::Error("no prefab named '" + name + "'");
    // Keeps the requested name but has no build function, so it tests false and Instantiate logs
    // the name and returns null.
    return Prefab{name, nullptr};
  }
  return it->second;
}

bool Prefabs::Has(const std::string& name) { return PrefabRegistry().count(name) > 0; }
void Prefabs::Clear() { PrefabRegistry().clear(); }

}  // namespace lw
