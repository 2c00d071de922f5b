// InitializeOnlineServices: the start in "production" and its log lines.
#include "rewards/initialize_online_services.h"

#include <exception>
#include <string>

#include "platform/core/log.h"
#include "platform/services/online_services.h"

void InitializeOnlineServices::Awake() {
  // A std::exception thrown by the call itself becomes a warning and does not leave Awake. The
  // success line waits for the callback, not for the call to return.
  try {
    lw::OnlineServices::InitializeAsync(k_Environment, [] {
      lw::Log::Info("Online services started in the environment production");
    });
  } catch (const std::exception& e) {
    lw::Log::Warning(std::string("Online services failed to start: ") + e.what() + ".");
  }
}
