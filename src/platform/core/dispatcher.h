// The main-thread dispatcher: other threads (service providers) post work here; the
// engine runs it on the main thread in the next frame's Dispatch phase, after the UI.
// Depends on nothing.
#pragma once

#include <cstddef>
#include <functional>

namespace lw {

class MainThread {
 public:
  static void Post(std::function<void()> work);  // any thread
  static std::size_t RunPending();               // main thread; returns how many ran
  static std::size_t pendingCount();
};

}  // namespace lw
