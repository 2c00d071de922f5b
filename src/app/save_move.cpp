// Moving a save from an older place: copy, read back, compare, then put in place.
#include "app/save_move.h"

#include <map>
#include <string>
#include <system_error>

#include "platform/core/log.h"
#include "platform/services/analytics.h"
#include "platform/store/sqlite_store.h"

namespace lw::app {
namespace {

namespace fs = std::filesystem;

// Uses += and not /, so the suffix joins the file name itself: "a.db" and "-wal" give "a.db-wal",
// not a child of a folder "a.db".
fs::path WithSuffix(const fs::path& path, const char* suffix) {
  fs::path out = path;
  out += suffix;
  return out;
}

// SQLite can keep these side files next to a database, and one left behind could be read as part
// of a new database of the same name. The empty suffix stands for the file itself; errors are
// ignored.
void RemoveWithCompanions(const fs::path& file) {
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"})
    fs::remove(WithSuffix(file, suffix), ec);
}

// Asks the file system first, so two spellings or a link to one folder count as the same. That can
// fail, for instance when the folders do not exist, and then the normalized paths are compared as
// text.
bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  const bool same = fs::equivalent(a, b, ec);
  return ec ? a.lexically_normal() == b.lexically_normal() : same;
}

bool HasSave(const fs::path& dir) {
  std::error_code ec;
  return fs::exists(dir / kStoreFileName, ec);
}

// The events are a record, not the save: a failure here costs a log line only.
void CopyEvents(const fs::path& from, const fs::path& to) {
  const fs::path source = from / kAnalyticsFileName;
  const fs::path target = to / kAnalyticsFileName;
  std::error_code ec;
  // Events already in the target folder win and are not overwritten.
  if (!fs::exists(source, ec) || fs::exists(target, ec)) return;
  if (!fs::copy_file(source, target, ec) ||
      fs::file_size(source, ec) != fs::file_size(target, ec)) {
    Log::Warning("data folder: could not copy " + source.string() + " to " + target.string());
    fs::remove(target, ec);
  }
}

}  // namespace

fs::path MoveOlderSave(const fs::path& dataDir, const std::vector<fs::path>& olderPlaces,
                       const std::function<void(const fs::path&)>& beforeCheck) {
  if (HasSave(dataDir)) return dataDir;
  const fs::path* older = nullptr;
  // The order of the list is the order of preference: the first place with a save is taken and
  // later ones are not looked at.
  for (const fs::path& place : olderPlaces) {
    if (!SameFolder(place, dataDir) && HasSave(place)) {
      older = &place;
      break;
    }
  }
  if (!older) return dataDir;
  const fs::path source = *older / kStoreFileName;
  // The failure returns below go through here, so each one logs its reason and hands back the old
  // folder to play in.
  auto keepOld = [&](const std::string& why) {
    Log::Warning("data folder: the save in " + older->string() + " could not be moved to " +
                 dataDir.string() + " (" + why + "); playing in " + older->string() + " as it is");
    return *older;
  };

  std::map<std::string, StoreValue> values;
  {
    SqliteStore reader(source, SqliteStore::ReadOnly{});
    if (!reader.Load(values)) return keepOld("it cannot be read: " + reader.lastError());
  }
  // Written under another name and renamed once it reads back the same: a start cut short
  // here leaves no half save behind, only a stray copy that the next start replaces.
  const fs::path copy = dataDir / (std::string(kStoreFileName) + ".moving");
  // A stray copy may hold keys that the save no longer has, and these would make the comparison
  // below fail.
  RemoveWithCompanions(copy);
  std::vector<StoreChange> changes;
  for (const auto& [key, value] : values) changes.push_back(StoreChange::Set(key, value));
  {
    // The block ends the writer's life before the copy is opened again, so the check reads what
    // reached the file.
    SqliteStore writer(copy);
    if (!writer.Commit(changes)) {
      const std::string why = writer.lastError();
      RemoveWithCompanions(copy);
      return keepOld("the copy could not be written: " + why);
    }
  }
  if (beforeCheck) beforeCheck(copy);
  std::map<std::string, StoreValue> back;
  {
    SqliteStore check(copy, SqliteStore::ReadOnly{});
    // Whole maps are compared, so a missing key, an extra key and a changed value each reject the
    // copy.
    if (!check.Load(back) || back != values) {
      RemoveWithCompanions(copy);
      return keepOld("the copy did not read back the same");
    }
  }
  std::error_code ec;
  // Until this rename HasSave(dataDir) stays false, so a start that stopped earlier tries the move
  // again. Both names are in one folder, which keeps it a plain rename.
  fs::rename(copy, dataDir / kStoreFileName, ec);
  if (ec) {
    RemoveWithCompanions(copy);
    return keepOld("the copy could not be put in place: " + ec.message());
  }
  // Comes after the rename, so trouble with the events cannot undo a save that is already in
  // place.
  CopyEvents(*older, dataDir);
  Log::Info("data folder: moved the save (" + std::to_string(values.size()) + " keys) from " +
            older->string() + " to " + dataDir.string() + "; the old folder is left as it was");
  return dataDir;
}

}  // namespace lw::app
