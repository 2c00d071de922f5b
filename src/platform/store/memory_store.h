// An in-memory store medium: for tests, for the headless runner and as the fallback
// when no file can be used. Can be told to fail its commits, to exercise the store's
// retry path. Depends on store.h.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/store/store.h"

namespace lw {

class MemoryStore : public StoreBackend {
 public:
  MemoryStore() = default;
  explicit MemoryStore(std::map<std::string, StoreValue> initial) : data_(std::move(initial)) {}

  bool Load(std::map<std::string, StoreValue>& out) override;
  bool Commit(const std::vector<StoreChange>& changes) override;
  std::string Describe() const override { return "memory"; }
  std::string lastError() const override;
  bool CanWrite() const override { return !failCommits_; }

  // While set, every commit fails and writes nothing (a full or read-only disk).
  void SetFailCommits(bool fail) { failCommits_ = fail; }

  int commitCount() const { return commits_; }  // successful commits
  int failedCommitCount() const { return failedCommits_; }
  const std::map<std::string, StoreValue>& data() const { return data_; }  // what is "on disk"

 private:
  std::map<std::string, StoreValue> data_;
  bool failCommits_ = false;
  int commits_ = 0;
  int failedCommits_ = 0;
};

}  // namespace lw
