#include "testkit/test_world.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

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
      dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    }
  }
} keepGlDriver;

}  // namespace

namespace lw::testkit {

namespace fs = std::filesystem;

LogCapture::LogCapture() {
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
    if (l >= level && line.find(text) != std::string::npos) return true;
  }
  return false;
}

TempFolder::TempFolder() {
  std::string pattern = (fs::path(testing::TempDir()) / "leanway-test-XXXXXX").string();
  if (char* made = mkdtemp(pattern.data())) path_ = made;
  EXPECT_FALSE(path_.empty()) << "could not make a temporary folder";
}

TempFolder::~TempFolder() {
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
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
    : buildOrder_(std::move(buildOrder)), seed_(seed) {
  Start();
}

TestWorld::~TestWorld() { Stop(); }

void TestWorld::Restart() {
  // The systems a test added come along, in their places around the world's own.
  const std::vector<EngineSystem*> before = engine_->systems();
  const EngineSystem* oldInput = input_.get();
  const EngineSystem* oldStore = store_.get();
  Stop();
  Start();
  engine_->RemoveSystem(input_.get());
  engine_->RemoveSystem(store_.get());
  for (EngineSystem* s : before) {
    engine_->AddSystem(s == oldInput ? input_.get() : s == oldStore ? store_.get() : s);
  }
}

void TestWorld::Start() {
  auto medium = std::make_unique<MemoryStore>();
  medium_ = medium.get();
  store_ = std::make_unique<Store>(std::move(medium));
  input_ = std::make_unique<ScriptedInput>();
  engine_ = std::make_unique<Engine>();
  engine_->SetBuildOrder(buildOrder_);
  engine_->AddSystem(input_.get());
  engine_->AddSystem(store_.get());
  PlayerPrefs::Install(store_.get());
  Input::Install(input_.get());
  Random::InitState(seed_);
}

void TestWorld::Stop() {
  engine_.reset();
  input_.reset();  // uninstalls itself
  store_.reset();  // commits what is queued and uninstalls itself
}

bool TestWorld::Load(const std::string& scene) { return engine_->LoadSceneImmediate(scene); }

void TestWorld::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine_->Frame(kFrameTime);
}

void TestWorld::StepSeconds(double seconds) {
  Step(static_cast<int>(std::lround(seconds / kFrameTime)));
}

bool TestWorld::StepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Step();
  }
  return done();
}

}  // namespace lw::testkit
