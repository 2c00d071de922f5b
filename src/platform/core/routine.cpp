/*
 * Links coroutine suspension points to the shared RoutineState, whose leaf is the handle to
 * resume. Awaiting a child routine moves leaf down to it, and finishing moves leaf back to the
 * parent; a wait stores its kind and its deadline or condition there. A Routine object owns its
 * coroutine frame and destroys it, unless Release hands the frame over.
 */
#include "platform/core/routine.h"

#include <exception>
#include <string>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace lw {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  // A child that threw does not resume its parent; the shared state is marked done instead, with
  // the parent still suspended.
  if (p.continuation && !p.failed) {
    if (p.state) p.state->leaf = p.continuation;
    return p.continuation;
  }
  if (p.state) p.state->done = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  failed = true;
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Log::Error("routine '" + (state ? state->name : std::string()) + "' stopped: " + what);
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  promise_type& child = handle_.promise();
  child.state = parent.promise().state;
  child.continuation = parent;
  if (child.state) child.state->leaf = handle_;
  return handle_;  // run the child at once, in this frame
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
  RoutineState* s = h.promise().state;
  if (!s) return;
  s->wait = std::move(wait);
  // Stamped after the move, which overwrites the whole wait, including its frame.
  s->wait.frame = Time::frameCount();
  s->leaf = h;
}

namespace {
WaitAwaiter Make(WaitKind kind, double until = 0) {
  WaitAwaiter a;
  a.wait.kind = kind;
  a.wait.until = until;
  return a;
}
}  // namespace

WaitAwaiter NextFrame() { return Make(WaitKind::NextFrame); }

WaitAwaiter Seconds(float seconds) {
  if (seconds <= 0) return NextFrame();
  // The deadline is absolute: called at game time 10, Seconds(2) stores 12.
  return Make(WaitKind::Seconds, Time::time() + seconds);
}

WaitAwaiter SecondsRealtime(float seconds) {
  if (seconds <= 0) return NextFrame();
  return Make(WaitKind::SecondsRealtime, Time::unscaledTime() + seconds);
}

WaitAwaiter EndOfFrame() { return Make(WaitKind::EndOfFrame); }

WaitAwaiter Until(std::function<bool()> condition) {
  WaitAwaiter a = Make(WaitKind::Until);
  a.wait.condition = std::move(condition);
  return a;
}

}  // namespace lw
