// The thread a local service reports from, as a phone SDK reports from its own threads.
// Work is scheduled from the main thread with a delay in seconds of the engine's real
// clock (the virtual clock in tests and headless runs, so a headless run stays
// repeatable). Once per frame, while work is waiting, the main thread hands the work that
// has come due to the service thread and waits until it has run there; what that work
// posts back through MainThread::Post runs at the start of the next frame.
// Depends on core/dispatcher.h and core/time.h.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace lw {

class ServiceThread {
 public:
  explicit ServiceThread(std::string name);
  ~ServiceThread();  // work not yet run is dropped; the thread ends
  ServiceThread(const ServiceThread&) = delete;
  ServiceThread& operator=(const ServiceThread&) = delete;

  // Main thread: run `work` on the service thread once `delaySeconds` have passed (0: at
  // the start of the next frame). Work due together runs in the order it was scheduled.
  void After(double delaySeconds, std::function<void()> work);
  std::size_t pendingCount() const;  // scheduled, not yet run
  bool IsServiceThread() const;      // the calling thread is this service thread

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace lw
