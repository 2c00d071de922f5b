// Routines and delayed calls: started, resumed when their wait is due, stopped and
// cancelled with their behaviour; removals asked for with a delay fall due here too.
#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace lw {
namespace {

// Every timed or conditional wait also needs a frame later than the one it recorded, so even a
// wait of zero seconds cannot resume in that frame. With frame 10 and until 2.5, frame 11 at time
// 2.3 is too early; the first later frame at 2.5 or beyond is due.
bool IsDue(const RoutineWait& w) {
  const std::int64_t frame = Time::frameCount();
  switch (w.kind) {
    case WaitKind::NextFrame:
      return frame > w.frame;
    case WaitKind::Seconds:
      return frame > w.frame && Time::time() >= w.until;
    case WaitKind::SecondsRealtime:
      return frame > w.frame && Time::unscaledTime() >= w.until;
    case WaitKind::Until:
      // The condition is called only once the frame test has passed. A wait without a condition is
      // due in the next frame.
      return frame > w.frame && (!w.condition || w.condition());
    // RunRoutines tests for end-of-frame waits itself, so they must not come due in the ordinary
    // pass.
    case WaitKind::EndOfFrame:
    case WaitKind::None:
      return false;
  }
  return false;
}

}  // namespace

RoutineId Behaviour::StartCoroutine(Routine routine, std::string name) {
  return Engine::current().StartRoutine(this, std::move(routine), std::move(name));
}
void Behaviour::StopCoroutine(std::string_view name) {
  Engine::current().StopRoutines(this, name, false);
}
// The id is looked up among the routines of all behaviours, not just this one's.
void Behaviour::StopCoroutine(RoutineId id) { Engine::current().StopRoutine(id); }
void Behaviour::StopAllCoroutines() { Engine::current().StopRoutines(this, {}, true); }

void Behaviour::Invoke(std::string name, float delay, std::function<void()> call) {
  Engine::DelayedCall d;
  d.owner = this;
  d.name = std::move(name);
  // A negative delay counts as zero. The call still waits for a later frame, because
  // RunDelayedCalls compares the frame recorded below.
  d.due = Time::time() + std::max(0.0f, delay);
  d.frame = Time::frameCount();
  d.call = std::move(call);
  Engine::current().AddDelayedCall(std::move(d));
}

void Behaviour::InvokeRepeating(std::string name, float delay, float rate,
                                std::function<void()> call) {
  Engine::DelayedCall d;
  d.owner = this;
  d.name = std::move(name);
  d.due = Time::time() + std::max(0.0f, delay);
  d.frame = Time::frameCount();
  // A rate of zero or less ends up as 0, which RunDelayedCalls treats as a call that runs once.
  d.rate = std::max(rate, 0.0f);
  d.call = std::move(call);
  Engine::current().AddDelayedCall(std::move(d));
}

void Behaviour::CancelInvoke(std::string_view name) {
  Engine::current().CancelDelayedCalls(this, name, false);
}
void Behaviour::CancelInvoke() { Engine::current().CancelDelayedCalls(this, {}, true); }
bool Behaviour::IsInvoking(std::string_view name) const {
  return Engine::current().HasDelayedCall(this, name);
}

RoutineId Engine::StartRoutine(Behaviour* owner, Routine routine, std::string name) {
  if (!routine.valid()) return {};
  if (!owner->gameObject()->activeInHierarchy_ || owner->IsRemovalPending()) {
    Log::Warning("routine '" + name + "' not started: object '" + owner->gameObject()->name +
                 "' is inactive");
    return {};
  }
  auto state = std::make_unique<RoutineState>();
  // The state lives on the heap, so this pointer stays good when the routine starts others and
  // routines_ grows during the resume below.
  RoutineState* s = state.get();
  s->id = nextRoutineId_++;
  s->owner = owner;
  s->name = std::move(name);
  // The coroutine frame now belongs to the state. PurgeRoutines destroys it through root, while
  // leaf is the handle that gets resumed.
  Routine::Handle h = routine.Release();
  h.promise().state = s;
  s->root = h;
  s->leaf = h;
  routines_.push_back(std::move(state));
  owner->routineCount_++;
  owner->ownRoutines_.push_back(s);
  // Like the usual engines, a routine runs at once up to its first wait.
  s->running = true;
  // While running is set, PurgeRoutines leaves the state alone, so a routine that stops itself
  // does not have its frame destroyed under it.
  s->leaf.resume();
  s->running = false;
  return RoutineId{s->id};
}

// Only marks the routines; a later PurgeRoutines frees them. That lets a routine stop itself or
// its siblings while the engine is walking the list.
void Engine::StopRoutines(Behaviour* owner, std::string_view name, bool all) {
  for (RoutineState* s : owner->ownRoutines_) {
    if (all || s->name == name) s->stopped = true;
  }
}

void Engine::StopRoutine(RoutineId id) {
  for (auto& s : routines_) {
    if (s->id == id.value) s->stopped = true;
  }
}

void Engine::RunRoutines(bool endOfFrame) {
  // The count is fixed up front: routines started during this pass have already run to their first
  // wait and are looked at in the next pass.
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineState* s = routines_[i].get();
    if (s->done || s->stopped || s->running) continue;
    const bool due = endOfFrame ? s->wait.kind == WaitKind::EndOfFrame : IsDue(s->wait);
    if (!due) continue;
    // Cleared before the resume, because the routine sets its next wait while it runs and clearing
    // afterwards would lose it.
    s->wait = RoutineWait{};
    s->running = true;
    s->leaf.resume();
    s->running = false;
  }
  PurgeRoutines();
}

// Frees routines that are done or stopped, except those still executing, which stay for a later
// purge. Owners must still be alive, which is why RemoveNow calls this before it frees its
// objects.
void Engine::PurgeRoutines() {
  auto finished = [](const std::unique_ptr<RoutineState>& s) {
    return (s->done || s->stopped) && !s->running;
  };
  auto first = std::find_if(routines_.begin(), routines_.end(), finished);
  if (first == routines_.end()) return;
  // Compacted in place (no copy of the whole list), the finished ones set aside.
  std::vector<std::unique_ptr<RoutineState>> drop;
  // For A, B, C, D, E with B and D finished, C moves into B's slot and E into C's; the list ends
  // as A, C, E, and B and D go to drop.
  auto out = first;
  for (auto it = first; it != routines_.end(); ++it) {
    if (finished(*it)) {
      drop.push_back(std::move(*it));
    } else {
      *out++ = std::move(*it);
    }
  }
  routines_.erase(out, routines_.end());
  // Destroying a frame runs the destructors of the routine's locals, so it waits until routines_
  // is whole again and the owner has forgotten the routine.
  for (auto& s : drop) {
    s->owner->routineCount_--;
    auto& own = s->owner->ownRoutines_;
    own.erase(std::remove(own.begin(), own.end(), s.get()), own.end());
    // Destroying the root frame also destroys any child routine it was awaiting.
    s->root.destroy();
  }
}

void Engine::AddDelayedCall(DelayedCall call) {
  Behaviour* owner = call.owner;
  if (!owner->gameObject()->activeInHierarchy_ || owner->IsRemovalPending()) {
    Log::Warning("delayed call '" + call.name + "' dropped: object '" + owner->gameObject()->name +
                 "' is inactive");
    return;
  }
  // invokeCount_ counts the owner's entries in delayed_, cancelled ones included until they are
  // erased. Cancelling and querying skip the search when it is zero.
  owner->invokeCount_++;
  delayed_.push_back(std::move(call));
}

void Engine::CancelDelayedCalls(Behaviour* owner, std::string_view name, bool all) {
  if (owner->invokeCount_ == 0) return;
  // Entries are marked, not erased, since this may be called from within RunDelayedCalls' loop.
  for (auto& d : delayed_) {
    if (d.owner == owner && (all || d.name == name)) d.cancelled = true;
  }
}

bool Engine::HasDelayedCall(const Behaviour* owner, std::string_view name) const {
  if (owner->invokeCount_ == 0) return false;
  return std::any_of(delayed_.begin(), delayed_.end(), [&](const DelayedCall& d) {
    // A call that runs once is cancelled before it is made, so from inside it this already reports
    // false for that entry.
    return d.owner == owner && !d.cancelled && d.name == name;
  });
}

void Engine::RunDelayedCalls() {
  const std::size_t n = delayed_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // This reference may dangle once call() has added to the list, so every change to the entry is
    // made before the call.
    DelayedCall& d = delayed_[i];
    if (d.cancelled || Time::frameCount() <= d.frame || Time::time() < d.due) continue;
    std::function<void()> call = d.call;  // the list may grow while it runs
    if (d.rate > 0) {
      // The next time counts from the last due time, not from now, so late frames cause no drift:
      // due 1.0, rate 0.5, run at 1.1 gives 1.5, not 1.6. After a long stall it catches up by one
      // call a frame.
      d.due += d.rate;
      d.frame = Time::frameCount();
    } else {
      d.cancelled = true;
    }
    call();
  }
  auto gone = [](const DelayedCall& d) { return d.cancelled; };
  // The counts drop before the erase because remove_if leaves moved-from entries at the tail.
  for (auto& d : delayed_) {
    if (d.cancelled) d.owner->invokeCount_--;
  }
  delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), gone), delayed_.end());

  // Removals asked for with a delay.
  if (!timedRemovals_.empty()) {
    std::vector<TimedRemoval> due;
    std::vector<TimedRemoval> later;
    for (auto& r : timedRemovals_) (Time::time() >= r.due ? due : later).push_back(r);
    timedRemovals_ = std::move(later);
    for (auto& r : due) {
      // The handle is empty if the object went before its delay ran out. MarkForRemoval only
      // queues the object; ProcessRemovals frees it.
      if (Object* o = r.target.get()) MarkForRemoval(o);
    }
  }
}

void Engine::StopEverything(Behaviour* b) {
  StopRoutines(b, {}, true);
  CancelDelayedCalls(b, {}, true);
}

}  // namespace lw
