// A thread that is joined when it is dropped or replaced: what the game used std::jthread
// for, without its stop token (no caller asks a thread to stop early), since the Android
// NDK's standard library has no std::jthread. Header only; depends on nothing.
#pragma once

#include <thread>
#include <type_traits>
#include <utility>

namespace lw {

class JoiningThread {
 public:
  JoiningThread() noexcept = default;
  template <class F, class... Args>
  requires(!std::is_same_v<std::remove_cvref_t<F>, JoiningThread>) explicit JoiningThread(
      F&& f, Args&&... args)
      : thread_(std::forward<F>(f), std::forward<Args>(args)...) {}
  JoiningThread(JoiningThread&&) noexcept = default;
  JoiningThread& operator=(JoiningThread&& other) noexcept {
    if (this != &other) {
      Join();  // the thread being replaced finishes first, as with std::jthread
      thread_ = std::move(other.thread_);
    }
    return *this;
  }
  ~JoiningThread() { Join(); }

  bool joinable() const noexcept { return thread_.joinable(); }
  void Join() {  // waits for the thread; nothing when there is none (or it was joined)
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};

}  // namespace lw
