// Engine systems: back-ends that hook into the frame loop of lw::Engine, and the phases
// of a frame they hook into. Depends on app_lifecycle.h.
#pragma once

#include "platform/core/app_lifecycle.h"

namespace lw {

// The phases of one frame, in the order Engine::Frame runs them (engine.h says what each
// holds). Game code runs in every phase but the clock update; what it sees of the clock
// is this frame's from Dispatch on.
enum class FramePhase {
  Idle,         // between frames (builds, script steps, tests poking the world)
  PollInput,    // systems' BeginFrame: window events, the input device, a bot's input
  UpdateClock,  // the frame's time
  Dispatch,     // systems' Dispatch (UI pointers, navigation), then posted work and app events
  FixedSteps,   // FixedUpdate, then systems' FixedStep (physics and its callbacks)
  Update,       // Start, Update, delayed calls, routines, LateUpdate
  Render,       // systems' Render, then end-of-frame routines
  Commit,       // deferred removals, a scene switch, then systems' EndFrame
};

const char* FramePhaseName(FramePhase phase);

// A back-end that the engine calls in its phase of every frame. Each hook belongs to one
// phase; a system overrides the hooks of the phases it takes part in. Systems of one
// phase run in the order they were added.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;

  virtual void BeginFrame() {}                    // PollInput: first thing in a frame
  virtual void Dispatch() {}                      // Dispatch: after the clock update
  virtual void FixedStep(float /*dt*/) {}         // FixedSteps: after FixedUpdate of each step
  virtual void Render() {}                        // Render: after LateUpdate
  virtual void EndFrame() {}                      // Commit: last thing in a frame (store commit)
  virtual void OnSceneLoaded() {}                 // Commit: after a scene switch has completed
  virtual void OnAppEvent(AppEvent /*event*/) {}  // Dispatch: after the behaviours heard of it
};

}  // namespace lw
