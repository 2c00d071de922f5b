// Rendering cost under Xvfb with Mesa's software rasteriser (a virtual display is started
// when DISPLAY is unset): frame time p50/p99 of a representative ride frame (road ring,
// 20 vehicles, scenery, bike and rider, rain) at 1280x720 at the default quality, with
// one full-screen camera and with two half-width eye cameras through the lens correction,
// and the time from process start to the first rendered frame (a child process is timed
// from its spawn to its first presented frame). The same for the real ride: Level1 with
// the autopilot, the whole frame (game, physics, drawing), mono and VR, and the time to
// its first frame. Prints shares of the 16.67 ms budget, then one JSON line (the plain keys
// are the Level1 ride; the showcase_ ones the fixed frame). `--shots DIR` also
// saves the mono and VR frames and one of each location;
// `--quality N` and `--location N` measure another quality level or look; `--only ride`,
// `--only showcase` or `--only start` measures one part (the rest print as -1); with
// BENCH_PHASES=1 the start-up child prints when each phase of its start ended.
#include <epoxy/gl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/desktop.h"
#include "app/headless.h"
#include "art/art.h"
#include "art/bike_visual.h"
#include "art/looks.h"
#include "art/showcase.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/scripted_input.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/quality.h"
#include "platform/render/scene_visuals.h"
#include "platform/window/virtual_display.h"
#include "platform/window/window.h"

extern char** environ;

namespace {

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
  lw::ScriptedInput input;
  lw::Engine engine;
  engine.AddSystem(&input);
  engine.AddSystem(&renderer);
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
  lw::ScriptedInput input;
  lw::Engine engine;
  engine.AddSystem(&input);
  engine.AddSystem(&renderer);
  engine.SetBuildOrder({scene});
  engine.LoadSceneImmediate(scene.name);
  for (int i = 0; i < 20; ++i) engine.Frame(1.0 / 60);
  renderer.SaveScreenshot(file);
}

// Runs Level1 with the autopilot through the GL renderer, timing each whole frame once
// `warmup` frames have passed; with `firstFrameOnly` it ends after the first frame.
class RideFrontend : public lw::app::RunFrontend {
 public:
  RideFrontend(lw::Window& window, lw::GlRenderer& renderer, int warmup, bool firstFrameOnly)
      : window_(window), renderer_(renderer), warmup_(warmup), first_(firstFrameOnly) {}

  void Attach(lw::Engine& engine) override {
    if (first_) PhaseMark("store, audio, engine");
    engine.AddSystem(&window_);
    lw::Renderer::Install(&renderer_);
    engine.AddSystem(&renderer_);
  }
  double NextFrameTime() override {
    if (first_ && frames_ == 0) PhaseMark("scene built");
    start_ = std::chrono::steady_clock::now();
    mainStart_ = ThreadCpuMs();
    return 1.0 / 60;
  }
  bool FrameDone(lw::Engine&) override {
    window_.Present();
    glFinish();
    if (first_) {
      PhaseMark("first frame");
      return false;
    }
    if (++frames_ == warmup_) getrusage(RUSAGE_SELF, &cpuStart_);
    if (frames_ > warmup_) {
      rusage now{};
      getrusage(RUSAGE_SELF, &now);
      cpuMs = (CpuMs(now) - CpuMs(cpuStart_)) / static_cast<double>(frames_ - warmup_);
      ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
              .count());
      mainMs.push_back(ThreadCpuMs() - mainStart_);
    }
    return true;
  }

  // The last frame of the ride, saved while its scene is still there.
  bool Finish(lw::Engine&, std::string&) override {
    if (!shot.empty()) renderer_.SaveScreenshot(shot);
    return true;
  }

  std::vector<double> ms;
  std::vector<double> mainMs;  // CPU time of this thread (game, GL calls, vertex work)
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
  rusage cpuStart_{};
  double mainStart_ = 0;
  lw::Window& window_;
  lw::GlRenderer& renderer_;
  int warmup_;
  bool first_;
  int frames_ = 0;
  std::chrono::steady_clock::time_point start_;
};

lw::app::RunOptions RideOptions(bool vr, double seconds, const std::string& dataDir) {
  lw::app::RunOptions options;
  options.scene = "Level1";
  options.seconds = seconds;
  options.autopilot = true;
  options.vr = vr;
  options.seed = 1;
  options.dataDir = dataDir;
  return options;
}

Figures RideLevel(lw::Window& window, lw::GlRenderer& renderer, bool vr, const std::string& dir,
                  const std::string& shot) {
  constexpr int kRideWarmup = 120;  // up to speed, traffic spawning
  // The rain comes on every second run start of a process: a short run first, so the
  // measured ride is a rainy one, as Level1's look means it.
  {
    RideFrontend warm(window, renderer, 0, false);
    lw::app::RunOptions options = RideOptions(vr, 0.1, dir + "/warm");
    options.frontend = &warm;
    lw::app::RunHeadless(options);
  }
  RideFrontend frontend(window, renderer, kRideWarmup, false);
  frontend.shot = shot;
  lw::app::RunOptions options =
      RideOptions(vr, (kRideWarmup + kFrames) / 60.0, dir + (vr ? "/vr" : "/mono"));
  options.frontend = &frontend;
  const lw::app::RunResult result = lw::app::RunHeadless(options);
  if (result.exitCode != 0 || frontend.ms.empty()) {
    std::printf("ride %s failed: %s\n", vr ? "vr" : "mono", result.error.c_str());
    return {-1, -1};
  }
  std::printf(
      "ride %s: %d meshes, %d triangles, %d particles, %d effect passes a frame; %.1f ms of CPU a "
      "frame (all threads), the main thread's p50 %.2f ms\n",
      vr ? "vr" : "mono", renderer.stats().meshes, renderer.stats().triangles,
      renderer.stats().particles, renderer.stats().effectPasses, frontend.cpuMs,
      Percentile(frontend.mainMs, 0.5));
  return {Percentile(frontend.ms, 0.5), Percentile(frontend.ms, 0.99)};
}

// The child of the ride's first-frame time: the program's path to a Level1 frame (the
// desktop start's own stage: window, renderer, art and ride sounds).
int FirstRideFrameChild(const char* dataDir) {
  PhaseMark("main");
  lw::Log::SetConsoleLevel(lw::LogLevel::Warning);
  lw::app::DesktopStage stage(lw::WindowOptions{}, "Level1");
  if (!stage.ok()) return 1;
  PhaseMark("window, art, renderer");
  RideFrontend frontend(stage.window(), stage.renderer(), 0, true);
  lw::app::RunOptions options = RideOptions(false, 1, dataDir);
  options.frontend = &frontend;
  lw::app::RunHeadless(options);
  std::printf("%lld\n", MonotonicNs());
  return 0;
}

// The child: as the game starts, up to its first frame on the screen; prints the time.
int FirstFrameChild() {
  lw::Log::SetConsoleLevel(lw::LogLevel::Warning);
  auto mark = PhaseMark;
  mark("main");
  lw::app::DesktopStage stage(lw::WindowOptions{}, "Showcase");
  if (!stage.ok()) return 1;
  mark("window, art, renderer");
  lw::GlRenderer& renderer = stage.renderer();
  lw::Renderer::Install(&renderer);
  lw::ScriptedInput input;
  lw::Engine engine;
  engine.AddSystem(&stage.window());
  engine.AddSystem(&input);
  engine.AddSystem(&renderer);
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

double FirstFrameMs(const char* self, const char* mode = "--first-frame-child",
                    const char* arg2 = nullptr) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::string arg = mode;
  std::string second = arg2 ? arg2 : "";
  char* argv[] = {const_cast<char*>(self), arg.data(), arg2 ? second.data() : nullptr, nullptr};
  const long long start = MonotonicNs();
  setenv("BENCH_SPAWN_NS", std::to_string(start).c_str(), 1);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    return -1;
  }
  std::string out;
  char buffer[64];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
    out.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || out.empty()) return -1;
  return static_cast<double>(std::stoll(out) - start) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  lw::VirtualDisplay display;
  if (argc > 1 && std::strcmp(argv[1], "--first-frame-child") == 0) return FirstFrameChild();
  if (argc > 2 && std::strcmp(argv[1], "--first-ride-frame-child") == 0) {
    return FirstRideFrameChild(argv[2]);
  }
  std::string shots;
  int location = 1;
  std::string only;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--only") == 0) only = argv[i + 1];
    if (std::strcmp(argv[i], "--shots") == 0) shots = argv[i + 1];
    if (std::strcmp(argv[i], "--quality") == 0)
      lw::QualitySettings::SetQualityLevel(std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--location") == 0) location = std::atoi(argv[i + 1]);
  }
  if (!shots.empty()) std::filesystem::create_directories(shots);
  if (!display.available()) {
    std::printf("no display: %s\n", display.why().c_str());
    std::printf("{\"bench\":\"render\",\"skipped\":\"no display\"}\n");
    return 0;
  }

  auto part = [&](const char* name) { return only.empty() || only == name; };
  const double firstFrame = part("start") ? FirstFrameMs(argv[0]) : -1;
  char dir[] = "/tmp/leanway-bench-render-XXXXXX";
  if (!mkdtemp(dir)) return 1;
  setenv("ALSOFT_DRIVERS", "null", 0);
  const double firstRideFrame = part("start") ? FirstFrameMs(argv[0], "--first-ride-frame-child",
                                                             (std::string(dir) + "/first").c_str())
                                              : -1;

  lw::Log::SetConsoleLevel(lw::LogLevel::Warning);
  lw::WindowOptions wo;
  lw::Window window(wo);
  if (!window.ok()) {
    std::printf("no window: %s\n", window.error().c_str());
    std::printf("{\"bench\":\"render\",\"skipped\":\"no window\"}\n");
    return 0;
  }
  art::RegisterArt();
  lw::GlRenderer renderer;
  lw::Renderer::Install(&renderer);
  lw::Time::SetVSyncCount(0);  // measure the work, not the display
  std::printf("%s, %dx%d, quality %s\n", renderer.Describe().c_str(), window.width(),
              window.height(),
              lw::QualitySettings::Name(lw::QualitySettings::GetQualityLevel()).c_str());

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
  const Figures rm = part("ride") ? RideLevel(window, renderer, false, dir,
                                              shots.empty() ? "" : shots + "/ride.png")
                                  : none;
  const Figures rv = part("ride") ? RideLevel(window, renderer, true, dir,
                                              shots.empty() ? "" : shots + "/ride_vr.png")
                                  : none;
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

  std::printf("mono: p50 %.2f ms (%.0f%% of the 60 fps budget), p99 %.2f ms (%.0f%%)\n", m.p50,
              100 * m.p50 / kBudgetMs, m.p99, 100 * m.p99 / kBudgetMs);
  std::printf("vr:   p50 %.2f ms (%.0f%%), p99 %.2f ms (%.0f%%)\n", v.p50, 100 * v.p50 / kBudgetMs,
              v.p99, 100 * v.p99 / kBudgetMs);
  std::printf("process start to first frame: %.1f ms\n", firstFrame);
  std::printf("Level1 ride, whole frame, mono: p50 %.2f ms (%.0f%%), p99 %.2f ms (%.0f%%)\n",
              rm.p50, 100 * rm.p50 / kBudgetMs, rm.p99, 100 * rm.p99 / kBudgetMs);
  std::printf("Level1 ride, whole frame, vr:   p50 %.2f ms (%.0f%%), p99 %.2f ms (%.0f%%)\n",
              rv.p50, 100 * rv.p50 / kBudgetMs, rv.p99, 100 * rv.p99 / kBudgetMs);
  std::printf("process start to the first Level1 frame: %.1f ms\n", firstRideFrame);
  std::printf(
      "{\"bench\":\"render\",\"mono_p50_ms\":%.3f,\"mono_p99_ms\":%.3f,\"vr_p50_ms\":%.3f,"
      "\"vr_p99_ms\":%.3f,\"first_frame_ms\":%.1f,\"showcase_mono_p50_ms\":%.3f,"
      "\"showcase_mono_p99_ms\":%.3f,\"showcase_vr_p50_ms\":%.3f,\"showcase_vr_p99_ms\":%.3f,"
      "\"showcase_first_frame_ms\":%.1f}\n",
      rm.p50, rm.p99, rv.p50, rv.p99, firstRideFrame, m.p50, m.p99, v.p50, v.p99, firstFrame);
  return 0;
}
