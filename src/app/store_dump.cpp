/*
 * Opens the store in the resolved data folder, loads its entries into a map sorted by key and
 * copies them into one JSON object.
 */
#include "app/store_dump.h"

#include <map>

#include "platform/core/data_dir.h"
#include "platform/store/sqlite_store.h"

namespace lw::app {

DumpResult DumpStore(const std::string& dataDir) {
  DumpResult result;
  // A default json value is null, so this makes an empty store dump as {}.
  result.values = nlohmann::json::object();
  const std::filesystem::path dir = DataDir::Resolve(dataDir);
  SqliteStore file(dir / kStoreFileName);
  if (!file.MovedAsidePath().empty()) {
    result.notes = "saved state: " + file.File().string() +
                   " was not a readable store; it was moved to " + file.MovedAsidePath().string() +
                   " and a fresh one was started\n";
  }
  std::map<std::string, StoreValue> values;
  if (!file.Load(values)) {
    result.exitCode = 1;
    // Appended, so a note about a moved file stays in front.
    result.notes += "saved state: cannot read " + file.Describe() + ": " + file.LastError() + "\n";
    return result;
  }
  for (const auto& [key, value] : values) {
    result.values[key] = {{"kind", KindName(value.kind)}, {"value", value.ToJson()}};
  }
  return result;
}

}  // namespace lw::app
