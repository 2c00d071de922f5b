#include "app/desktop.h"

#include <chrono>
#include <memory>

#include "app/script.h"
#include "art/art.h"
#include "framework/product_config.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/screenshot.h"
#include "platform/services/os.h"
#include "platform/window/frame_pacer.h"
#include "scenes/scene_sounds.h"

namespace lw::app {
namespace {

constexpr double kIdleWait = 0.25;  // seconds between looks at the queue in the background

class DesktopFrontend : public RunFrontend {
 public:
  DesktopFrontend(const DesktopOptions& options, Window& window, GlRenderer& renderer)
      : options_(options), window_(window), renderer_(renderer) {
    window_.SetInput(&input_);
    // A person plays: tilt comes from the keys or a stick. Scripts and the autopilot set it.
    input_.emulateAcceleration = !options.timed && !options.run.autopilot;
  }
  ~DesktopFrontend() override {
    window_.SetInput(nullptr);
    if (Renderer::current() == &renderer_) Renderer::Install(nullptr);
  }

  ScriptedInput* input() override { return &input_; }

  void Attach(Engine& engine) override {
    contextLossKey_ = ::ProductConfig::Get().developer.contextLossKey;
    engine.AddSystem(&window_);  // pumps events before the input reads them
    Renderer::Install(&renderer_);
    engine.AddSystem(&renderer_);
  }

  double NextFrameTime() override {
    const auto now = FramePacer::Clock::now();
    if (frameStarted_) {
      renderer_.FrameTook(std::chrono::duration<double>(now - frameStart_ - swapWait_).count());
    }
    // Hidden, the game neither runs nor draws; the clock stands still meanwhile.
    if (window_.inBackground()) {
      while (window_.inBackground() && !window_.closeRequested()) window_.WaitEvents(kIdleWait);
      pacer_.Restart();
    }
    pacer_.Wait(window_.refreshRate());
    // The frame's work starts after the wait: the render scale steers by the work alone.
    frameStart_ = FramePacer::Clock::now();
    frameStarted_ = true;
    const double real = pacer_.Tick();
    return options_.timed ? 1.0 / kScriptFrameRate : real;
  }
  bool fixedClock() const override { return options_.timed; }

  bool FrameDone(Engine&) override {
    const auto swap = FramePacer::Clock::now();
    window_.Present();
    // With vertical sync the swap waits for the display: that is no work of the frame's.
    swapWait_ = Time::vSyncCount() > 0 ? FramePacer::Clock::now() - swap
                                       : FramePacer::Clock::duration::zero();
    // The next frame starts in a new context, as on a phone back from the background.
    if (contextLossKey_ && Input::GetKeyDown(KeyCode::F9)) window_.RenewContext();
    return !window_.closeRequested();
  }

  bool Finish(Engine&, std::string& error) override {
    if (options_.screenshot.empty()) return true;
    if (!renderer_.SaveScreenshot(options_.screenshot, options_.screenshotScale)) {
      error = "the screenshot " + options_.screenshot + " could not be written";
      return false;
    }
    return true;
  }

 private:
  const DesktopOptions& options_;
  Window& window_;
  GlRenderer& renderer_;
  SdlInput input_;
  FramePacer pacer_;
  FramePacer::Clock::time_point frameStart_;
  FramePacer::Clock::duration swapWait_{};
  bool frameStarted_ = false;
  bool contextLossKey_ = false;
};

}  // namespace

DesktopStage::DesktopStage(const WindowOptions& window, const std::string& firstScene) {
  sounds_ = firstScene.rfind("Level", 0) == 0 ? PrepareRideSoundsInBackground()
                                              : PrepareMenuSoundsInBackground();
  // Neither thread touches the other's state, and the art's libraries are left alone here
  // until its thread has finished.
  lw::JoiningThread artBuild(art::RegisterArt);
  window_ = std::make_unique<Window>(window);
  artBuild.Join();
  if (!window_->ok()) {
    why_ = window_->error();
    return;
  }
  GlRendererOptions rendering;
  rendering.gles = window_->gles();
  rendering.dynamicScale = true;  // the game picks its render scale itself
  Window* w = window_.get();
  rendering.context = [w] { return w->contextGeneration(); };
  auto renderer = std::make_unique<GlRenderer>(rendering);
  if (!renderer->ok()) {
    why_ = "the OpenGL renderer could not start (see the log)";
    return;
  }
  renderer_ = std::move(renderer);
}

DesktopStage::~DesktopStage() = default;  // here, where GlRenderer is complete

std::optional<RunResult> RunDesktop(const DesktopOptions& options, std::string& why) {
  DesktopStage stage(options.window, options.run.scene);
  if (!stage.ok()) {
    why = stage.why();
    return std::nullopt;
  }
  DesktopFrontend frontend(options, stage.window(), stage.renderer());
  RunOptions run = options.run;
  run.frontend = &frontend;
  // A windowed run opens links for real; headless runs only record them.
  OS::SetOpener(OS::SystemOpener());
  auto result = RunHeadless(run);
  OS::SetOpener(nullptr);
  return result;
}

}  // namespace lw::app
