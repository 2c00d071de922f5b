/*
 * Builds the autopilot on the runtime's input; the caller owns it, autopilot_ merely points at it.
 */
#include "app/autopilot.h"
#include "app/runtime.h"

namespace lw::app {

std::unique_ptr<EngineSystem> Runtime::MakeAutopilot() {
  auto bot = std::make_unique<Autopilot>(*input_);
  autopilot_ = bot.get();
  return bot;
}

}  // namespace lw::app
