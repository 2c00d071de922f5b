// The in-memory medium: a map, changed all at once per commit.
#include "platform/store/memory_store.h"

namespace lw {

bool MemoryStore::Load(std::map<std::string, StoreValue>& out) {
  out = data_;
  return true;
}

bool MemoryStore::Commit(const std::vector<StoreChange>& changes) {
  if (failCommits_) {
    ++failedCommits_;
    return false;
  }
  for (const StoreChange& change : changes) ApplyChange(data_, change);
  ++commits_;
  return true;
}

std::string MemoryStore::lastError() const {
  return failCommits_ ? "commits are set to fail" : std::string();
}

}  // namespace lw
