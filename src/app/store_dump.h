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
  std::string notes;      // for stderr: no saved state, or why it could not be read
};

// Reads the store file in the data folder (`dataDir`, else as DataDir::Find finds it)
// and changes nothing: no folder is made, a missing file dumps as {}, and a file that is
// not a readable store is left as it is (exit code 1, the note says why).
DumpResult DumpStore(const std::string& dataDir);

}  // namespace lw::app
