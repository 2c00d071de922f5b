/*
 * Drives a runtime in fixed steps for tests and provides guards that undo their effect when they
 * go out of scope: a log sink, a temporary folder and an environment variable. TestWorld keeps the
 * definition it was built from, so Restart can throw the runtime away and build an equal one.
 * Stepping goes through Engine::Frame with a constant frame time, so wall-clock speed never
 * enters.
 */
#include "testkit/test_world.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "platform/core/random.h"
#include "platform/input/input.h"

namespace {

// Keeps the software GL driver mapped until the process ends, so the leak checker can
// name its module and tests/lsan.supp can match the driver's own one-off allocations.
struct KeepGlDriver {
  KeepGlDriver() {
    for (const char* lib : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                            "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"}) {
      // The result is ignored on purpose of the loop: where a driver is absent, dlopen returns
      // null and the next path is tried.
      dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    }
  }
} keepGlDriver;

}  // namespace

namespace lw::testkit {

namespace fs = std::filesystem;

LogCapture::LogCapture() {
  // The sink holds this object's address, which is why the destructor must remove it and copying
  // is deleted.
  id_ = Log::AddSink([this](LogLevel level, std::string_view line) {
    lines_.emplace_back(level, std::string(line));
  });
}

LogCapture::~LogCapture() { Log::RemoveSink(id_); }

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const auto& [l, text] : lines_) n += l == level;
  return n;
}

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
  for (const auto& [l, line] : lines_) {
    // Relies on LogLevel values growing with severity, whereas Count matches one level exactly.
    if (l >= level && line.find(text) != std::string::npos) return true;
  }
  return false;
}

TempFolder::TempFolder() {
  std::string pattern = (fs::path(testing::TempDir()) / "leanway-test-XXXXXX").string();
  // mkdtemp fills in the X characters in place and returns null on failure; path_ then stays empty
  // and the destructor removes nothing.
  if (char* made = mkdtemp(pattern.data())) path_ = made;
  EXPECT_FALSE(path_.empty()) << "could not make a temporary folder";
}

TempFolder::~TempFolder() {
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
  // Copied before the change, since setenv may invalidate the pointer getenv returned.
  if (const char* old = std::getenv(name_.c_str())) old_ = old;
  if (value) {
    setenv(name_.c_str(), value->c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

ScopedEnv::~ScopedEnv() {
  if (old_) {
    setenv(name_.c_str(), old_->c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

TestWorld::TestWorld(std::vector<SceneDef> buildOrder, std::uint64_t seed)
    : TestWorld(Def(std::move(buildOrder), seed)) {}

TestWorld::TestWorld(app::RuntimeDef def) : def_(std::move(def)) { Start(); }

// The engine goes first (so OnDestroy still sees store and input), then input and store.
TestWorld::~TestWorld() { runtime_.reset(); }

app::RuntimeDef TestWorld::Def(std::vector<SceneDef> buildOrder, std::uint64_t seed) {
  app::RuntimeDef def;
  def.buildOrder = std::move(buildOrder);
  def.seed = seed;
  def.physics = false;
  def.ui = false;
  def.audio = false;
  def.nullRenderer = false;
  return def;
}

void TestWorld::Start() {
  runtime_ = std::make_unique<app::Runtime>(def_);
  // Recorded before a test can add systems, so Restart can tell the two kinds apart.
  own_ = runtime_->engine().systems();
}

void TestWorld::Restart() {
  // Gathered while the old engine still exists. The added systems are used again after the reset,
  // so they must outlive the old runtime.
  std::vector<EngineSystem*> added;
  for (EngineSystem* s : engine().systems()) {
    if (std::find(own_.begin(), own_.end(), s) == own_.end()) added.push_back(s);
  }
  runtime_.reset();
  Start();
  for (EngineSystem* s : added) engine().AddSystem(s);
}

bool TestWorld::Load(const std::string& scene) { return engine().LoadSceneImmediate(scene); }

void TestWorld::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine().Frame(kFrameTime);
}

void TestWorld::StepSeconds(double seconds) {
  // Rounds to the nearest frame: 0.5 s is 30 frames, 0.01 s is 1 and 0.008 s is none.
  Step(static_cast<int>(std::lround(seconds / kFrameTime)));
}

bool TestWorld::StepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Step();
  }
  // Checks once more so that a condition met by the last frame still counts.
  return done();
}

}  // namespace lw::testkit
