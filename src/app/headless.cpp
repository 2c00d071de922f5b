// One headless run, from set-up to summary.
#include "app/headless.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/ride_report.h"
#include "app/runtime.h"
#include "app/save_move.h"
#include "app/script.h"
#include "framework/pref_keys.h"
#include "menus/first_run.h"
#include "menus/settings_menu.h"
#include "platform/core/data_dir.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/scripted_input.h"
#include "platform/render/quality.h"
#include "platform/services/analytics.h"
#include "platform/services/os.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store.h"
#include "rewards/ad_manager.h"
#include "rewards/reward_panels.h"
#include "scenes/build_order.h"

namespace lw::app {
namespace {

constexpr double kFrameTime = 1.0 / kScriptFrameRate;
constexpr double kMaxSeconds = 1e9;

RunResult Refuse(std::string why) { return RunResult{kExitUsage, nullptr, std::move(why)}; }

// Scripts are a few lines; anything larger is not one.
constexpr std::size_t kMaxScriptBytes = 1024 * 1024;

// Reads a script file: a regular file of at most kMaxScriptBytes. Opened without waiting,
// so a pipe with no writer is refused instead of hanging the run; false with why.
bool ReadScript(const std::string& path, std::string& text, std::string& why) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = "cannot read the script " + path + " (" + std::strerror(errno) + ")";
    return false;
  }
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0;
  if (ok && !S_ISREG(info.st_mode)) {
    why = "the script " + path + " is not a regular file";
    ok = false;
  } else if (ok && static_cast<std::uintmax_t>(info.st_size) > kMaxScriptBytes) {
    why = "the script " + path + " is larger than 1 MB";
    ok = false;
  }
  text.clear();
  char buf[65536];
  while (ok) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = "cannot read the script " + path + " (" + std::strerror(errno) + ")";
      ok = false;
    } else if (n == 0) {
      break;
    } else {
      text.append(buf, static_cast<std::size_t>(n));
      // The file may have grown since it was measured.
      if (text.size() > kMaxScriptBytes) {
        why = "the script " + path + " is larger than 1 MB";
        ok = false;
      }
    }
  }
  ::close(fd);
  return ok;
}

// Counts the errors logged while it lives.
class ErrorCounter {
 public:
  ErrorCounter() {
    id_ = Log::AddSink(
        [this](LogLevel level, std::string_view) { count_ += level == LogLevel::Error; });
  }
  ~ErrorCounter() { Log::RemoveSink(id_); }
  int count() const { return count_; }

 private:
  int id_ = 0;
  int count_ = 0;
};

// The per-run files in the data folder, closed again at the end of the run.
class RunFiles {
 public:
  explicit RunFiles(const std::filesystem::path& dir) {
    const std::filesystem::path log = dir / kLogFileName;
    if (!Log::OpenFile(log.string())) Log::Warning("log: cannot write " + log.string());
    Analytics::OpenFile(dir / kAnalyticsFileName);
  }
  ~RunFiles() {
    Analytics::CloseFile();
    Log::OpenFile("");
  }
};

// A ride started directly (no menu before it) on a fresh data folder gets what a first
// start of the menu would have written, so steering and throttle have their settings;
// it rides on the phone screen unless VR was asked for.
void StartRideDefaults(const std::string& scene, bool vr) {
  if (scene.rfind("Level", 0) != 0 || PlayerPrefs::HasKey(PrefKeys::FirstTime)) return;
  WriteFirstRunDefaults();
  if (!vr) PlayerPrefs::SetInt(PrefKeys::VrMode, 0);
  Log::Info("first start straight into a ride: wrote the first-run settings");
}

// The Splash starts the program's services (the ad service and its helpers); a run that
// starts past it, in the menu or straight in a ride, starts them the same way, or revive
// and double-coin videos would never play there.
void StartServicesPastTheSplash(Engine& engine, const std::string& scene) {
  const bool pastTheSplash = scene == "Start" || scene == "Menu" || scene.rfind("Level", 0) == 0;
  if (!pastTheSplash || engine.SceneIndex("Splash") < 0 || AdManager::_instance) return;
  rewards::BuildAdService();
}

// The quality level the settings menu saved takes effect at every start (the menu only
// applies a new choice); a stored level out of range is clamped with a warning.
void ApplySavedQuality() {
  if (!PlayerPrefs::HasKey(PrefKeys::Quality)) return;
  QualitySettings::SetQualityLevel(PlayerPrefs::GetInt(PrefKeys::Quality, 0));
}

}  // namespace

double RunFrontend::NextFrameTime() { return kFrameTime; }

std::string DumpSummary(const nlohmann::ordered_json& summary) {
  return summary.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

RunResult RunHeadless(const RunOptions& options) {
  std::vector<SceneDef> buildOrder = options.buildOrder.empty() ? BuildOrder() : options.buildOrder;
  if (buildOrder.empty()) return Refuse("there are no scenes to run");
  ParseContext parseContext;
  for (const SceneDef& def : buildOrder) parseContext.sceneNames.push_back(def.name);

  const std::string scene = options.scene.empty() ? buildOrder.front().name : options.scene;
  if (std::find(parseContext.sceneNames.begin(), parseContext.sceneNames.end(), scene) ==
      parseContext.sceneNames.end()) {
    std::string names;
    for (const std::string& n : parseContext.sceneNames) names += (names.empty() ? "" : ", ") + n;
    return Refuse("there is no scene named '" + scene + "' (scenes: " + names + ")");
  }
  if (!std::isfinite(options.seconds) || options.seconds < 0 || options.seconds > kMaxSeconds) {
    return Refuse("--seconds must be a number from 0 to 1e9");
  }

  // The whole script is checked before anything runs.
  Script script;
  script.name = options.scriptPath.empty() ? "script" : options.scriptPath;
  std::string source;
  if (options.scriptText) {
    source = *options.scriptText;
  } else if (std::string why;
             !options.scriptPath.empty() && !ReadScript(options.scriptPath, source, why)) {
    return Refuse(why);
  }
  ScriptError scriptError;
  if (!ParseScript(source, DefaultCommands(), parseContext, script, scriptError)) {
    return Refuse(scriptError.Describe(script.name));
  }

  // A folder asked for is the run's or nothing: falling back would touch a player's data.
  if (std::optional<std::filesystem::path> asked = DataDir::Asked(options.dataDir)) {
    std::string why;
    if (!DataDir::Usable(*asked, why)) {
      return Refuse("the data folder '" + asked->string() + "' cannot be used: " + why);
    }
  }

  ErrorCounter errors;
  std::filesystem::path dataDir = DataDir::Resolve(options.dataDir);
  // A player's own folder takes over a save left in an older place (never an asked one).
  if (!DataDir::Asked(options.dataDir)) dataDir = MoveOlderSave(dataDir, DataDir::olderPlaces());
  DataDir::Set(dataDir);
  RunFiles files(dataDir);
  std::ostringstream length;
  length << options.seconds;
  Log::Info(std::string(options.frontend ? "windowed" : "headless") + " run of " + scene + " for " +
            length.str() + " s, seed " + std::to_string(options.seed) + ", data in " +
            dataDir.string());

  RunFrontend headless;
  RunFrontend& frontend = options.frontend ? *options.frontend : headless;
  RideReport ride;
  RuntimeDef def;
  def.buildOrder = std::move(buildOrder);
  def.seed = options.seed;
  def.autopilot = options.autopilot;
  def.headlessAudio = !options.frontend;
  def.frontend = options.frontend;
  def.storeMedium = [&] {
    std::unique_ptr<StoreBackend> medium = std::make_unique<SqliteStore>(dataDir / kStoreFileName);
    if (options.wrapStore) medium = options.wrapStore(std::move(medium));
    return medium;
  };
  def.product = options.product;
  def.beforePhysics = options.beforePhysics;
  def.afterPhysics = options.afterPhysics;
  def.beforeStore = {&ride};
  Runtime runtime(std::move(def));
  Store* store = &runtime.store();
  store->CommitInBackground();  // no frame waits on the disk
  ScriptedInput& input = runtime.input();
  Engine* engine = &runtime.engine();
  const bool vrHadValue = store->HasKey(PrefKeys::VrMode);
  const std::int32_t vrBefore = store->GetInt(PrefKeys::VrMode);
  if (options.vr) store->SetInt(PrefKeys::VrMode, 1);
  StartRideDefaults(scene, options.vr);
  ApplySavedQuality();
  ApplySafeAreaMargin();  // the margin the player keeps clear of a display cutout
  if (options.atStart) options.atStart(*engine);
  engine->LoadSceneImmediate(scene);
  StartServicesPastTheSplash(*engine, scene);

  const auto totalFrames =
      static_cast<std::int64_t>(std::llround(options.seconds * kScriptFrameRate));
  ScriptRunner runner(std::move(script));
  ScriptContext context{*engine, input};
  std::int64_t frames = 0;
  double clock = 0;  // seconds of a real-clock run
  std::string failure;
  while (true) {
    const ScriptRunner::Status status = runner.Advance(context);
    if (status == ScriptRunner::Status::Quit) break;
    if (status == ScriptRunner::Status::Failed) {
      failure = runner.error();
      break;
    }
    if (frames >= totalFrames) break;
    const double step = frontend.NextFrameTime();
    engine->Frame(step);
    clock += step;
    ++frames;
    runner.FrameDone();
    if (options.afterFrame) options.afterFrame(*engine);
    if (!frontend.FrameDone(*engine) || engine->quitRequested()) break;
  }
  const double seconds =
      frontend.fixedClock() ? static_cast<double>(frames) / kScriptFrameRate : clock;
  if (failure.empty() && runner.unfinished()) failure = runner.EndedWhileWaiting(seconds);
  if (std::string why; failure.empty() && !frontend.Finish(*engine, why)) failure = why;
  if (options.atEnd) options.atEnd(*engine);

  nlohmann::ordered_json summary = nlohmann::ordered_json::object();
  summary["scene"] = engine->activeScene().name();
  summary["frames"] = frames;
  summary["seconds"] = seconds;
  summary["scenes"] = engine->sceneHistory();
  const nlohmann::ordered_json rideJson = ride.ToJson();
  // The scene leaves before the rest is read, so what its OnDestroy writes is counted.
  runtime.StopEngine();
  engine = nullptr;
  if (!store->Flush()) Log::Error("saved state: the last changes could not be written");
  summary["events"] = Analytics::recordedNames();
  summary["links"] = OS::openedLinks();  // what the run would have opened, in order
  nlohmann::ordered_json stored = nlohmann::ordered_json::object();
  for (const std::string& key : store->writtenKeys()) {
    auto it = store->entries().find(key);
    stored[key] = it == store->entries().end() ? nlohmann::ordered_json(nullptr)
                                               : nlohmann::ordered_json(it->second.ToJson());
  }
  summary["store"] = std::move(stored);
  if (!rideJson.is_null()) summary["ride"] = rideJson;
  if (options.vr) {
    // The forced VR mode was for this run only.
    if (vrHadValue) {
      store->SetInt(PrefKeys::VrMode, vrBefore);
    } else {
      store->DeleteKey(PrefKeys::VrMode);
    }
    if (!store->Flush()) Log::Error("saved state: VrMode could not be put back");
  }
  if (!failure.empty()) Log::Error(failure);
  summary["log_errors"] = errors.count();
  if (!failure.empty()) summary["error"] = failure;

  return RunResult{failure.empty() ? kExitOk : kExitRunFailed, std::move(summary), failure};
}

}  // namespace lw::app
