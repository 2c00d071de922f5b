// The local online services: a start that completes at the next frame, or throws.
#include "platform/services/online_services.h"

#include <stdexcept>

#include "platform/core/class_state.h"
#include "platform/core/dispatcher.h"
#include "platform/services/config.h"

namespace lw {
namespace {

// Records whether the online services have started and under which environment name.
// InitializeAsync throws for a configured error or an empty name before changing anything;
// otherwise it posts a task that fills both fields. Until that task runs, the accessors keep their
// earlier values.
struct OnlineState {
  bool initialized = false;
  std::string environment;
};

OnlineState& S() {
  static OnlineState s;
  return s;
}

const ClassState kOnlineState{ClassSingleton(
    "OnlineServices", [] { OnlineServices::Reset(); },
    [] { return !S().initialized && S().environment.empty(); }, [] { S().initialized = true; })};

}  // namespace

void OnlineServices::InitializeAsync(const std::string& environment, std::function<void()> done) {
  const std::string& error = ServiceConfig::services().onlineServicesError;
  if (!error.empty()) throw std::runtime_error(error);
  if (environment.empty()) throw std::invalid_argument("the environment name is empty");
  // The name is copied because the caller's string may be gone by then. Both fields are set before
  // `done`, so it can already read them.
  MainThread::Post([environment, done = std::move(done)] {
    S().initialized = true;
    S().environment = environment;
    if (done) done();
  });
}

bool OnlineServices::initialized() { return S().initialized; }
std::string OnlineServices::environment() { return S().environment; }
void OnlineServices::Reset() { S() = OnlineState{}; }

}  // namespace lw
