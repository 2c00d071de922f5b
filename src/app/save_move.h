// A save left in an older desktop place, moved into the data folder in use at start-up.
// The saved state is copied value by value, read back and compared before it counts as
// moved; the old folder is never changed, so nothing is lost whatever happens on the way.
// Depends on platform/store (SQLite medium), platform/services/analytics.h, core/log.h.
#pragma once

#include <filesystem>
#include <functional>
#include <vector>

namespace lw::app {

// When `dataDir` holds no save and one of `olderPlaces` (other than `dataDir`) does, copies
// that save (and its analytics events) into `dataDir` and returns `dataDir`. When the save
// cannot be read, copied or read back the same, nothing is left in `dataDir` and the old
// folder is returned, to be played in as it is, with a log line. Otherwise returns
// `dataDir`. `beforeCheck` (tests) runs on the copy before it is read back.
std::filesystem::path MoveOlderSave(
    const std::filesystem::path& dataDir, const std::vector<std::filesystem::path>& olderPlaces,
    const std::function<void(const std::filesystem::path& copy)>& beforeCheck = {});

}  // namespace lw::app
