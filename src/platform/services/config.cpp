// The services' settings, and the readers of a settings file.
#include "platform/services/config.h"

#include <cmath>
#include <cstdlib>
#include <system_error>

#include "platform/core/assets.h"
#include "platform/core/class_state.h"
#include "platform/core/log.h"
#include "platform/services/os.h"

namespace lw {
namespace {

// The set flag tells whether Set has run since the last Reset, which is how the class state check
// recognises neutral values.
struct ConfigState {
  bool set = false;
  AppIdentity app;
  ServiceSettings services;
};

ConfigState& S() {
  static ConfigState s;
  return s;
}

// Each engine starts with the neutral values until the program hands its own in.
const ClassState kConfigState{ClassSingleton(
    "ServiceConfig", [] { ServiceConfig::Reset(); }, [] { return !S().set; },
    [] { S().set = true; })};

// Compares with the names ConsentStatusName gives, so the spelling lives in one place and case
// matters. A new status must be added to this list as well, or its name will be refused.
std::optional<ConsentStatus> ConsentFromName(const std::string& name) {
  for (ConsentStatus s : {ConsentStatus::Unknown, ConsentStatus::NotRequired,
                          ConsentStatus::Required, ConsentStatus::Obtained}) {
    if (name == ConsentStatusName(s)) return s;
  }
  return std::nullopt;
}

// Replaces the cards only when the whole list is usable. An empty list is refused like a wrong
// type, which keeps the default cards.
void ReadVideoCards(const nlohmann::json& services, std::vector<VideoCard>& out) {
  if (!services.contains("videoCards")) return;
  const auto& v = services.at("videoCards");
  if (!v.is_array() || v.empty()) {
    return settings::Bad("services.videoCards", "is not a list of cards");
  }
  // Collected apart, so an entry that is not an object leaves the caller's list untouched.
  std::vector<VideoCard> cards;
  for (const auto& e : v) {
    if (!e.is_object()) {
      return settings::Bad("services.videoCards", "holds something that is not an object");
    }
    VideoCard c;
    // Every earlier entry has been added, so the size is this entry's index: a wrong title in the
    // third card is reported as services.videoCards[2].title. Such a field keeps its default and
    // the card stays.
    const std::string path = "services.videoCards[" + std::to_string(cards.size()) + "].";
    settings::Read(e, "title", path, c.title);
    settings::Read(e, "caption", path, c.caption);
    settings::Read(e, "picture", path, c.picture);
    cards.push_back(std::move(c));
  }
  out = std::move(cards);
}

}  // namespace

const char* ConsentStatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown:
      return "unknown";
    case ConsentStatus::NotRequired:
      return "notRequired";
    case ConsentStatus::Required:
      return "required";
    case ConsentStatus::Obtained:
      return "obtained";
  }
  // Reached only for a value outside the enumeration; the switch has no default, so compilers can
  // warn about a status left out.
  return "unknown";
}

const AppIdentity& ServiceConfig::app() { return S().app; }

const ServiceSettings& ServiceConfig::services() { return S().services; }

// Keeps copies, so the caller's objects may go away afterwards, and passes the identity on to OS.
void ServiceConfig::Set(const AppIdentity& app, const ServiceSettings& services) {
  S().set = true;
  S().app = app;
  S().services = services;
  OS::SetIdentity(app.productName, app.identifier, app.version);
}

void ServiceConfig::Reset() { S() = ConfigState{}; }

namespace settings {

// Only logs. The default survives because the readers return before assigning, so out must hold it
// beforehand.
void Bad(const std::string& key, const std::string& why) {
  Log::Warning("settings: " + key + " " + why + "; keeping the default");
}

// A missing key is normal and stays silent; a wrong type is reported. The path is only a prefix
// for the message. The other overloads keep to the same rules.
void Read(const nlohmann::json& obj, const char* key, const std::string& path, std::string& out) {
  if (!obj.contains(key)) return;
  const auto& v = obj.at(key);
  if (!v.is_string()) return Bad(path + key, "is not a text");
  out = v.get<std::string>();
}

void Read(const nlohmann::json& obj, const char* key, const std::string& path, bool& out) {
  if (!obj.contains(key)) return;
  const auto& v = obj.at(key);
  if (!v.is_boolean()) return Bad(path + key, "is not true or false");
  out = v.get<bool>();
}

void Read(const nlohmann::json& obj, const char* key, const std::string& path, double& out,
          double lo, double hi) {
  if (!obj.contains(key)) return;
  const auto& v = obj.at(key);
  // Whole numbers are accepted too, so 1 is as good as 1.0.
  if (!v.is_number()) return Bad(path + key, "is not a number");
  const double d = v.get<double>();
  // NaN compares false with both bounds and would pass without the isfinite test. The bounds
  // themselves are allowed.
  if (!std::isfinite(d) || d < lo || d > hi) return Bad(path + key, "is out of range");
  out = d;
}

void Read(const nlohmann::json& obj, const char* key, const std::string& path, int& out, int lo,
          int hi) {
  if (!obj.contains(key)) return;
  const auto& v = obj.at(key);
  // Judged by how the number is written: 3 passes, 3.0 does not.
  if (!v.is_number_integer()) return Bad(path + key, "is not a whole number");
  // Read wider than int, so 5000000000 fails the range test instead of wrapping into a smaller
  // number that might pass.
  const auto i = v.get<long long>();
  if (i < lo || i > hi) return Bad(path + key, "is out of range");
  out = static_cast<int>(i);
}

void Read(const nlohmann::json& obj, const char* key, const std::string& path,
          std::vector<std::string>& out) {
  if (!obj.contains(key)) return;
  const auto& v = obj.at(key);
  if (!v.is_array()) return Bad(path + key, "is not a list");
  // One wrong entry rejects the whole list. An empty list is valid here and clears the default.
  std::vector<std::string> list;
  for (const auto& e : v) {
    if (!e.is_string()) return Bad(path + key, "holds something that is not a text");
    list.push_back(e.get<std::string>());
  }
  out = std::move(list);
}

// The result points into root, so it is good only while root lives unchanged. Null means either a
// missing section or one of the wrong type, and only the latter is logged.
const nlohmann::json* Section(const nlohmann::json& root, const char* key) {
  if (!root.contains(key)) return nullptr;
  const auto& v = root.at(key);
  if (!v.is_object()) {
    Bad(key, "is not an object");
    return nullptr;
  }
  return &v;
}

void ReadApp(const nlohmann::json& app, AppIdentity& out) {
  Read(app, "productName", "app.", out.productName);
  Read(app, "identifier", "app.", out.identifier);
  Read(app, "version", "app.", out.version);
}

// Each setting is read on its own, so one bad value does not stop the rest from being taken.
void ReadServices(const nlohmann::json& svc, ServiceSettings& v) {
  Read(svc, "startLatencySeconds", "services.", v.startLatencySeconds, 0, 60);
  Read(svc, "loadLatencySeconds", "services.", v.loadLatencySeconds, 0, 60);
  Read(svc, "fillRate", "services.", v.fillRate, 0, 1);
  Read(svc, "loadFails", "services.", v.loadFails);
  Read(svc, "breakSeconds", "services.", v.breakSeconds, 0.5, 60);
  // Starts as the present status's name: if the key is missing or not a text, the lookup below
  // gives the same status back and no second warning appears.
  std::string consent = ConsentStatusName(v.consentStatus);
  Read(svc, "consentStatus", "services.", consent);
  if (auto status = ConsentFromName(consent)) {
    v.consentStatus = *status;
  } else {
    Bad("services.consentStatus", "is not unknown, notRequired, required or obtained");
  }
  Read(svc, "consentUpdateFails", "services.", v.consentUpdateFails);
  Read(svc, "network", "services.", v.network);
  Read(svc, "installedApps", "services.", v.installedApps);
  Read(svc, "onlineServicesError", "services.", v.onlineServicesError);
  ReadVideoCards(svc, v.videoCards);
}

// Looks for a settings file, first where the environment variable points, then among the assets.
// An empty result means neither place has one, and is not logged.
std::optional<std::filesystem::path> Locate(const char* envVar, const char* assetName) {
  std::error_code ec;
  if (const char* env = std::getenv(envVar); env && *env) {
    // With the error code, a path that cannot be examined counts as no file instead of throwing. A
    // wrong variable is reported, then the asset is tried.
    if (std::filesystem::is_regular_file(env, ec)) return std::filesystem::path(env);
    Log::Warning(std::string("settings: ") + envVar + " names no file: " + env);
  }
  // The build puts the product's file among the assets; a phone reads it from the APK.
  const std::filesystem::path folder = Assets::folder();
  // Without a folder there is nothing to test here, so the bare name is returned unchecked and a
  // missing file shows only when it is read.
  if (folder.empty()) return std::filesystem::path(assetName);
  std::filesystem::path asset = folder / assetName;
  if (std::filesystem::is_regular_file(asset, ec)) return asset;
  return std::nullopt;
}

// When the text cannot be read, root keeps its value; when it cannot be parsed, root is left as a
// discarded value, so use it only after true.
bool ReadFile(const std::filesystem::path& path, nlohmann::json& root, std::string& why) {
  std::string text;
  if (!Assets::ReadFile(path, text, why)) return false;
  // No callback, no exceptions, and comments in the file are skipped; a syntax error therefore
  // shows as a discarded value.
  root = nlohmann::json::parse(text, nullptr, false, true);
  if (root.is_discarded()) {
    why = "not JSON";
    return false;
  }
  return true;
}

}  // namespace settings

}  // namespace lw
