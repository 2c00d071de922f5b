// Finding active objects by name, tag and type, and named messages to behaviours.
#include <algorithm>
#include <string>

#include "platform/core/engine.h"

namespace lw {

// Visits the active scene first, then the persistent one, each in the order its objects_ holds
// them. The visitor returns false to end the whole walk, not just the current scene. The size is
// read again at each step, so an object appended during the walk is visited too if it is active
// and not waiting for a build. Both scenes must exist.
void Engine::ForEachActiveObject(const std::function<bool(GameObject*)>& visit) const {
  for (const Scene* s : {active_.get(), persistent_.get()}) {
    // By index: a visitor may create objects.
    for (std::size_t i = 0; i < s->objects_.size(); ++i) {
      GameObject* go = s->objects_[i].get();
      if (go->activeInHierarchy_ && !go->awaitingBuild_ && !visit(go)) return;
    }
  }
}

// The first match wins, so an object in the active scene hides one of the same name in the
// persistent scene. Null when no active object matches.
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

// Walks every object on each call and gives the matches in scene order. The visitor returns true
// even on a match, so that the walk goes on.
std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  ForEachActiveObject([&](GameObject* go) {
    if (go->tag == tag) out.push_back(go);
    return true;
  });
  return out;
}

// Enters the object in each kept list whose tag it carries, keeping that list in ascending order
// of id. The object's tagLists_ bits stop a second entry.
void Engine::ListByTag(GameObject* go) {
  for (std::size_t i = 0; i < tagLists_.size(); ++i) {
    // List i owns bit i, so list 2 has the mask 4. The mask is eight bits wide, so there can be at
    // most eight lists.
    const auto bit = static_cast<std::uint8_t>(1u << i);
    TagList& list = tagLists_[i];
    if ((go->tagLists_ & bit) || go->tag != list.tag) continue;
    go->tagLists_ |= bit;
    const std::uint64_t id = go->instanceId();
    auto& objects = list.objects;
    // Almost always the newest: placed at the end.
    auto at = objects.end();
    // With ids 3, 7, 9 listed and 5 to add, 9 is greater than 5, so the search finds the place of
    // 7 and the list becomes 3, 5, 7, 9.
    if (!objects.empty() && objects.back().first > id) {
      at = std::lower_bound(
          objects.begin(), objects.end(), id,
          [](const auto& entry, std::uint64_t want) { return entry.first < want; });
    }
    objects.emplace(at, id, Ref<GameObject>(go));
  }
}

// Finds or makes the list for a tag and brings it up to date before handing it out. Null means
// that every place for a list is taken, and callers then fall back to a full walk.
Engine::TagList* Engine::KeptTagList(std::string_view tag) {
  TagList* list = nullptr;
  for (TagList& l : tagLists_) {
    if (l.tag == tag) list = &l;
  }
  if (!list) {
    if (tagLists_.size() >= kTagLists) return nullptr;
    tagLists_.push_back({std::string(tag), {}});
    list = &tagLists_.back();
    const auto bit = static_cast<std::uint8_t>(1u << (tagLists_.size() - 1));
    // The first fill takes in inactive objects and those of a scene still being staged. Readers
    // test for activity themselves, so an object needs no new entry when it becomes active.
    for (const Scene* s : {active_.get(), persistent_.get(),
                           pending_ && pending_->staging ? pending_->staging.get() : nullptr}) {
      if (!s) continue;
      for (const auto& owned : s->objects_) {
        GameObject* go = owned.get();
        if (go->tag != list->tag) continue;
        // An object found here may also be in madeSinceLook_; the bit makes ListByTag pass over it
        // below.
        go->tagLists_ |= bit;
        list->objects.emplace_back(go->instanceId(), Ref<GameObject>(go));
      }
    }
    // The scenes were read one after another, so ids can be out of order. ListByTag's binary
    // search needs them sorted.
    std::sort(list->objects.begin(), list->objects.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  // New objects are offered to every kept list, not only the one asked for, because the record of
  // them is cleared right after.
  for (const Ref<GameObject>& made : madeSinceLook_) {
    if (GameObject* go = made.get()) ListByTag(go);
  }
  madeSinceLook_.clear();
  // Callers use the entries without a null check, which holds only because the empty handles are
  // dropped here on each look.
  std::erase_if(list->objects, [](const auto& entry) { return !entry.second; });
  return list;
}

// A kept list gives ascending id order while the fallback gives scene order, so callers must not
// depend on either.
std::vector<GameObject*> Engine::TaggedObjects(std::string_view tag) {
  TagList* list = KeptTagList(tag);
  if (!list) return FindGameObjectsWithTag(tag);
  std::vector<GameObject*> out;
  out.reserve(list->objects.size());
  for (const auto& [id, ref] : list->objects) {
    GameObject* go = ref.get();
    // The tag is compared again because it is a public field and may have changed since the object
    // was listed.
    if (go->activeInHierarchy_ && !go->awaitingBuild_ && go->tag == tag) out.push_back(go);
  }
  return out;
}

std::size_t Engine::TaggedCount(std::string_view tag) {
  TagList* list = KeptTagList(tag);
  if (!list) return FindGameObjectsWithTag(tag).size();
  std::size_t n = 0;
  for (const auto& [id, ref] : list->objects) {
    const GameObject* go = ref.get();
    n += go->activeInHierarchy_ && !go->awaitingBuild_ && go->tag == tag ? 1 : 0;
  }
  return n;
}

GameObject* GameObject::Find(std::string_view name) { return Engine::current().Find(name); }
GameObject* GameObject::FindWithTag(std::string_view tag) {
  return Engine::current().FindWithTag(tag);
}
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  return Engine::current().FindGameObjectsWithTag(tag);
}

void GameObject::SendMessage(std::string_view message, const std::any& arg) const {
  if (!activeInHierarchy_) return;
  // Receivers are gathered first because a handler may add behaviours and so change behaviours_.
  // One that a handler destroys meanwhile still gets the message: Destroy only marks it, and it is
  // freed in ProcessRemovals.
  std::vector<Behaviour*> list;
  for (Behaviour* b : behaviours_) {
    if (!b->IsRemovalPending()) list.push_back(b);
  }
  for (Behaviour* b : list) b->ReceiveMessage(message, arg);
}

void GameObject::BroadcastMessage(std::string_view message, const std::any& arg) const {
  SendMessage(message, arg);
  // A copy, since a handler further down may reparent or add children during the loop.
  const std::vector<Transform*> children = transform_->children();
  for (Transform* c : children) c->gameObject()->BroadcastMessage(message, arg);
}

// One handler per name: registering the same name again replaces the earlier handler.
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
