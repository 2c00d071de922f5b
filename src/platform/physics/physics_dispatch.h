// Dispatch: a step's events to the behaviours on each side's collider object and body
// object. Who hears a step's pairs is settled before the first callback, so a callback
// that removes the other side (removal happens at the end of the frame) does not keep
// that side from hearing of them, while objects made inactive meanwhile hear no more.
// Depends on physics_proxy.h.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/physics/physics_proxy.h"

namespace lw::physics_detail {

class EventDispatch {
 public:
  void Deliver(const std::vector<Event>& events);

 private:
  // Kept from step to step to spare allocations.
  std::vector<Behaviour*> receivers_;
  std::vector<std::size_t> ends_;  // per event and side
  std::vector<char> eligible_;
};

}  // namespace lw::physics_detail
