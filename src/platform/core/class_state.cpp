/*
 * Gathers the entries of every ClassState into one process-wide list, which the static functions
 * walk. The objects themselves hold nothing, so destroying one removes no entry.
 */
#include "platform/core/class_state.h"

namespace lw {
namespace {

// Made on first use: registrations run during static initialisation, in any order.
std::vector<ClassStateEntry>& Registry() {
  static std::vector<ClassStateEntry> all;
  return all;
}

}  // namespace

ClassState::ClassState(std::initializer_list<ClassStateEntry> entries) {
  for (const ClassStateEntry& e : entries) Registry().push_back(e);
}

ClassState::ClassState(std::vector<ClassStateEntry> entries) {
  for (ClassStateEntry& e : entries) Registry().push_back(std::move(e));
}

void ClassState::ResetAll() {
  // A reset must not construct a ClassState: growing the vector here would invalidate the loop's
  // iterators.
  for (const ClassStateEntry& e : Registry()) e.reset();
}

const std::vector<ClassStateEntry>& ClassState::entries() { return Registry(); }

std::vector<std::string> ClassState::changed() {
  std::vector<std::string> out;
  for (const ClassStateEntry& e : Registry()) {
    if (!e.atStart()) out.push_back(e.name);
  }
  return out;
}

}  // namespace lw
