// `--dump-store`: a player's saved state, readable. Every stored key with its kind and
// value as one JSON object, {"TotalCurrency": {"kind": "int", "value": 250}, ...}.
// Depends on platform/store and nlohmann_json.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace lw::app {

struct DumpResult {
  int exitCode = 0;       // 0, or 1 when the store could not be read at all
  nlohmann::json values;  // the object above (empty when it could not be read)
  std::string notes;      // for stderr: a file moved aside, or why nothing could be read
};

// Reads the store file in the data folder (`dataDir`, else as DataDir::Resolve finds it).
// A file that was not a readable store is moved aside by the store itself; the note says
// where it went, and the (fresh, empty) store is dumped.
DumpResult DumpStore(const std::string& dataDir);

}  // namespace lw::app
