// Routines: C++20 coroutines owned by a behaviour and resumed by the engine on the main
// thread, on scaled game time. Inside a routine:
//   co_await lw::NextFrame();          // resume next frame
//   co_await lw::Seconds(2.0f);        // 2 s of scaled game time (<= 0: next frame)
//   co_await lw::SecondsRealtime(1);   // unscaled time (runs on through a pause)
//   co_await lw::EndOfFrame();         // after this frame's render
//   co_await lw::Until([&] { ... });   // checked once a frame
//   co_await OtherRoutine();           // run a child routine to its end
// Started with Behaviour::StartCoroutine. Depends on time.h.
// Name a condition that captures by value before awaiting it (`auto ready = [op] {...};
// co_await lw::Until(ready);`): GCC 12 can destroy a temporary closure of a co_await twice
// when the routine is dropped while it waits.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>

namespace lw {

class Behaviour;

enum class WaitKind { None, NextFrame, Seconds, SecondsRealtime, EndOfFrame, Until };

struct RoutineWait {
  WaitKind kind = WaitKind::None;
  double until = 0;        // game or unscaled time, for the timed waits
  std::int64_t frame = 0;  // the frame the wait began in
  std::function<bool()> condition;
};

// The scheduler's record of one started routine (engine side).
struct RoutineState {
  std::uint64_t id = 0;
  Behaviour* owner = nullptr;
  std::string name;
  std::coroutine_handle<> root;
  std::coroutine_handle<> leaf;  // the innermost routine, the one to resume
  RoutineWait wait;
  bool done = false;
  bool stopped = false;
  bool running = false;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;  // the parent awaiting this routine
    bool failed = false;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(handle_); }
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

  // Awaiting a routine runs it as a child of the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

// Waits. Each records itself in the routine's state and suspends.
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

WaitAwaiter NextFrame();
WaitAwaiter Seconds(float seconds);
WaitAwaiter SecondsRealtime(float seconds);
WaitAwaiter EndOfFrame();
WaitAwaiter Until(std::function<bool()> condition);

// A handle to a started routine, to stop that one routine.
struct RoutineId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

}  // namespace lw
