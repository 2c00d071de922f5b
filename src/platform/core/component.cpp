// Component shortcuts to their object, and the table of which component classes are which.
#include "platform/core/component.h"

#include <atomic>
#include <vector>

#include "platform/core/game_object.h"

namespace lw {
namespace component_type {
namespace {

std::atomic<ComponentTypeId> nextId{1};

enum class Answer : std::uint8_t { kUnknown, kYes, kNo };

// Rows by concrete class, columns by the class asked for. Per thread, so no lock: a thread
// learns its own answers (every one is the same).
thread_local std::vector<std::vector<Answer>> answers;

}  // namespace

ComponentTypeId Next() { return nextId++; }

bool Is(ComponentTypeId concrete, ComponentTypeId wanted, bool (*probe)(const Component*),
        const Component* sample) {
  if (answers.size() <= concrete) answers.resize(concrete + 1);
  std::vector<Answer>& row = answers[concrete];
  if (row.size() <= wanted) row.resize(wanted + 1, Answer::kUnknown);
  Answer& a = row[wanted];
  if (a == Answer::kUnknown) a = probe(sample) ? Answer::kYes : Answer::kNo;
  return a == Answer::kYes;
}

}  // namespace component_type

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name; }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(std::string_view t) const { return gameObject_->tag == t; }

}  // namespace lw
