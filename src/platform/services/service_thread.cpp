// The service thread and the per-frame hand-over of due work to it.
#include "platform/services/service_thread.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/dispatcher.h"
#include "platform/core/time.h"

namespace lw {

// Keeps delayed work on a schedule owned by the main thread and runs it on a second thread. After
// queues a task and posts a Tick; Tick subtracts the elapsed clock time, hands the due tasks over
// as one batch, waits until they have run, and posts the next Tick while tasks remain. The
// schedule needs no lock because it stays on the main thread; the batch and its flags pass between
// threads under the mutex.
struct ServiceThread::Core : std::enable_shared_from_this<ServiceThread::Core> {
  struct Task {
    double remaining = 0;
    std::function<void()> work;
  };

  std::string name;
  // Main-thread side.
  std::vector<Task> scheduled;
  bool tickPosted = false;
  double lastClock = 0;
  // Shared with the service thread, under `mutex`.
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable done;
  std::vector<std::function<void()>> batch;
  bool batchRunning = false;
  bool stopping = false;
  std::thread thread;
  std::atomic<std::thread::id> serviceId{};

  void Run() {
    serviceId = std::this_thread::get_id();
    std::unique_lock lock(mutex);
    while (true) {
      wake.wait(lock, [&] { return stopping || !batch.empty(); });
      if (stopping) return;
      std::vector<std::function<void()>> work;
      // Leaves batch empty; otherwise the wait above would pass at once and run the same work
      // again.
      work.swap(batch);
      lock.unlock();
      for (auto& w : work) w();
      lock.lock();
      batchRunning = false;
      done.notify_all();
    }
  }

  void PostTick() {
    if (tickPosted) return;
    tickPosted = true;
    std::weak_ptr<Core> weak = shared_from_this();
    MainThread::Post([weak] {
      if (auto core = weak.lock()) core->Tick();
    });
  }

  // Main thread, once per frame while work waits.
  void Tick() {
    tickPosted = false;
    const double now = Time::realtimeSinceStartup();
    // A new engine restarts the clock: count from its start.
    const double elapsed = now >= lastClock ? now - lastClock : now;
    lastClock = now;
    std::vector<std::function<void()>> due;
    std::vector<Task> later;
    for (Task& t : scheduled) {
      t.remaining -= elapsed;
      // The tolerance absorbs rounding: 1.0 less ten steps of 0.1 leaves about 1.4e-16, which
      // would cost another frame.
      if (t.remaining <= 1e-9) {
        due.push_back(std::move(t.work));
      } else {
        later.push_back(std::move(t));
      }
    }
    scheduled = std::move(later);
    if (!due.empty()) {
      std::unique_lock lock(mutex);
      batch = std::move(due);
      batchRunning = true;
      wake.notify_all();
      // The main thread is blocked here, so work must not wait for it in turn.
      done.wait(lock, [&] { return !batchRunning || stopping; });
    }
    if (!scheduled.empty()) PostTick();
  }
};

ServiceThread::ServiceThread(std::string name) : core_(std::make_shared<Core>()) {
  core_->name = std::move(name);
  core_->lastClock = Time::realtimeSinceStartup();
  // A raw pointer is enough: the destructor joins the thread before core_ is released.
  core_->thread = std::thread([core = core_.get()] { core->Run(); });
}

ServiceThread::~ServiceThread() {
  {
    std::lock_guard lock(core_->mutex);
    core_->stopping = true;
  }
  core_->wake.notify_all();
  core_->done.notify_all();
  core_->thread.join();
}

void ServiceThread::After(double delaySeconds, std::function<void()> work) {
  // While idle no tick updates lastClock. Without this, a 1 s task queued after 10 idle seconds
  // would be due at the next tick.
  if (core_->scheduled.empty() && !core_->tickPosted) {
    core_->lastClock = Time::realtimeSinceStartup();
  }
  core_->scheduled.push_back({delaySeconds > 0 ? delaySeconds : 0, std::move(work)});
  core_->PostTick();
}

std::size_t ServiceThread::pendingCount() const { return core_->scheduled.size(); }

bool ServiceThread::IsServiceThread() const {
  return std::this_thread::get_id() == core_->serviceId.load();
}

}  // namespace lw
