/*
 * Turns the player's saved state into one JSON object, loading every value through a read-only
 * store.
 */
#include "app/store_dump.h"

#include <map>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/data_dir.h"
#include "platform/store/sqlite_store.h"

namespace lw::app {

DumpResult DumpStore(const std::string& dataDir) {
  DumpResult result;
  result.values = nlohmann::json::object();
  // Reading only: no folder is made, no file created or moved aside.
  const std::filesystem::path file = DataDir::Find(dataDir) / kStoreFileName;
  std::error_code ec;
  // Having no save is not a failure: the exit code stays 0 and the values stay an empty object.
  if (!std::filesystem::exists(file, ec)) {
    result.notes = "saved state: there is none in " + file.parent_path().string() + "\n";
    return result;
  }
  SqliteStore store(file, SqliteStore::ReadOnly{});
  std::map<std::string, StoreValue> values;
  // Returns before any entry is added, so a store that fails to load never gives a partial dump.
  if (!store.Load(values)) {
    result.exitCode = 1;
    result.notes = "saved state: cannot read " + store.Describe() + ": " + store.lastError() + "\n";
    return result;
  }
  // The map goes through the keys in sorted order.
  for (const auto& [key, value] : values) {
    result.values[key] = {{"kind", KindName(value.kind)}, {"value", value.ToJson()}};
  }
  return result;
}

}  // namespace lw::app
