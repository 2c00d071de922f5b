// The engine's set-up, its systems and the frame loop (the order is written in engine.h).
#include "platform/core/engine.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/class_state.h"
#include "platform/core/dispatcher.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace lw {
namespace {

Engine* installed = nullptr;

}  // namespace

Engine::Engine() {
  if (installed) Log::Warning("a second engine was made while one is current; it replaces it");
  installed = this;
  // Class-wide state and singletons start as in a freshly started program (time included).
  ClassState::ResetAll();
  active_ = NewScene(-1, false);
  active_->name_ = "Untitled";
  persistent_ = std::make_unique<Scene>();
  persistent_->name_ = "DontDestroyOnLoad";
}

Engine::~Engine() {
  shuttingDown_ = true;
  // Objects leave as on a removal: OnDisable, then OnDestroy, so listeners unsubscribe.
  UnloadActive();
  for (GameObject* root : persistent_->GetRootGameObjects()) MarkForRemoval(root);
  ProcessRemovals();
  DiscardPending();
  if (installed == this) installed = nullptr;
}

Engine& Engine::current() {
  if (!installed) {
    // A stand-in engine would hide the fault and lose what is done to it.
    Log::Error(
        "no engine is running: game code was called before the runtime was built "
        "or after it was taken down");
    std::abort();
  }
  return *installed;
}

bool Engine::HasCurrent() { return installed != nullptr; }

// Null and repeated entries are ignored, so a system is called once per phase. Only the pointer is
// kept: a system has to be taken out with RemoveSystem before it is freed.
void Engine::AddSystem(EngineSystem* system) {
  if (system && std::find(systems_.begin(), systems_.end(), system) == systems_.end()) {
    systems_.push_back(system);
  }
}

void Engine::RemoveSystem(EngineSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

std::size_t Engine::behaviourCount() const {
  const std::vector<Behaviour*>& all = lists_[kAllList];
  return static_cast<std::size_t>(
      std::count_if(all.begin(), all.end(), [](Behaviour* b) { return b; }));
}

template <class F>
void Engine::ForEachRunning(F&& call) {
  // Index loop: behaviours made during the pass are appended and wait for their Start.
  const std::vector<Behaviour*>& all = lists_[kAllList];
  const std::size_t n = all.size();
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = all[i];
    if (b && b->enabledState_ && b->started_ && !b->IsRemovalPending()) call(b);
  }
}

template <class F>
void Engine::ForEachRunningIn(int list, std::uint8_t phase, F&& call) {
  std::vector<Behaviour*>& in = lists_[list];
  const std::size_t n = in.size();
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = in[i];
    if (!b || !b->enabledState_ || !b->started_ || b->IsRemovalPending()) continue;
    call(b);
    if (!(b->wantedPhases_ & phase)) {  // its class keeps the empty callback
      in[i] = nullptr;
      b->slots_[list] = Behaviour::kNoSlot;
      ++listHoles_;
    }
  }
}

void Engine::Enlist(Behaviour* b) {
  for (int list = 0; list < kListCount; ++list) {
    const std::uint8_t phase = list == kAllList ? 0 : static_cast<std::uint8_t>(1 << (list - 1));
    if (phase && !(b->wantedPhases_ & phase)) continue;
    b->slots_[list] = lists_[list].size();
    lists_[list].push_back(b);
  }
}

void Engine::Delist(Behaviour* b) {
  for (int list = 0; list < kListCount; ++list) {
    std::size_t& slot = b->slots_[list];
    if (slot == Behaviour::kNoSlot) continue;
    lists_[list][slot] = nullptr;
    slot = Behaviour::kNoSlot;
    ++listHoles_;
  }
}

// Outside the frame's passes only: the passes walk the lists by index.
void Engine::CompactLists() {
  for (int list = 0; list < kListCount; ++list) {
    std::vector<Behaviour*>& in = lists_[list];
    std::size_t out = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
      Behaviour* b = in[i];
      if (!b) continue;
      if (out != i) {
        in[out] = b;
        b->slots_[list] = out;
      }
      ++out;
    }
    in.resize(out);
  }
  listHoles_ = 0;
}

template <class F>
void Engine::ForEachSystem(F&& call) {
  // A copy: a system may add or remove systems from its hook.
  for (EngineSystem* s : std::vector<EngineSystem*>(systems_)) call(s);
}

const char* FramePhaseName(FramePhase phase) {
  switch (phase) {
    case FramePhase::Idle:
      return "Idle";
    case FramePhase::PollInput:
      return "PollInput";
    case FramePhase::UpdateClock:
      return "UpdateClock";
    case FramePhase::Dispatch:
      return "Dispatch";
    case FramePhase::FixedSteps:
      return "FixedSteps";
    case FramePhase::Update:
      return "Update";
    case FramePhase::Render:
      return "Render";
    case FramePhase::Commit:
      return "Commit";
  }
  return "?";
}

// The frame order, written once: the phases in this list, each as RunPhase spells it out.
void Engine::Frame(double realDelta) {
  static constexpr FramePhase kOrder[] = {
      FramePhase::PollInput, FramePhase::UpdateClock, FramePhase::Dispatch, FramePhase::FixedSteps,
      FramePhase::Update,    FramePhase::Render,      FramePhase::Commit};
  for (FramePhase p : kOrder) {
    phase_ = p;
    RunPhase(p, realDelta);
  }
  phase_ = FramePhase::Idle;
}

void Engine::RunPhase(FramePhase phase, double realDelta) {
  switch (phase) {
    case FramePhase::Idle:
      break;
    case FramePhase::PollInput:
      ForEachSystem([](EngineSystem* s) { s->BeginFrame(); });
      break;
    case FramePhase::UpdateClock:
      Time::BeginFrame(realDelta);
      break;
    case FramePhase::Dispatch:
      ForEachSystem([](EngineSystem* s) { s->Dispatch(); });
      MainThread::RunPending();
      DeliverAppEvents();
      break;
    case FramePhase::FixedSteps:
      RunStarts();
      while (Time::fixedTime() + Time::kFixedDeltaTime <= Time::time() + 1e-9) {
        Time::AdvanceFixedTime();
        Time::BeginFixedStep();
        ForEachRunningIn(kFixedList, Behaviour::kFixedPhase,
                         [](Behaviour* b) { b->FixedUpdate(); });
        ForEachSystem([](EngineSystem* s) { s->FixedStep(Time::kFixedDeltaTime); });
        Time::EndFixedStep();
      }
      break;
    case FramePhase::Update:
      RunStarts();
      ForEachRunningIn(kUpdateList, Behaviour::kUpdatePhase, [](Behaviour* b) { b->Update(); });
      RunDelayedCalls();
      RunRoutines(false);
      ForEachRunningIn(kLateList, Behaviour::kLatePhase, [](Behaviour* b) { b->LateUpdate(); });
      break;
    case FramePhase::Render:
      ForEachSystem([](EngineSystem* s) { s->Render(); });
      RunRoutines(true);
      break;
    case FramePhase::Commit:
      ProcessRemovals();
      AdvanceLoading();
      ForEachSystem([](EngineSystem* s) { s->EndFrame(); });
      break;
  }
}

void Engine::DeliverAppEvents() {
  if (appEvents_.empty()) return;
  std::vector<AppEvent> events;
  events.swap(appEvents_);
  for (const AppEvent e : events) {
    Log::Info("app: " + std::string(AppEventName(e)));
    // Will and Did come in pairs; the game hears of each stay in the background once.
    if (EntersBackground(e) && !inBackground_) {
      inBackground_ = true;
      ForEachRunning([](Behaviour* b) { b->OnApplicationPause(true); });
    } else if (EntersForeground(e) && inBackground_) {
      inBackground_ = false;
      ForEachRunning([](Behaviour* b) { b->OnApplicationPause(false); });
    } else if ((e == AppEvent::FocusLost || e == AppEvent::FocusGained) &&
               focused_ != (e == AppEvent::FocusGained)) {
      focused_ = e == AppEvent::FocusGained;
      ForEachRunning([this](Behaviour* b) { b->OnApplicationFocus(focused_); });
    }
    for (EngineSystem* s : std::vector<EngineSystem*>(systems_)) s->OnAppEvent(e);
    if (e == AppEvent::Terminating) RequestQuit();
  }
}

void Engine::RunStarts() {
  if (pendingStarts_.empty()) return;
  // The list is swapped out because a Start may enable other behaviours. Those are queued for the
  // next RunStarts call and do not disturb this loop.
  std::vector<Behaviour*> batch;
  batch.swap(pendingStarts_);
  for (Behaviour* b : batch) {
    // Removal sets the slot of a freed behaviour to null.
    if (!b) continue;
    b->startQueued_ = false;
    if (b->started_ || b->IsRemovalPending()) continue;
    // Disabled again before its Start: it is queued anew when re-enabled.
    if (!b->enabledState_) continue;
    // Set before the call, so a Start that disables and re-enables its own behaviour does not
    // queue a second Start.
    b->started_ = true;
    b->Start();
  }
}

}  // namespace lw
