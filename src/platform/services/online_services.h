// The platform's online services, started once with an environment name. The local
// version starts at the next frame; it throws at once (std::runtime_error) when the product
// settings name a start error (services.onlineServicesError) or the environment is empty,
// so both outcomes can be produced. Depends on core/dispatcher.h and services/config.h.
#pragma once

#include <functional>
#include <string>

namespace lw {

class OnlineServices {
 public:
  // Starts asynchronously; `done` runs on the main thread when the start has finished.
  static void InitializeAsync(const std::string& environment, std::function<void()> done);
  static bool initialized();
  static std::string environment();
  static void Reset();  // tests
};

}  // namespace lw
