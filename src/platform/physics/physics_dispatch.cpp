#include "platform/physics/physics_dispatch.h"

#include <utility>

#include "platform/core/game_object.h"
#include "platform/physics/physics_internal.h"

namespace lw::physics_detail {

// Each side of a pair hears about the other: the behaviours on its collider's object,
// then those on its body's object. Who hears what is settled before the first callback
// runs, so a callback that removes the other side (removal happens at the end of the
// frame) does not keep that side from hearing of the same step's pairs, as in the usual
// engines; objects already on their way out when the delivery began hear nothing new.
// Objects made inactive by an earlier callback hear no more, and a pair one of whose
// colliders became inactive or left the world is not entered. Nothing is freed during a
// fixed step, so the raw pointers stay good.
void EventDispatch::Deliver(const std::vector<Event>& events) {
  std::vector<Behaviour*>& receivers = receivers_;
  std::vector<std::size_t>& ends = ends_;
  std::vector<char>& eligible = eligible_;
  receivers.clear();
  ends.clear();
  eligible.clear();
  auto gather = [&receivers](Collider* self, Rigidbody* body) {
    GameObject* objects[2] = {self->gameObject(), body ? body->gameObject() : nullptr};
    if (objects[1] == objects[0]) objects[1] = nullptr;
    for (GameObject* go : objects) {
      if (!go || !go->activeInHierarchy()) continue;
      for (Behaviour* b : go->behaviours()) {
        if (!b->IsRemovalPending()) receivers.push_back(b);
      }
    }
  };
  for (const Event& e : events) {
    Collider* a = e.colliderA.get();
    Collider* b = e.colliderB.get();
    bool ok = a && b;
    if (ok) ok = e.enter() ? World::InWorld(a) && World::InWorld(b) : e.wasDelivered;
    eligible.push_back(ok);
    for (int side = 0; side < 2; ++side) {
      if (ok) gather(side == 0 ? a : b, (side == 0 ? e.bodyA : e.bodyB).get());
      ends.push_back(receivers.size());
    }
  }

  auto present = [](const Collider* c) {
    return c->gameObject()->activeInHierarchy() && World::Of(c) != nullptr;
  };
  std::size_t begin = 0;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const Event& e = events[i];
    const std::size_t ends0 = ends[2 * i], ends1 = ends[2 * i + 1];
    const std::size_t first = begin;
    begin = ends1;
    if (!eligible[i]) continue;
    Collider* a = e.colliderA.get();
    Collider* b = e.colliderB.get();
    if (!a || !b) continue;
    if (e.enter()) {
      if (!present(a) || !present(b)) continue;
      if (e.delivered) *e.delivered = true;
    }
    for (int side = 0; side < 2; ++side) {
      Collider* other = side == 0 ? b : a;
      Rigidbody* otherBody = (side == 0 ? e.bodyB : e.bodyA).get();
      const std::size_t from = side == 0 ? first : ends0;
      const std::size_t to = side == 0 ? ends0 : ends1;
      if (from == to) continue;
      auto alive = [](Behaviour* r) { return r->gameObject()->activeInHierarchy(); };
      switch (e.type) {
        case Event::Type::TriggerEnter:
          for (std::size_t k = from; k < to; ++k) {
            if (alive(receivers[k])) receivers[k]->OnTriggerEnter(other);
          }
          break;
        case Event::Type::TriggerExit:
          for (std::size_t k = from; k < to; ++k) {
            if (alive(receivers[k])) receivers[k]->OnTriggerExit(other);
          }
          break;
        case Event::Type::CollisionEnter:
        case Event::Type::CollisionExit: {
          Collision c;
          c.collider = other;
          c.gameObject = other->gameObject();
          c.transform = other->transform();
          c.rigidbody = otherBody;
          c.relativeVelocity = side == 0 ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
          c.impulse = side == 0 ? e.impulseOnA : -e.impulseOnA;
          c.contacts = e.points;
          if (side == 1) {
            for (ContactPoint& p : c.contacts) {
              std::swap(p.thisCollider, p.otherCollider);
              p.normal = -p.normal;
            }
          }
          const bool enter = e.type == Event::Type::CollisionEnter;
          for (std::size_t k = from; k < to; ++k) {
            Behaviour* r = receivers[k];
            if (!alive(r)) continue;
            if (enter) {
              r->OnCollisionEnter(c);
            } else {
              r->OnCollisionExit(c);
            }
          }
          break;
        }
      }
    }
  }
}

}  // namespace lw::physics_detail
