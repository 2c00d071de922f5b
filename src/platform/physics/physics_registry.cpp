/*
 * Keeps track of which colliders, bodies and wheels belong to the world, and queues the colliders
 * and bodies whose proxies need another look. Adding one gives it an order number and a slot in
 * its list; the queues are later handed out sorted by that number. Removal undoes the links in
 * both directions and leaves a null in the slot, so that the other slots stay valid until
 * CloseHoles compacts the lists. Code walking the collider or body list must therefore skip nulls.
 */
#include "platform/physics/physics_registry.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/physics/physics_internal.h"

namespace lw::physics_detail {

// With a world, the nearest registered body decides: if its removal is pending, the answer is null
// and no body further up is tried. Without one, the walk passes over inactive bodies and goes on
// upwards.
Rigidbody* AttachedBody(const Component* c, const World* world) {
  if (world) {
    Rigidbody* rb = world->BodyAbove(c->transform());
    return rb && !rb->IsRemovalPending() ? rb : nullptr;
  }
  for (const Transform* t = c->transform(); t; t = t->parent()) {
    if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) {
      return rb;
    }
  }
  return nullptr;
}

void Registry::Queue(Collider* c) {
  // The flag keeps a component from entering the queue twice without searching it.
  if (!c->queued_) {
    c->queued_ = true;
    queuedColliders_.push_back(c);
  }
  w_.builder().MarkDirty();
}

void Registry::Queue(Rigidbody* rb) {
  if (!rb->queued_) {
    rb->queued_ = true;
    queuedBodies_.push_back(rb);
  }
  w_.builder().MarkDirty();
}

void Registry::Add(Collider* c) {
  if (c->world_ == &w_) return;
  // A component belongs to one world at a time, so the old one must drop its links before they are
  // overwritten here.
  if (c->world_) c->world_->Remove(c);
  c->world_ = &w_;
  c->order_ = ++nextOrder_;
  c->slot_ = colliders_.size();
  c->owner_ = nullptr;
  c->proxy_ = nullptr;
  c->part_ = -1;
  colliders_.push_back(c);
  knownColliders_[c->instanceId()] = c;
  Queue(c);
}

void Registry::Remove(Collider* c) {
  if (c->world_ != &w_) return;
  if (Proxy* p = c->proxy_) {
    // The recorded part is checked before it is cleared, so an outdated index cannot blank another
    // collider's part.
    if (c->part_ >= 0 && c->part_ < static_cast<int>(p->parts.size()) &&
        p->parts[static_cast<std::size_t>(c->part_)].collider == c) {
      p->parts[static_cast<std::size_t>(c->part_)].collider = nullptr;
    }
    // A static or trigger proxy has just this one part and goes with it. A body's proxy stays and
    // is updated through its queued owner.
    if (p->kind != Kind::Body) w_.builder().Doom(p);
  }
  if (Rigidbody* owner = c->owner_) {
    auto& list = owner->colliders_;
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
    Queue(owner);  // its compound loses a part
  }
  if (c->queued_) {
    // Left in the queue, the pointer would be handed out after the collider had gone.
    queuedColliders_.erase(std::remove(queuedColliders_.begin(), queuedColliders_.end(), c),
                           queuedColliders_.end());
    c->queued_ = false;
  }
  c->owner_ = nullptr;
  c->proxy_ = nullptr;
  c->part_ = -1;
  c->world_ = nullptr;
  // Erasing the entry would shift every later collider away from its recorded slot.
  colliders_[c->slot_] = nullptr;
  ++colliderHoles_;
  w_.builder().MarkDirty();
}

void Registry::Add(Rigidbody* rb) {
  if (rb->world_ == &w_) return;
  if (rb->world_) rb->world_->Remove(rb);
  rb->world_ = &w_;
  rb->order_ = ++nextOrder_;
  rb->slot_ = rigidbodies_.size();
  rb->proxy_ = nullptr;
  rb->colliders_.clear();
  rigidbodies_.push_back(rb);
  bodyOn_.emplace(rb->gameObject(), rb);  // the first one on an object wins
  knownBodies_[rb->instanceId()] = rb;
  Queue(rb);
  // Colliders at or below it may belong to it from now on.
  std::vector<const Transform*> stack{rb->transform()};
  // The walk does not stop at bodies further down; their colliders are queued as well and have
  // their owner looked at again.
  while (!stack.empty()) {
    const Transform* t = stack.back();
    stack.pop_back();
    for (const auto& comp : t->gameObject()->components()) {
      if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->world_ == &w_) Queue(c);
    }
    for (const Transform* child : t->children()) stack.push_back(child);
  }
}

void Registry::Remove(Rigidbody* rb) {
  if (rb->world_ != &w_) return;
  if (Proxy* p = rb->proxy_) {
    // The doomed proxy outlives this call until a flush retires it, so its pointers to the leaving
    // body are cut now. The same goes for the triggers moving with it.
    p->rigidbody = nullptr;
    p->bodyTransform = nullptr;
    w_.builder().Doom(p);
    for (Proxy* t : p->triggers) {
      t->rigidbody = nullptr;
      w_.builder().Doom(t);
    }
  }
  // Its colliders regroup: static, or under a body further up.
  for (Collider* c : rb->colliders_) {
    c->owner_ = nullptr;
    Queue(c);
  }
  rb->colliders_.clear();
  if (rb->queued_) {
    queuedBodies_.erase(std::remove(queuedBodies_.begin(), queuedBodies_.end(), rb),
                        queuedBodies_.end());
    rb->queued_ = false;
  }
  rb->proxy_ = nullptr;
  rb->world_ = nullptr;
  // Cleared before the search below, so the leaving body cannot be picked as its own successor.
  rigidbodies_[rb->slot_] = nullptr;
  ++bodyHoles_;
  auto it = bodyOn_.find(rb->gameObject());
  // If another body on the object holds the entry, this one never counted for the lookup and the
  // map stays as it is.
  if (it != bodyOn_.end() && it->second == rb) {
    bodyOn_.erase(it);
    for (Rigidbody* other : rigidbodies_) {  // another body on the same object takes over
      if (other && other->gameObject() == rb->gameObject()) {
        bodyOn_.emplace(other->gameObject(), other);
        for (const auto& comp : other->gameObject()->components()) {
          if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->world_ == &w_) Queue(c);
        }
        break;
      }
    }
  }
  w_.builder().MarkDirty();
}

// Wheels have no proxy to build, so they are neither queued nor mark the builder dirty.
void Registry::Add(WheelCollider* w) {
  if (w->world_ == &w_) return;
  if (w->world_) w->world_->Remove(w);
  w->world_ = &w_;
  wheels_.push_back(w);
}

void Registry::Remove(WheelCollider* w) {
  if (w->world_ != &w_) return;
  w->world_ = nullptr;
  wheels_.erase(std::remove(wheels_.begin(), wheels_.end(), w), wheels_.end());
}

Collider* Registry::KnownCollider(std::uint64_t id) const {
  auto it = knownColliders_.find(id);
  return it == knownColliders_.end() ? nullptr : it->second;
}

Rigidbody* Registry::KnownBody(std::uint64_t id) const {
  // Id 0 stands for no body, as in TriggerPair.
  if (id == 0) return nullptr;
  auto it = knownBodies_.find(id);
  return it == knownBodies_.end() ? nullptr : it->second;
}

// The search starts at t itself, so a body on the same object comes before one on a parent.
Rigidbody* Registry::BodyAbove(const Transform* t) const {
  for (; t; t = t->parent()) {
    auto it = bodyOn_.find(t->gameObject());
    if (it != bodyOn_.end()) return it->second;
  }
  return nullptr;
}

void Registry::TakeQueuedColliders(std::vector<Collider*>& colliders) {
  // The caller's vector becomes the new queue and so must be empty. queued_ stays set on what is
  // handed out; until it is cleared, Queue will not list that component again.
  colliders.swap(queuedColliders_);
  std::sort(colliders.begin(), colliders.end(),
            [](const Collider* a, const Collider* b) { return a->order_ < b->order_; });
}

void Registry::TakeQueuedBodies(std::vector<Rigidbody*>& bodies) {
  bodies.swap(queuedBodies_);
  std::sort(bodies.begin(), bodies.end(),
            [](const Rigidbody* a, const Rigidbody* b) { return a->order_ < b->order_; });
}

void Registry::CloseHoles() {
  // Compacts only when holes are both many and over a quarter of the list: 65 holes in 259 slots
  // qualify (260 > 259), in 260 they do not. The order of the rest is kept and each slot_ is
  // renumbered.
  if (colliderHoles_ > 64 && colliderHoles_ * 4 > colliders_.size()) {
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), nullptr), colliders_.end());
    for (std::size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->slot_ = i;
    colliderHoles_ = 0;
  }
  if (bodyHoles_ > 16 && bodyHoles_ * 4 > rigidbodies_.size()) {
    rigidbodies_.erase(std::remove(rigidbodies_.begin(), rigidbodies_.end(), nullptr),
                       rigidbodies_.end());
    for (std::size_t i = 0; i < rigidbodies_.size(); ++i) rigidbodies_[i]->slot_ = i;
    bodyHoles_ = 0;
  }
}

// Lets the components outlive the world without pointing back into it. The registry's own lists
// are not emptied, so this suits only its end.
void Registry::DetachAll() {
  for (Collider* c : colliders_) {
    if (!c) continue;
    c->world_ = nullptr;
    c->proxy_ = nullptr;
    c->part_ = -1;
    c->owner_ = nullptr;
    c->queued_ = false;
  }
  for (Rigidbody* rb : rigidbodies_) {
    if (!rb) continue;
    rb->world_ = nullptr;
    rb->proxy_ = nullptr;
    rb->colliders_.clear();
    rb->queued_ = false;
  }
  for (WheelCollider* w : wheels_) {
    if (w) w->world_ = nullptr;
  }
}

}  // namespace lw::physics_detail
