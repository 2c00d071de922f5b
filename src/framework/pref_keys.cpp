#include "framework/pref_keys.h"

#include "platform/core/log.h"

namespace PrefKeys {
namespace {

std::string Compose(const char* prefix, int index) {
  if (index < 0) {
    // A sign would make a key no reader ever asks for; keep the value on a real key.
    lw::Log::Error(std::string("saved-state key ") + prefix + " with negative index " +
                   std::to_string(index) + "; using 0");
    index = 0;
  }
  return prefix + std::to_string(index);
}

}  // namespace

std::string Car(int index) { return Compose("Car", index); }
std::string Location(int index) { return Compose("Location", index); }
std::string Level(int number) { return Compose("Level", number); }
std::string LevelVideo(int number) { return Compose("Level_", number); }

}  // namespace PrefKeys
