// Engine systems: back-ends that hook into the frame loop of lw::Engine
// (input poll, physics step, render, end-of-frame commit). Depends on nothing.
#pragma once

namespace lw {

// A back-end that the engine calls at fixed points of every frame. The order of
// those points is written once, in engine.h.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;

  virtual void BeginFrame() {}                  // first thing in a frame (input poll)
  virtual void FixedStep(float /*dt*/) {}       // after FixedUpdate of each fixed step
  virtual void Render() {}                      // after LateUpdate
  virtual void EndFrame() {}                    // last thing in a frame (store commit)
  virtual void OnSceneLoaded() {}               // after a scene switch has completed
};

}  // namespace lw
