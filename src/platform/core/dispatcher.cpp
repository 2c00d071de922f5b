#include "platform/core/dispatcher.h"

#include <mutex>
#include <vector>

#include "platform/core/class_state.h"

namespace lw {
namespace {

struct Queue {
  std::mutex mutex;
  std::vector<std::function<void()>> work;
};

Queue& Q() {
  static Queue q;
  return q;
}

// Work posted for an engine that is gone would reach objects that are gone with it.
const ClassState kDispatcherState{ClassSingleton(
    "MainThread pending work",
    [] {
      std::lock_guard lock(Q().mutex);
      Q().work.clear();
    },
    [] { return MainThread::pendingCount() == 0; }, [] { MainThread::Post([] {}); })};

}  // namespace

void MainThread::Post(std::function<void()> work) {
  std::lock_guard lock(Q().mutex);
  Q().work.push_back(std::move(work));
}

std::size_t MainThread::RunPending() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(Q().mutex);
    batch.swap(Q().work);
  }
  // Work posted while this batch runs waits for the next frame.
  for (auto& w : batch) w();
  return batch.size();
}

std::size_t MainThread::pendingCount() {
  std::lock_guard lock(Q().mutex);
  return Q().work.size();
}

}  // namespace lw
