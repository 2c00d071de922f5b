// Finding active objects by name, tag and type, and named messages to behaviours.
#include "platform/core/engine.h"

#include <string>

namespace lw {

void Engine::ForEachActiveObject(const std::function<bool(GameObject*)>& visit) const {
  for (const Scene* s : {active_.get(), persistent_.get()}) {
    // By index: a visitor may create objects.
    for (std::size_t i = 0; i < s->objects_.size(); ++i) {
      GameObject* go = s->objects_[i].get();
      if (go->activeInHierarchy_ && !go->awaitingBuild_ && !visit(go)) return;
    }
  }
}

GameObject* Engine::Find(std::string_view name) const {
  GameObject* found = nullptr;
  ForEachActiveObject([&](GameObject* go) {
    if (go->name != name) return true;
    found = go;
    return false;
  });
  return found;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  ForEachActiveObject([&](GameObject* go) {
    if (go->tag != tag) return true;
    found = go;
    return false;
  });
  return found;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  ForEachActiveObject([&](GameObject* go) {
    if (go->tag == tag) out.push_back(go);
    return true;
  });
  return out;
}

GameObject* GameObject::Find(std::string_view name) { return Engine::Current().Find(name); }
GameObject* GameObject::FindWithTag(std::string_view tag) {
  return Engine::Current().FindWithTag(tag);
}
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  return Engine::Current().FindGameObjectsWithTag(tag);
}

void GameObject::SendMessage(std::string_view message, const std::any& arg) const {
  if (!activeInHierarchy_) return;
  std::vector<Behaviour*> list;
  for (Behaviour* b : behaviours_) {
    if (!b->IsRemovalPending()) list.push_back(b);
  }
  for (Behaviour* b : list) b->ReceiveMessage(message, arg);
}

void GameObject::BroadcastMessage(std::string_view message, const std::any& arg) const {
  SendMessage(message, arg);
  const std::vector<Transform*> children = transform_->children();
  for (Transform* c : children) c->gameObject()->BroadcastMessage(message, arg);
}

void Behaviour::OnMessage(std::string name, MessageHandler handler) {
  messages_[std::move(name)] = std::move(handler);
}

bool Behaviour::ReceiveMessage(std::string_view name, const std::any& arg) {
  auto it = messages_.find(std::string(name));
  if (it == messages_.end()) return false;
  MessageHandler handler = it->second;  // the handler may replace itself
  handler(arg);
  return true;
}

}  // namespace lw
