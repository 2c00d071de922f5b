// Rendering cost under Xvfb with Mesa's software rasteriser (a virtual display is started
// when DISPLAY is unset), at 1280x720 at the default quality:
//  - a fixed showcase frame (road ring, 20 vehicles, scenery, bike and rider, rain), with
//    one full-screen camera and with two half-width eye cameras through the lens correction;
//  - the menu, the whole frame: the main menu over its 3D backdrop, and the garage with its
//    six turning previews (each past its slide-in);
//  - the real ride, Level1 with the autopilot, the whole frame (game, physics, drawing),
//    mono and VR: its first seconds, and a busy stretch (a fixed seed and time window where
//    the road is full: at least 15,000 triangles a frame mono; the triangles and draws it
//    measured are printed);
//  - the floor: a bare GL program (one shader, one buffer, no game) drawing the busy
//    stretch's draw and triangle counts over the window once, in a process of its own; the
//    ride's figures are printed against it;
//  - start-up: from spawning a child to its first presented frame (the Level1 ride, the
//    showcase, the floor program), cold (an empty Mesa shader cache: a fresh
//    MESA_SHADER_CACHE_DIR per child) and warm (the same child again on the cache it
//    filled); medians of three; also the game's own start (spawn to the splash shown, with
//    the main thread's CPU time up to it, which a loaded machine does not inflate, and to
//    the menu shown with the shaders prepared behind the splash), and the Level1 ride
//    started after that warm-up;
//  - the back-ends: the Level1 ride's start (mono and VR) and the busy stretch (mono) on
//    desktop OpenGL and on OpenGL ES 3.0 (as `leanway --gles`, through EGL), each in a child
//    of its own with the same code at the quality level's render scale, one after the
//    other, so the two compare in one run;
//  - memory: the peak RSS (VmHWM) of a child riding Level1 in VR in a window, and its RSS at
//    each minute, against the floor program's peak. It rides one minute; --memory-minutes M
//    (or BENCH_MEMORY_MINUTES=M) rides M minutes on the script clock, e.g. 20 to see that
//    memory does not grow; BENCH_MEMORY_DRAW_EVERY=N draws one frame in N of them (the
//    game runs every frame), so such a run takes less.
// Prints shares of the 16.67 ms budget and the floor ratios, then one JSON line (the plain
// keys are the Level1 ride's first seconds; the showcase_ ones the fixed frame, busy_ the
// busy stretch, floor_ the bare program, cpus the CPUs it may run on).
// `--shots DIR` also saves the mono and VR frames and one of each location; `--quality N`
// and `--location N` measure another quality level or look; `--busy-seed N` and
// `--busy-from S` another busy stretch; the rides draw at the render scale the game picks for
// itself (printed; `--scale S` pins it, `--dynamic-scale 0` keeps the quality level's);
// `--only ride|showcase|menu|start|backends|memory` measures one
// part (the rest print as -1); with BENCH_PHASES=1 the start-up children print when each
// phase of their start ended, with BENCH_TRACE=1 the rides print their triangles each
// second; LEANWAY_GLES=1 times the OpenGL ES 3.0 back-end instead of desktop OpenGL (all
// but the back-ends' comparison, which times both).
#include <epoxy/gl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/desktop.h"
#include "app/headless.h"
#include "app/runtime.h"
#include "art/art.h"
#include "art/bike_visual.h"
#include "art/looks.h"
#include "art/showcase.h"
#include "bench_cpus.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/scripted_input.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/quality.h"
#include "platform/render/scene_visuals.h"
#include "platform/window/window.h"
#include "testkit/virtual_display.h"

extern char** environ;

namespace {

// LEANWAY_GLES=1 times the OpenGL ES 3.0 back-end (as `leanway --gles`).
lw::WindowOptions BenchWindow() {
  lw::WindowOptions options;
  const char* gles = std::getenv("LEANWAY_GLES");
  options.gles = gles && std::string(gles) == "1";
  return options;
}

constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr int kWarmup = 30;
constexpr int kFrames = 300;

long long MonotonicNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// With BENCH_PHASES set, a start-up child prints when each phase of its start ended, in ms
// since the parent spawned it (BENCH_SPAWN_NS), or on the monotonic clock without it.
void PhaseMark(const char* what) {
  static const bool on = std::getenv("BENCH_PHASES") != nullptr;
  if (!on) return;
  static const char* spawn = std::getenv("BENCH_SPAWN_NS");
  const long long zero = spawn ? std::atoll(spawn) : 0;
  std::fprintf(stderr, "%8.1f ms  %s\n", static_cast<double>(MonotonicNs() - zero) / 1e6, what);
}

// The program's runtime for a showcase scene on `renderer`: nothing but drawing (no
// physics, UI or audio).
lw::app::RuntimeDef ShowcaseRuntime(lw::GlRenderer& renderer) {
  lw::app::RuntimeDef def;
  def.physics = false;
  def.ui = false;
  def.audio = false;
  def.renderer = &renderer;
  return def;
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

struct Figures {
  double p50 = 0, p99 = 0;
};

Figures Ride(lw::Window& window, lw::GlRenderer& renderer, const art::ShowcaseOptions& o,
             const std::string& shot) {
  lw::app::Runtime runtime(ShowcaseRuntime(renderer));
  lw::Engine& engine = runtime.engine();
  engine.SetBuildOrder({art::ShowcaseScene(o)});
  engine.LoadSceneImmediate("Showcase");
  for (int i = 0; i < kWarmup; ++i) {
    engine.Frame(1.0 / 60);
    window.Present();
  }
  std::vector<double> ms;
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  for (int i = 0; i < kFrames; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    engine.Frame(1.0 / 60);
    window.Present();
    glFinish();
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  auto cpu = [](const rusage& r) {
    return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 +
           (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
  };
  std::printf(
      "%s: %d meshes, %d triangles, %d particles, %d effect passes a frame; %.1f ms of CPU a frame "
      "(all threads)\n",
      o.vr ? "vr" : "mono", renderer.stats().meshes, renderer.stats().triangles,
      renderer.stats().particles, renderer.stats().effectPasses,
      (cpu(after) - cpu(before)) / kFrames);
  if (!shot.empty()) renderer.SaveScreenshot(shot);
  return {Percentile(ms, 0.5), Percentile(ms, 0.99)};
}

// Side views of the six bikes and of the traffic, for looking at the art.
lw::SceneDef Lineup(bool bikes) {
  return {"Lineup", [bikes] {
            return std::vector<lw::SceneStep>{[bikes] {
              const art::LocationLook& look = art::Look(2);
              art::ApplyLook(look);
              art::BuildSun(look);
              lw::GameObject* road = lw::NewGameObject("Road");
              road->transform()->SetPosition({0, 0, -30});
              road->transform()->SetEulerAngles({0, 90, 0});
              road->AddComponent<lw::MeshRenderer>()->mesh = "road_segment_2060x12000";
              road->GetComponent<lw::MeshRenderer>()->color = look.asphalt;
              lw::GameObject* cam = lw::NewGameObject("Camera");
              auto* camera = cam->AddComponent<lw::Camera>();
              camera->fieldOfView = 40;
              if (bikes) {
                for (int i = 0; i < art::kBikeStyleCount; ++i) {
                  lw::GameObject* b = art::BuildBikeVisual(i);
                  b->transform()->SetPosition({static_cast<float>(i) * 2.7f, 0, 0});
                  b->transform()->SetEulerAngles({0, -70, 0});
                }
                cam->transform()->SetPosition({6.75f, 2.2f, 12});
                cam->transform()->LookAt({6.75f, 0.6f, 0});
              } else {
                const char* meshes[] = {"car_sedan", "car_hatchback", "pickup",
                                        "van",       "truck",         "bus"};
                const glm::vec3 sizes[] = {{1.9f, 1.45f, 4.5f}, {1.8f, 1.5f, 4.0f},
                                           {2.0f, 1.8f, 5.2f},  {2.1f, 2.3f, 5.3f},
                                           {2.5f, 3.4f, 9.0f},  {2.6f, 3.2f, 12.0f}};
                float x = 0;
                for (int i = 0; i < 6; ++i) {
                  lw::GameObject* v = lw::NewGameObject(meshes[i]);
                  v->transform()->SetPosition({x, sizes[i].y / 2, static_cast<float>(i % 2) * -6});
                  v->transform()->SetEulerAngles({0, -60, 0});
                  v->transform()->SetLocalScale(sizes[i]);
                  auto* r = v->AddComponent<lw::MeshRenderer>();
                  r->mesh = meshes[i];
                  r->color = art::TrafficColor(art::Look(1), i);
                  x += sizes[i].z * 0.55f + 2.5f;
                }
                cam->transform()->SetPosition({x / 2, 5, 24});
                cam->transform()->LookAt({x / 2 - 1, 1, -2});
              }
            }};
          }};
}

void Shoot(lw::GlRenderer& renderer, const lw::SceneDef& scene, const std::string& file) {
  lw::app::Runtime runtime(ShowcaseRuntime(renderer));
  lw::Engine& engine = runtime.engine();
  engine.SetBuildOrder({scene});
  engine.LoadSceneImmediate(scene.name);
  for (int i = 0; i < 20; ++i) engine.Frame(1.0 / 60);
  renderer.SaveScreenshot(file);
}

// A line of /proc/self/status in kB: "VmRSS" now, "VmHWM" the peak so far.
long StatusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  const std::string prefix = std::string(key) + ":";
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
  }
  return -1;
}

// What a frame drew, as the floor program repeats it: mesh draws and blits, mesh
// triangles and the particles' two each.
struct Drawn {
  int draws = 0, triangles = 0;
};
Drawn DrawnBy(const lw::GlRenderer& renderer) {
  const lw::RenderStats& s = renderer.stats();
  return {s.meshes + s.effectPasses, s.triangles + 2 * s.particles};
}

// The renderer's step, passed on only while open: a long warm-up rides on the game's own
// cost (nothing in the game reads what was drawn).
struct RenderGate final : lw::EngineSystem {
  explicit RenderGate(lw::Renderer& r) : renderer(r) {}
  void Render() override {
    if (open) renderer.Render();
  }
  lw::Renderer& renderer;
  bool open = true;
};

// Runs Level1 with the autopilot through the GL renderer, timing each whole frame once
// `warmup` frames have passed (drawing only the last kDrawnWarmup of them; all with
// BENCH_TRACE); with `firstFrameOnly` it ends after the first frame.
class RideFrontend : public lw::app::RunFrontend {
 public:
  static constexpr int kDrawnWarmup = 120;

  RideFrontend(lw::Window& window, lw::GlRenderer& renderer, int warmup, bool firstFrameOnly)
      : window_(window),
        renderer_(renderer),
        gate_(renderer),
        warmup_(warmup),
        first_(firstFrameOnly) {}

  void Attach(lw::Engine& engine) override {
    if (first_) PhaseMark("store, audio, engine");
    engine.AddSystem(&window_);
    lw::Renderer::Install(&renderer_);
    engine.AddSystem(&gate_);
    gate_.open = Draws(0);
  }
  double NextFrameTime() override {
    if (first_ && frames_ == 0) PhaseMark("scene built");
    start_ = std::chrono::steady_clock::now();
    mainStart_ = ThreadCpuMs();
    return 1.0 / 60;
  }
  bool FrameDone(lw::Engine&) override {
    if (gate_.open) {
      window_.Present();
      glFinish();
    }
    const double frameMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
            .count();
    // As the game's loop does: the drawn frames' work steers the render scale.
    if (gate_.open) renderer_.FrameTook(frameMs / 1000);
    gate_.open = Draws(frames_ + 1);
    if (first_) {
      PhaseMark("first frame");
      return false;
    }
    if (trace_ && frames_ % 60 == 0) {
      const Drawn d = DrawnBy(renderer_);
      std::printf("  %5.1f s: %d draws, %d triangles\n", frames_ / 60.0, d.draws, d.triangles);
    }
    if (++frames_ == warmup_) getrusage(RUSAGE_SELF, &cpuStart_);
    if (frames_ > warmup_) {
      rusage now{};
      getrusage(RUSAGE_SELF, &now);
      cpuMs = (CpuMs(now) - CpuMs(cpuStart_)) / static_cast<double>(frames_ - warmup_);
      ms.push_back(frameMs);
      scales.push_back(renderer_.renderScale());
      mainMs.push_back(ThreadCpuMs() - mainStart_);
      drawn.push_back(DrawnBy(renderer_));
    }
    return true;
  }

  // The last frame of the ride, saved while its scene is still there.
  bool Finish(lw::Engine&, std::string&) override {
    if (!shot.empty()) renderer_.SaveScreenshot(shot);
    return true;
  }

  std::vector<double> ms;
  std::vector<double> scales;  // the render scale each measured frame drew at
  std::vector<double> mainMs;  // CPU time of this thread (game, GL calls, vertex work)
  std::vector<Drawn> drawn;    // of the same frames
  double cpuMs = 0;            // CPU time of all threads a measured frame
  std::string shot;

 private:
  static double CpuMs(const rusage& r) {
    return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 +
           (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
  }
  static double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
  }
  bool Draws(int frame) const { return trace_ || first_ || frame >= warmup_ - kDrawnWarmup; }

  rusage cpuStart_{};
  double mainStart_ = 0;
  lw::Window& window_;
  lw::GlRenderer& renderer_;
  RenderGate gate_;
  const bool trace_ = std::getenv("BENCH_TRACE") != nullptr;
  int warmup_;
  bool first_;
  int frames_ = 0;
  std::chrono::steady_clock::time_point start_;
};

lw::app::RunOptions RideOptions(bool vr, double seconds, const std::string& dataDir,
                                std::uint64_t seed = 1) {
  lw::app::RunOptions options;
  options.scene = "Level1";
  options.seconds = seconds;
  options.autopilot = true;
  options.vr = vr;
  options.seed = seed;
  options.dataDir = dataDir;
  return options;
}

// The rain comes on every second run start of a process: a short run first, so the
// measured ride is a rainy one, as Level1's look means it.
void RainyNextRun(lw::Window& window, lw::GlRenderer& renderer, bool vr, const std::string& dir) {
  RideFrontend warm(window, renderer, 0, false);
  lw::app::RunOptions options = RideOptions(vr, 0.1, dir);
  options.frontend = &warm;
  lw::app::RunHeadless(options);
}

struct RideFigures {
  double p50 = -1, p99 = -1;
  Drawn mean, least;                      // over the measured frames
  double scaleP50 = -1, scaleLeast = -1;  // the render scale they drew at
};

// The rides' renderer, as the game makes it: the render scale its own pick (--scale S pins
// it, --dynamic-scale 0 leaves it at the quality level's).
bool gDynamicScale = true;
float gPinnedScale = 0;
lw::GlRendererOptions RideRendering() {
  lw::GlRendererOptions options;
  options.gles = BenchWindow().gles;
  options.dynamicScale = gDynamicScale;
  if (gPinnedScale > 0) options.scaleTuning.least = options.scaleTuning.most = gPinnedScale;
  return options;
}

// Level1 from its start: `fromSeconds` of riding (at least the warm-up: up to speed, traffic
// spawning), then kFrames timed.
RideFigures RideLevel(lw::Window& window, bool vr, const std::string& dir, const std::string& shot,
                      std::uint64_t seed, double fromSeconds) {
  const char* what = vr ? "vr" : "mono";
  // A renderer of its own, as a fresh start of the game would have.
  lw::Renderer* before = lw::Renderer::current();
  lw::GlRenderer renderer(RideRendering());
  struct Reinstall {
    lw::Renderer* r;
    ~Reinstall() { lw::Renderer::Install(r); }
  } reinstall{before};
  RainyNextRun(window, renderer, vr, dir + "/warm");
  const int warmup = std::max(120, static_cast<int>(fromSeconds * 60 + 0.5));
  RideFrontend frontend(window, renderer, warmup, false);
  frontend.shot = shot;
  lw::app::RunOptions options =
      RideOptions(vr, (warmup + kFrames) / 60.0, dir + "/" + what + std::to_string(warmup), seed);
  options.frontend = &frontend;
  const lw::app::RunResult result = lw::app::RunHeadless(options);
  if (result.exitCode != 0 || frontend.ms.empty()) {
    std::printf("ride %s failed: %s\n", what, result.error.c_str());
    return {};
  }
  RideFigures f{
      Percentile(frontend.ms, 0.5),     Percentile(frontend.ms, 0.99),   {}, {1 << 30, 1 << 30},
      Percentile(frontend.scales, 0.5), Percentile(frontend.scales, 0.0)};
  double draws = 0, triangles = 0;
  for (const Drawn& d : frontend.drawn) {
    draws += d.draws;
    triangles += d.triangles;
    f.least.draws = std::min(f.least.draws, d.draws);
    f.least.triangles = std::min(f.least.triangles, d.triangles);
  }
  const auto n = static_cast<double>(frontend.drawn.size());
  f.mean = {static_cast<int>(draws / n + 0.5), static_cast<int>(triangles / n + 0.5)};
  std::printf(
      "ride %s from %.0f s (seed %llu): %d draws, %d triangles a frame (least %d); %d particles, "
      "%d effect passes in the last; %.1f ms of CPU a frame (all threads), the main thread's p50 "
      "%.2f ms; render scale p50 %.2f (least %.2f)\n",
      what, warmup / 60.0, static_cast<unsigned long long>(seed), f.mean.draws, f.mean.triangles,
      f.least.triangles, renderer.stats().particles, renderer.stats().effectPasses, frontend.cpuMs,
      Percentile(frontend.mainMs, 0.5), f.scaleP50, f.scaleLeast);
  return f;
}

// The menu in the window, each frame timed with the screen it showed: the main menu (with
// its backdrop) and the garage (six turning previews), each past its panel's slide-in.
class MenuFrontend : public lw::app::RunFrontend {
 public:
  MenuFrontend(lw::Window& window, lw::GlRenderer& renderer)
      : window_(window), renderer_(renderer) {}

  void Attach(lw::Engine& engine) override {
    engine.AddSystem(&window_);
    lw::Renderer::Install(&renderer_);
    engine.AddSystem(&renderer_);
  }
  double NextFrameTime() override {
    start_ = std::chrono::steady_clock::now();
    return 1.0 / 60;
  }
  bool FrameDone(lw::Engine&) override {
    window_.Present();
    glFinish();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
            .count();
    auto shown = [](const char* name) {
      lw::GameObject* go = lw::GameObject::Find(name);
      return go && go->activeInHierarchy();
    };
    const bool popup = shown("FirstTime_VR_Mode");
    const int screen = shown("GaragePanel") ? 2 : shown("MainMenu_Panel") && !popup ? 1 : 0;
    since_ = screen == screen_ ? since_ + 1 : 0;
    screen_ = screen;
    if (since_ > 60 && screen == 1) main.push_back(ms);
    if (since_ > 60 && screen == 2) garage.push_back(ms);
    if (screen == 1) mainDrawn = DrawnBy(renderer_);
    if (screen == 2) garageDrawn = DrawnBy(renderer_);
    return true;
  }
  bool Finish(lw::Engine&, std::string&) override {
    if (!shot.empty()) renderer_.SaveScreenshot(shot);
    return true;
  }

  std::vector<double> main, garage;
  Drawn mainDrawn, garageDrawn;
  std::string shot;

 private:
  lw::Window& window_;
  lw::GlRenderer& renderer_;
  int screen_ = -1, since_ = 0;
  std::chrono::steady_clock::time_point start_;
};

struct MenuFigures {
  double mainP50 = -1, mainP99 = -1, garageP50 = -1, garageP99 = -1;
};

MenuFigures TimeMenu(lw::Window& window, lw::GlRenderer& renderer, const std::string& dir,
                     const std::string& shot) {
  MenuFrontend frontend(window, renderer);
  frontend.shot = shot;
  lw::app::RunOptions options;
  options.scene = "Menu";
  options.seconds = 30;
  options.dataDir = dir;
  options.frontend = &frontend;
  options.scriptText = R"(await active MainMenu_Panel 5
wait 0.3
press? FirtTime_VRMode
wait 6
press Btn_Next
wait 6
quit
)";
  const lw::app::RunResult result = lw::app::RunHeadless(options);
  if (result.exitCode != 0 || frontend.main.empty() || frontend.garage.empty()) {
    std::printf("menu failed: %s\n", result.error.c_str());
    return {};
  }
  std::printf("menu: main menu %d draws, %d triangles a frame; garage %d draws, %d triangles\n",
              frontend.mainDrawn.draws, frontend.mainDrawn.triangles, frontend.garageDrawn.draws,
              frontend.garageDrawn.triangles);
  return {Percentile(frontend.main, 0.5), Percentile(frontend.main, 0.99),
          Percentile(frontend.garage, 0.5), Percentile(frontend.garage, 0.99)};
}

// The floor: a bare GL program with one trivial shader and one vertex buffer that draws a
// frame's draw and triangle counts, each draw with its own uniforms, as the least any
// renderer of such a frame pays on this rasteriser: half the triangles a grid covering the
// window once, the other half the same turned away and culled (as the far side of closed
// meshes is).
class Floor {
 public:
  Floor(bool gles, int width, int height, Drawn drawn)
      : width_(width), height_(height), draws_(std::max(1, drawn.draws)) {
    const std::string version =
        gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    const std::string vs = version +
                           "layout(location = 0) in vec2 p;\nuniform mat4 m;\n"
                           "void main() { gl_Position = m * vec4(p, 0.5, 1.0); }\n";
    const std::string fs = version +
                           "uniform vec4 c;\nout vec4 o;\n"
                           "void main() { o = c; }\n";
    program_ = glCreateProgram();
    for (const auto& [type, text] : {std::pair{GL_VERTEX_SHADER, &vs}, {GL_FRAGMENT_SHADER, &fs}}) {
      const GLuint shader = glCreateShader(type);
      const char* source = text->c_str();
      glShaderSource(shader, 1, &source, nullptr);
      glCompileShader(shader);
      glAttachShader(program_, shader);
      glDeleteShader(shader);
    }
    glLinkProgram(program_);
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    ok_ = linked != 0;
    matrix_ = glGetUniformLocation(program_, "m");
    color_ = glGetUniformLocation(program_, "c");

    // Cells of two triangles, as square as the window allows, each drawn facing and turned.
    const int triangles = std::max(4, drawn.triangles);
    const int cells = (triangles + 3) / 4;
    const int cols = std::max(
        1, static_cast<int>(std::ceil(std::sqrt(cells * static_cast<double>(width) / height))));
    const int rows = (cells + cols - 1) / cols;
    std::vector<float> v;
    v.reserve(static_cast<std::size_t>(triangles) * 6);
    for (int t = 0; t < triangles; ++t) {
      const int cell = (t / 4) % cells, cx = cell % cols, cy = cell / cols;
      const float x0 = -1 + 2.0f * cx / cols, x1 = -1 + 2.0f * (cx + 1) / cols;
      const float y0 = -1 + 2.0f * cy / rows, y1 = -1 + 2.0f * (cy + 1) / rows;
      const float corners[4][6] = {{x0, y0, x1, y0, x1, y1},
                                   {x0, y0, x1, y1, x0, y1},
                                   {x0, y0, x1, y1, x1, y0},
                                   {x0, y0, x0, y1, x1, y1}};
      v.insert(v.end(), corners[t % 4], corners[t % 4] + 6);
    }
    vertices_ = triangles * 3;
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  }
  ~Floor() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
  }
  Floor(const Floor&) = delete;
  Floor& operator=(const Floor&) = delete;

  bool ok() const { return ok_; }

  void Draw() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glClearColor(0.2f, 0.3f, 0.4f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(program_);
    glBindVertexArray(vao_);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Whole triangles per draw, the first draws taking the remainder.
    const int triangles = vertices_ / 3;
    int first = 0;
    for (int i = 0; i < draws_; ++i) {
      const int count = triangles / draws_ + (i < triangles % draws_ ? 1 : 0);
      glUniformMatrix4fv(matrix_, 1, GL_FALSE, identity);
      glUniform4f(color_, static_cast<float>(i % 7) / 7, 0.5f, 0.5f, 1);
      if (count > 0) glDrawArrays(GL_TRIANGLES, first * 3, count * 3);
      first += count;
    }
  }

 private:
  int width_, height_, draws_;
  bool ok_ = false;
  GLuint program_ = 0, vao_ = 0, buffer_ = 0;
  GLint matrix_ = -1, color_ = -1;
  int vertices_ = 0;
};

// The floor program's child: opens a window as the game does (no art, no renderer), draws
// `drawn` once and presents it, prints the time; then times `frames` more and prints their
// p50 and p99 and its peak RSS.
int FloorChild(Drawn drawn, int frames) {
  PhaseMark("main");
  lw::Log::SetConsoleLevel(lw::LogLevel::Warning);
  lw::Window window{BenchWindow()};
  if (!window.ok()) return 1;
  PhaseMark("window");
  Floor floor(window.gles(), window.width(), window.height(), drawn);
  if (!floor.ok()) return 1;
  floor.Draw();
  window.Present();
  glFinish();
  PhaseMark("first frame");
  const long long first = MonotonicNs();
  std::vector<double> ms;
  lw::Time::SetVSyncCount(0);
  for (int i = 0; i < kWarmup + frames; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    floor.Draw();
    window.Present();
    glFinish();
    if (i >= kWarmup) {
      ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
  }
  std::printf("%lld %.3f %.3f %ld\n", first, ms.empty() ? -1 : Percentile(ms, 0.5),
              ms.empty() ? -1 : Percentile(ms, 0.99), StatusKb("VmHWM"));
  return 0;
}

// The memory child's front end: presents each frame of the ride on the script clock and
// notes the RSS at every minute of game time (kept in a fixed array: nothing of its own
// grows while it measures).
class MemoryFrontend : public lw::app::RunFrontend {
 public:
  MemoryFrontend(lw::Window& window, lw::GlRenderer& renderer, int drawEvery)
      : window_(window), renderer_(renderer), gate_(renderer), drawEvery_(drawEvery) {}

  void Attach(lw::Engine& engine) override {
    engine.AddSystem(&window_);
    lw::Renderer::Install(&renderer_);
    engine.AddSystem(&gate_);
  }
  double NextFrameTime() override { return 1.0 / 60; }
  bool FrameDone(lw::Engine&) override {
    if (gate_.open) window_.Present();
    gate_.open = (frames_ + 1) % drawEvery_ == 0;
    if (++frames_ % 3600 == 0 && minutes < kMaxMinutes) {
      rssKb[minutes++] = StatusKb("VmRSS");
      std::fprintf(stderr, "  vr ride, minute %d: rss %ld kB, peak %ld kB\n", minutes,
                   rssKb[minutes - 1], StatusKb("VmHWM"));
    }
    return true;
  }

  static constexpr int kMaxMinutes = 1000;
  long rssKb[kMaxMinutes] = {};
  int minutes = 0;

 private:
  lw::Window& window_;
  lw::GlRenderer& renderer_;
  RenderGate gate_;
  int drawEvery_;
  int frames_ = 0;
};

// The memory child: Level1 in VR in a window for `minutes` of game time, as the game starts
// it, drawing every `drawEvery`-th frame (1: all); prints the peak RSS, then the RSS at each
// minute.
int VrRideChild(const char* dataDir, double minutes, int drawEvery) {
  lw::Log::SetConsoleLevel(lw::LogLevel::Warning);
  lw::app::DesktopStage stage(BenchWindow(), "Level1");
  if (!stage.ok()) return 1;
  lw::Time::SetVSyncCount(0);
  RainyNextRun(stage.window(), stage.renderer(), true, std::string(dataDir) + "/warm");
  MemoryFrontend frontend(stage.window(), stage.renderer(), std::max(1, drawEvery));
  lw::app::RunOptions options = RideOptions(true, minutes * 60, std::string(dataDir) + "/vr");
  options.frontend = &frontend;
  const lw::app::RunResult result = lw::app::RunHeadless(options);
  if (result.exitCode != 0) return 1;
  // The kernel updates VmHWM lazily: a minute's RSS may be above it.
  long peak = StatusKb("VmHWM");
  for (int i = 0; i < frontend.minutes; ++i) peak = std::max(peak, frontend.rssKb[i]);
  std::printf("%ld", peak);
  for (int i = 0; i < frontend.minutes; ++i) std::printf(" %ld", frontend.rssKb[i]);
  std::printf("\n");
  return 0;
}

// The child of the ride's first-frame time: the program's path to a Level1 frame (the
// desktop start's own stage: window, renderer, art and ride sounds).
int FirstRideFrameChild(const char* dataDir, bool warmed) {
  PhaseMark("main");
  lw::Log::SetConsoleLevel(lw::LogLevel::Warning);
  lw::app::DesktopStage stage(BenchWindow(), "Level1");
  if (!stage.ok()) return 1;
  PhaseMark("window, art, renderer");
  // After the splash's warm-up: the start a player has (splash, menu, ride), without the menu.
  long long warmedNs = 0;
  if (warmed) {
    stage.renderer().WarmUp();
    warmedNs = MonotonicNs();
    PhaseMark("warm-up");
  }
  RideFrontend frontend(stage.window(), stage.renderer(), 0, true);
  lw::app::RunOptions options = RideOptions(false, 1, dataDir);
  options.frontend = &frontend;
  lw::app::RunHeadless(options);
  const long long first = MonotonicNs();
  if (warmed) {
    std::printf("%lld %lld\n", first, warmedNs);
  } else {
    std::printf("%lld\n", first);
  }
  return 0;
}

// CPU time of the calling thread, in ns.
long long ThreadCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// The game's own start (Splash, Start, Menu) up to the menu's first frame on the screen;
// prints when the splash's first frame was shown, then when the menu's was, then the main
// thread's CPU time up to the splash's as a time after the spawn (so it reads as ms like
// the others): on a loaded machine the wall times wait for other processes, this does not.
int SplashChild(const char* dataDir) {
  PhaseMark("main");
  lw::Log::SetConsoleLevel(lw::LogLevel::Warning);
  lw::app::DesktopStage stage(BenchWindow(), "Splash");
  if (!stage.ok()) return 1;
  PhaseMark("window, art, renderer");
  struct Frontend final : lw::app::RunFrontend {
    Frontend(lw::Window& w, lw::GlRenderer& r) : window(w), renderer(r) {}
    void Attach(lw::Engine& engine) override {
      engine.AddSystem(&window);
      lw::Renderer::Install(&renderer);
      engine.AddSystem(&renderer);
    }
    bool FrameDone(lw::Engine&) override {
      window.Present();
      glFinish();
      if (splashNs == 0) {
        splashNs = MonotonicNs();
        splashCpuNs = ThreadCpuNs();
        PhaseMark("splash shown");
      }
      if (lw::SceneManager::GetActiveScene().name() == "Menu") {
        menuNs = MonotonicNs();
        PhaseMark("menu shown");
        return false;
      }
      return true;
    }
    lw::Window& window;
    lw::GlRenderer& renderer;
    long long splashNs = 0, menuNs = 0, splashCpuNs = 0;
  } frontend(stage.window(), stage.renderer());
  lw::app::RunOptions options;
  options.scene = "Splash";
  options.seconds = 30;
  options.dataDir = dataDir;
  options.frontend = &frontend;
  lw::app::RunHeadless(options);
  if (frontend.menuNs == 0) return 1;
  const char* spawn = std::getenv("BENCH_SPAWN_NS");
  std::printf("%lld %lld %lld\n", frontend.splashNs, frontend.menuNs,
              (spawn ? std::atoll(spawn) : 0) + frontend.splashCpuNs);
  return 0;
}

// The child: as the game starts, up to its first frame on the screen; prints the time.
int FirstFrameChild() {
  lw::Log::SetConsoleLevel(lw::LogLevel::Warning);
  auto mark = PhaseMark;
  mark("main");
  lw::app::DesktopStage stage(BenchWindow(), "Showcase");
  if (!stage.ok()) return 1;
  mark("window, art, renderer");
  lw::GlRenderer& renderer = stage.renderer();
  lw::Renderer::Install(&renderer);
  // The program's runtime on the stage's window and renderer.
  struct OnTheStage : lw::app::RunFrontend {
    lw::app::DesktopStage* stage = nullptr;
    void Attach(lw::Engine& engine) override {
      engine.AddSystem(&stage->window());
      engine.AddSystem(&stage->renderer());
    }
  } frontend;
  frontend.stage = &stage;
  lw::app::RuntimeDef def = ShowcaseRuntime(renderer);
  def.renderer = nullptr;
  def.frontend = &frontend;
  lw::app::Runtime runtime(std::move(def));
  lw::Engine& engine = runtime.engine();
  engine.SetBuildOrder({art::ShowcaseScene()});
  engine.LoadSceneImmediate("Showcase");
  mark("scene");
  engine.Frame(1.0 / 60);
  stage.window().Present();
  glFinish();
  mark("first frame");
  std::printf("%lld\n", MonotonicNs());
  return 0;
}

// --backend-child gl|gles DIR SEED FROM: the Level1 ride's start, mono and VR, and the busy
// stretch (SEED, FROM seconds), mono, on that back-end in a window of its own, at the
// quality level's render scale (the same for both back-ends: the scale the game picks
// itself would follow each one's frame times). Prints the renderer, then "figures" and
// p50 p99 of each (ms).
int BackendChild(bool gles, const std::string& dir, std::uint64_t busySeed, double busyFrom) {
  setenv("ALSOFT_DRIVERS", "null", 0);
  setenv("LEANWAY_GLES", gles ? "1" : "0", 1);  // the rides' renderers follow the window
  gDynamicScale = false;
  lw::Log::SetConsoleLevel(lw::LogLevel::Warning);
  lw::Window window(BenchWindow());
  if (!window.ok()) return 1;
  art::RegisterArt();
  std::string describe;
  {
    lw::GlRenderer renderer(RideRendering());
    if (!renderer.ok()) return 1;
    describe = renderer.Describe();
  }
  lw::Time::SetVSyncCount(0);
  const RideFigures mono = RideLevel(window, false, dir, "", 1, 0);
  const RideFigures vr = RideLevel(window, true, dir, "", 1, 0);
  const RideFigures busy = RideLevel(window, false, dir, "", busySeed, busyFrom);
  std::printf("renderer %s\nfigures %.3f %.3f %.3f %.3f %.3f %.3f\n", describe.c_str(), mono.p50,
              mono.p99, vr.p50, vr.p99, busy.p50, busy.p99);
  return 0;
}

// Runs this program with `args`; its standard output, or empty when it failed. `spawnNs`:
// when it was spawned, on the monotonic clock (BENCH_SPAWN_NS tells the child).
std::string RunChild(const char* self, std::vector<std::string> args, long long* spawnNs) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::string program = self;
  std::vector<char*> argv{program.data()};
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const long long start = MonotonicNs();
  if (spawnNs) *spawnNs = start;
  setenv("BENCH_SPAWN_NS", std::to_string(start).c_str(), 1);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    return {};
  }
  std::string out;
  char buffer[256];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
    out.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return out;
}

// Spawn to each time a child prints (its first frame first), in ms; empty when it failed.
std::vector<double> ChildMs(const char* self, const std::vector<std::string>& args) {
  long long start = 0;
  std::istringstream out(RunChild(self, args, &start));
  std::vector<double> ms;
  for (long long ns; out >> ns;) ms.push_back(static_cast<double>(ns - start) / 1e6);
  return ms;
}

struct StartFigures {
  double cold = -1, warm = -1;            // ms, medians
  double coldThen = -1, warmThen = -1;    // the child's second time, when it prints one
  double coldThird = -1, warmThird = -1;  // and its third
};

// A start-up timed cold, on a fresh empty shader cache, then warm, the same child again on
// the cache it filled; each three times. `args(i)`: the child's arguments for the i-th run.
StartFigures TimeStart(const char* self, const std::function<std::vector<std::string>(int)>& args) {
  constexpr int kStarts = 3;
  const char* before = std::getenv("MESA_SHADER_CACHE_DIR");
  const std::string saved = before ? before : "";
  std::vector<double> cold, warm, coldThen, warmThen, coldThird, warmThird;
  auto run = [&](int i, std::vector<double>& first, std::vector<double>& then,
                 std::vector<double>& third) {
    const std::vector<double> ms = ChildMs(self, args(i));
    first.push_back(ms.empty() ? -1 : ms[0]);
    then.push_back(ms.size() < 2 ? -1 : ms[1]);
    third.push_back(ms.size() < 3 ? -1 : ms[2]);
  };
  for (int i = 0; i < kStarts; ++i) {
    char cache[] = "/tmp/leanway-bench-shaders-XXXXXX";
    if (!mkdtemp(cache)) return {};
    setenv("MESA_SHADER_CACHE_DIR", cache, 1);
    run(2 * i, cold, coldThen, coldThird);
    run(2 * i + 1, warm, warmThen, warmThird);
    std::filesystem::remove_all(cache);
  }
  if (before) {
    setenv("MESA_SHADER_CACHE_DIR", saved.c_str(), 1);
  } else {
    unsetenv("MESA_SHADER_CACHE_DIR");
  }
  auto median = [](const std::vector<double>& v) {
    return std::any_of(v.begin(), v.end(), [](double x) { return x < 0; }) ? -1
                                                                           : Percentile(v, 0.5);
  };
  return {median(cold),     median(warm),      median(coldThen),
          median(warmThen), median(coldThird), median(warmThird)};
}

struct FloorFigures {
  double p50 = -1, p99 = -1;
  long peakKb = -1;
};

FloorFigures TimeFloor(const char* self, Drawn drawn) {
  const std::string out = RunChild(self,
                                   {"--floor-child", std::to_string(drawn.draws),
                                    std::to_string(drawn.triangles), std::to_string(kFrames)},
                                   nullptr);
  FloorFigures f;
  long long first = 0;
  std::istringstream in(out);
  if (!(in >> first >> f.p50 >> f.p99 >> f.peakKb)) return {};
  return f;
}

struct MemoryFigures {
  long peakKb = -1;
  std::vector<long> rssKb;  // at each minute
};

MemoryFigures TimeMemory(const char* self, const std::string& dataDir, double minutes,
                         int drawEvery) {
  const std::string out = RunChild(
      self, {"--vr-ride-child", dataDir, std::to_string(minutes), std::to_string(drawEvery)},
      nullptr);
  MemoryFigures f;
  std::istringstream in(out);
  if (!(in >> f.peakKb)) return {};
  for (long kb; in >> kb;) f.rssKb.push_back(kb);
  return f;
}

double Ratio(double a, double b) { return a > 0 && b > 0 ? a / b : -1; }

struct BackendFigures {
  std::string renderer = "?";
  RideFigures mono, vr, busy;
};

BackendFigures TimeBackend(const char* self, bool gles, const std::string& dir,
                           std::uint64_t busySeed, double busyFrom) {
  const std::string out = RunChild(self,
                                   {"--backend-child", gles ? "gles" : "gl", dir,
                                    std::to_string(busySeed), std::to_string(busyFrom)},
                                   nullptr);
  BackendFigures f;
  if (const auto at = out.find("renderer "); at != std::string::npos) {
    f.renderer = out.substr(at + 9, out.find('\n', at) - at - 9);
  }
  const auto at = out.find("figures ");
  if (at == std::string::npos) return f;
  std::istringstream in(out.substr(at + 8));
  BackendFigures read = f;
  if (in >> read.mono.p50 >> read.mono.p99 >> read.vr.p50 >> read.vr.p99 >> read.busy.p50 >>
      read.busy.p99) {
    return read;
  }
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  lw::VirtualDisplay display;
  if (argc > 1 && std::strcmp(argv[1], "--first-frame-child") == 0) return FirstFrameChild();
  if (argc > 2 && std::strcmp(argv[1], "--first-ride-frame-child") == 0) {
    return FirstRideFrameChild(argv[2], argc > 3 && std::strcmp(argv[3], "warmed") == 0);
  }
  if (argc > 2 && std::strcmp(argv[1], "--splash-child") == 0) return SplashChild(argv[2]);
  if (argc > 4 && std::strcmp(argv[1], "--floor-child") == 0) {
    return FloorChild({std::atoi(argv[2]), std::atoi(argv[3])}, std::atoi(argv[4]));
  }
  if (argc > 5 && std::strcmp(argv[1], "--backend-child") == 0) {
    return BackendChild(std::strcmp(argv[2], "gles") == 0, argv[3],
                        std::strtoull(argv[4], nullptr, 10), std::atof(argv[5]));
  }
  if (argc > 3 && std::strcmp(argv[1], "--vr-ride-child") == 0) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    return VrRideChild(argv[2], std::atof(argv[3]), argc > 4 ? std::atoi(argv[4]) : 1);
  }
  std::string shots;
  int location = 1;
  std::string only;
  // A stretch of Level1 where the road is full (at least 15,000 triangles a frame mono).
  std::uint64_t busySeed = 1;
  double busyFrom = 30;
  double memoryMinutes = 1;
  if (const char* m = std::getenv("BENCH_MEMORY_MINUTES")) memoryMinutes = std::atof(m);
  int memoryDrawEvery = 1;
  if (const char* n = std::getenv("BENCH_MEMORY_DRAW_EVERY")) memoryDrawEvery = std::atoi(n);
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--only") == 0) only = argv[i + 1];
    if (std::strcmp(argv[i], "--shots") == 0) shots = argv[i + 1];
    if (std::strcmp(argv[i], "--quality") == 0)
      lw::QualitySettings::SetQualityLevel(std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--location") == 0) location = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--busy-seed") == 0)
      busySeed = std::strtoull(argv[i + 1], nullptr, 10);
    if (std::strcmp(argv[i], "--busy-from") == 0) busyFrom = std::atof(argv[i + 1]);
    if (std::strcmp(argv[i], "--memory-minutes") == 0) memoryMinutes = std::atof(argv[i + 1]);
    if (std::strcmp(argv[i], "--scale") == 0) gPinnedScale = std::strtof(argv[i + 1], nullptr);
    if (std::strcmp(argv[i], "--dynamic-scale") == 0) gDynamicScale = std::atoi(argv[i + 1]) != 0;
  }
  if (!shots.empty()) std::filesystem::create_directories(shots);
  if (!display.available()) {
    std::printf("no display: %s\n", display.why().c_str());
    std::printf("{\"bench\":\"render\",\"skipped\":\"no display\"}\n");
    return 0;
  }

  auto part = [&](const char* name) { return only.empty() || only == name; };
  char dir[] = "/tmp/leanway-bench-render-XXXXXX";
  if (!mkdtemp(dir)) return 1;
  setenv("ALSOFT_DRIVERS", "null", 0);

  lw::Log::SetConsoleLevel(lw::LogLevel::Warning);
  lw::Window window(BenchWindow());
  if (!window.ok()) {
    std::printf("no window: %s\n", window.error().c_str());
    std::printf("{\"bench\":\"render\",\"skipped\":\"no window\"}\n");
    return 0;
  }
  art::RegisterArt();
  lw::GlRenderer renderer(lw::GlRendererOptions{.gles = window.gles()});
  lw::Renderer::Install(&renderer);
  lw::Time::SetVSyncCount(0);  // measure the work, not the display
  std::printf("%s, %dx%d, quality %s, %d CPUs\n", renderer.Describe().c_str(), window.width(),
              window.height(),
              lw::QualitySettings::Name(lw::QualitySettings::GetQualityLevel()).c_str(),
              BenchCpus());

  art::ShowcaseOptions mono;
  mono.location = location;
  const Figures none{-1, -1};
  const Figures m = part("showcase")
                        ? Ride(window, renderer, mono, shots.empty() ? "" : shots + "/mono.png")
                        : none;
  art::ShowcaseOptions vr;
  vr.vr = true;
  vr.location = location;
  const Figures v =
      part("showcase") ? Ride(window, renderer, vr, shots.empty() ? "" : shots + "/vr.png") : none;
  const std::string d = dir;
  const RideFigures rm =
      part("ride") ? RideLevel(window, false, d, shots.empty() ? "" : shots + "/ride.png", 1, 0)
                   : RideFigures{};
  const RideFigures rv =
      part("ride") ? RideLevel(window, true, d, shots.empty() ? "" : shots + "/ride_vr.png", 1, 0)
                   : RideFigures{};
  const RideFigures bm = part("ride")
                             ? RideLevel(window, false, d, shots.empty() ? "" : shots + "/busy.png",
                                         busySeed, busyFrom)
                             : RideFigures{};
  const RideFigures bv =
      part("ride") ? RideLevel(window, true, d, shots.empty() ? "" : shots + "/busy_vr.png",
                               busySeed, busyFrom)
                   : RideFigures{};
  const MenuFigures menu = part("menu") ? TimeMenu(window, renderer, d + "/menu",
                                                   shots.empty() ? "" : shots + "/menu.png")
                                        : MenuFigures{};
  if (bm.p50 > 0 && bm.least.triangles < 15000) {
    std::printf(
        "note: the busy stretch drew as few as %d triangles mono (aim: 15,000 or more); the ride "
        "has changed: pick another with --busy-seed/--busy-from (BENCH_TRACE=1 shows them)\n",
        bm.least.triangles);
  }
  // Without a busy ride to copy, the floor draws a busy road's counts as measured once.
  const Drawn monoCounts = bm.p50 > 0 ? bm.mean : Drawn{300, 17000};
  const Drawn vrCounts = bv.p50 > 0 ? bv.mean : Drawn{600, 35000};
  const FloorFigures fm = part("ride") ? TimeFloor(argv[0], monoCounts) : FloorFigures{};
  const FloorFigures fv =
      part("ride") || part("memory") ? TimeFloor(argv[0], vrCounts) : FloorFigures{};

  // Start-ups, each in a child of its own with a data folder of its own.
  int runs = 0;
  StartFigures ride, warmedRide, splash, showcase, floorStart;
  if (part("start")) {
    ride = TimeStart(argv[0], [&](int) {
      return std::vector<std::string>{"--first-ride-frame-child",
                                      d + "/first" + std::to_string(runs++)};
    });
    warmedRide = TimeStart(argv[0], [&](int) {
      return std::vector<std::string>{"--first-ride-frame-child",
                                      d + "/first" + std::to_string(runs++), "warmed"};
    });
    splash = TimeStart(argv[0], [&](int) {
      return std::vector<std::string>{"--splash-child", d + "/splash" + std::to_string(runs++)};
    });
    showcase =
        TimeStart(argv[0], [](int) { return std::vector<std::string>{"--first-frame-child"}; });
    floorStart = TimeStart(argv[0], [&](int) {
      return std::vector<std::string>{"--floor-child", std::to_string(monoCounts.draws),
                                      std::to_string(monoCounts.triangles), "0"};
    });
  }
  // The two back-ends, each in a child of its own: the same code, one after the other.
  const BackendFigures onGl = part("backends")
                                  ? TimeBackend(argv[0], false, d + "/gl", busySeed, busyFrom)
                                  : BackendFigures{};
  const BackendFigures onGles = part("backends")
                                    ? TimeBackend(argv[0], true, d + "/gles", busySeed, busyFrom)
                                    : BackendFigures{};
  const MemoryFigures memory =
      part("memory") ? TimeMemory(argv[0], d + "/memory", memoryMinutes, memoryDrawEvery)
                     : MemoryFigures{};
  std::filesystem::remove_all(dir);
  if (!shots.empty()) {
    for (int location = 1; location <= 4; ++location) {
      art::ShowcaseOptions o;
      o.location = location;
      o.bike = location + 1;
      Shoot(renderer, art::ShowcaseScene(o),
            shots + "/location" + std::to_string(location) + ".png");
    }
    Shoot(renderer, Lineup(true), shots + "/bikes.png");
    Shoot(renderer, Lineup(false), shots + "/traffic.png");
  }

  std::printf(
      "menu, whole frame: main menu p50 %.2f ms (%.0f%%), p99 %.2f ms; garage p50 %.2f ms "
      "(%.0f%%), p99 %.2f ms\n",
      menu.mainP50, 100 * menu.mainP50 / kBudgetMs, menu.mainP99, menu.garageP50,
      100 * menu.garageP50 / kBudgetMs, menu.garageP99);
  std::printf("showcase mono: p50 %.2f ms (%.0f%% of the 60 fps budget), p99 %.2f ms (%.0f%%)\n",
              m.p50, 100 * m.p50 / kBudgetMs, m.p99, 100 * m.p99 / kBudgetMs);
  std::printf("showcase vr:   p50 %.2f ms (%.0f%%), p99 %.2f ms (%.0f%%)\n", v.p50,
              100 * v.p50 / kBudgetMs, v.p99, 100 * v.p99 / kBudgetMs);
  std::printf(
      "Level1 ride's start, whole frame, mono: p50 %.2f ms (%.0f%%), p99 %.2f ms (%.0f%%)\n",
      rm.p50, 100 * rm.p50 / kBudgetMs, rm.p99, 100 * rm.p99 / kBudgetMs);
  std::printf(
      "Level1 ride's start, whole frame, vr:   p50 %.2f ms (%.0f%%), p99 %.2f ms (%.0f%%)\n",
      rv.p50, 100 * rv.p50 / kBudgetMs, rv.p99, 100 * rv.p99 / kBudgetMs);
  auto busy = [](const char* what, const RideFigures& r, const FloorFigures& f) {
    std::printf(
        "busy road, whole frame, %s: p50 %.2f ms (%.0f%%), p99 %.2f ms (%.0f%%); %d draws, %d "
        "triangles; floor p50 %.2f ms, p99 %.2f ms: %.2fx, %.2fx the floor; render scale %.2f "
        "(least %.2f)\n",
        what, r.p50, 100 * r.p50 / kBudgetMs, r.p99, 100 * r.p99 / kBudgetMs, r.mean.draws,
        r.mean.triangles, f.p50, f.p99, Ratio(r.p50, f.p50), Ratio(r.p99, f.p99), r.scaleP50,
        r.scaleLeast);
  };
  busy("mono", bm, fm);
  busy("vr  ", bv, fv);
  std::printf(
      "spawn to the first Level1 frame: cold %.1f ms, warm %.1f ms; the floor program's: cold "
      "%.1f ms, warm %.1f ms: %.2fx, %.2fx the floor\n",
      ride.cold, ride.warm, floorStart.cold, floorStart.warm, Ratio(ride.cold, floorStart.cold),
      Ratio(ride.warm, floorStart.warm));
  std::printf(
      "the game's own start: spawn to the splash shown cold %.1f ms, warm %.1f ms (aim: 150 ms "
      "cold; the main thread's CPU time up to it: cold %.1f ms, warm %.1f ms); to the menu "
      "shown (the shaders prepared behind the splash) cold %.1f ms, warm %.1f ms\n",
      splash.cold, splash.warm, splash.coldThird, splash.warmThird, splash.coldThen,
      splash.warmThen);
  std::printf(
      "spawn to the first Level1 frame after the splash's shader warm-up: cold %.1f ms, warm "
      "%.1f ms, of which the ride's own first frame after it: cold %.1f ms, warm %.1f ms\n",
      warmedRide.cold, warmedRide.warm, warmedRide.cold - warmedRide.coldThen,
      warmedRide.warm - warmedRide.warmThen);
  std::printf("spawn to the first showcase frame: cold %.1f ms, warm %.1f ms\n", showcase.cold,
              showcase.warm);
  std::printf("back-ends: desktop %s; ES %s\n", onGl.renderer.c_str(), onGles.renderer.c_str());
  auto versus = [](const char* what, const RideFigures& gl, const RideFigures& gles) {
    std::printf(
        "  %s: OpenGL ES p50 %.2f ms, p99 %.2f ms; desktop OpenGL p50 %.2f ms, p99 %.2f ms: ES "
        "%.2fx, %.2fx desktop\n",
        what, gles.p50, gles.p99, gl.p50, gl.p99, Ratio(gles.p50, gl.p50), Ratio(gles.p99, gl.p99));
  };
  versus("Level1 ride's start, mono", onGl.mono, onGles.mono);
  versus("Level1 ride's start, vr  ", onGl.vr, onGles.vr);
  versus("busy road, mono          ", onGl.busy, onGles.busy);
  const long rssFirst = memory.rssKb.empty() ? -1 : memory.rssKb.front();
  const long rssLast = memory.rssKb.empty() ? -1 : memory.rssKb.back();
  std::printf(
      "VR ride in a window, %.0f min (drawing 1 frame in %d): peak RSS %ld kB (%.2fx the floor "
      "program's %ld kB); RSS "
      "at minute 1 %ld kB, at minute %zu %ld kB\n",
      memoryMinutes, memoryDrawEvery, memory.peakKb, Ratio(memory.peakKb, fv.peakKb), fv.peakKb,
      rssFirst, memory.rssKb.size(), rssLast);

  std::printf(
      "{\"bench\":\"render\",\"mono_p50_ms\":%.3f,\"mono_p99_ms\":%.3f,\"vr_p50_ms\":%.3f,"
      "\"vr_p99_ms\":%.3f,\"first_frame_ms\":%.1f,\"showcase_mono_p50_ms\":%.3f,"
      "\"showcase_mono_p99_ms\":%.3f,\"showcase_vr_p50_ms\":%.3f,\"showcase_vr_p99_ms\":%.3f,"
      "\"showcase_first_frame_ms\":%.1f,\"cpus\":%d,\"busy_seed\":%llu,\"busy_from_s\":%.1f,"
      "\"busy_seconds\":%.1f,\"busy_mono_p50_ms\":%.3f,\"busy_mono_p99_ms\":%.3f,"
      "\"busy_mono_draws\":%d,\"busy_mono_triangles\":%d,\"busy_mono_triangles_least\":%d,"
      "\"busy_vr_p50_ms\":%.3f,\"busy_vr_p99_ms\":%.3f,\"busy_vr_draws\":%d,"
      "\"busy_vr_triangles\":%d,\"floor_mono_p50_ms\":%.3f,\"floor_mono_p99_ms\":%.3f,"
      "\"floor_vr_p50_ms\":%.3f,\"floor_vr_p99_ms\":%.3f,\"busy_mono_floor_ratio\":%.3f,"
      "\"busy_mono_p99_floor_ratio\":%.3f,\"busy_vr_floor_ratio\":%.3f,"
      "\"busy_vr_p99_floor_ratio\":%.3f,\"first_frame_cold_ms\":%.1f,"
      "\"first_frame_warm_ms\":%.1f,\"showcase_first_frame_cold_ms\":%.1f,"
      "\"showcase_first_frame_warm_ms\":%.1f,\"floor_first_frame_cold_ms\":%.1f,"
      "\"floor_first_frame_warm_ms\":%.1f,\"first_frame_cold_floor_ratio\":%.3f,"
      "\"first_frame_warm_floor_ratio\":%.3f,\"vr_ride_minutes\":%.1f,"
      "\"vr_ride_peak_rss_kb\":%ld,\"vr_ride_rss_minute1_kb\":%ld,\"vr_ride_rss_last_kb\":%ld,"
      "\"floor_peak_rss_kb\":%ld,\"vr_ride_peak_rss_floor_ratio\":%.3f,"
      "\"menu_main_p50_ms\":%.3f,\"menu_main_p99_ms\":%.3f,\"menu_garage_p50_ms\":%.3f,"
      "\"menu_garage_p99_ms\":%.3f,\"splash_shown_cold_ms\":%.1f,\"splash_shown_warm_ms\":%.1f,"
      "\"menu_shown_cold_ms\":%.1f,\"menu_shown_warm_ms\":%.1f,"
      "\"ride_frame_after_warm_up_cold_ms\":%.1f,\"ride_frame_after_warm_up_warm_ms\":%.1f,"
      "\"busy_mono_scale\":%.2f,\"busy_vr_scale\":%.2f,\"splash_shown_cold_cpu_ms\":%.1f,"
      "\"splash_shown_warm_cpu_ms\":%.1f,"
      "\"gl_mono_p50_ms\":%.3f,\"gl_mono_p99_ms\":%.3f,\"gl_vr_p50_ms\":%.3f,"
      "\"gl_vr_p99_ms\":%.3f,\"gl_busy_mono_p50_ms\":%.3f,\"gl_busy_mono_p99_ms\":%.3f,"
      "\"gles_mono_p50_ms\":%.3f,\"gles_mono_p99_ms\":%.3f,\"gles_vr_p50_ms\":%.3f,"
      "\"gles_vr_p99_ms\":%.3f,\"gles_busy_mono_p50_ms\":%.3f,\"gles_busy_mono_p99_ms\":%.3f}\n",
      rm.p50, rm.p99, rv.p50, rv.p99, ride.warm, m.p50, m.p99, v.p50, v.p99, showcase.warm,
      BenchCpus(), static_cast<unsigned long long>(busySeed), busyFrom, kFrames / 60.0, bm.p50,
      bm.p99, bm.mean.draws, bm.mean.triangles, bm.least.triangles, bv.p50, bv.p99, bv.mean.draws,
      bv.mean.triangles, fm.p50, fm.p99, fv.p50, fv.p99, Ratio(bm.p50, fm.p50),
      Ratio(bm.p99, fm.p99), Ratio(bv.p50, fv.p50), Ratio(bv.p99, fv.p99), ride.cold, ride.warm,
      showcase.cold, showcase.warm, floorStart.cold, floorStart.warm,
      Ratio(ride.cold, floorStart.cold), Ratio(ride.warm, floorStart.warm), memoryMinutes,
      memory.peakKb, rssFirst, rssLast, fv.peakKb,
      Ratio(static_cast<double>(memory.peakKb), static_cast<double>(fv.peakKb)), menu.mainP50,
      menu.mainP99, menu.garageP50, menu.garageP99, splash.cold, splash.warm, splash.coldThen,
      splash.warmThen, warmedRide.cold - warmedRide.coldThen, warmedRide.warm - warmedRide.warmThen,
      bm.scaleP50, bv.scaleP50, splash.coldThird, splash.warmThird, onGl.mono.p50, onGl.mono.p99,
      onGl.vr.p50, onGl.vr.p99, onGl.busy.p50, onGl.busy.p99, onGles.mono.p50, onGles.mono.p99,
      onGles.vr.p50, onGles.vr.p99, onGles.busy.p50, onGles.busy.p99);
  return 0;
}
