// Service settings: who the program is (name, package id, version) and how the local
// services behave (video fill rate, load latency and failure, consent status, network,
// installed apps, what a video break shows), so every failure path can be produced. The
// product's settings file holds them beside the product's own sections; the program reads
// the file and hands these two parts in (ServiceConfig::Set). Until then the services use
// the neutral values below: no identity, and services that work.
//
//   if (lw::ServiceConfig::services().network) ...
//
// The readers below are the file's rules for every section, the product's own included: a
// missing key keeps its value, a key of the wrong type or out of range keeps it with a
// warning line naming the key. Main thread only (service providers copy what they need
// when they are made). Depends on core/assets.h, core/log.h and nlohmann_json.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace lw {

struct AppIdentity {
  std::string productName;
  std::string identifier;  // the store's package id
  std::string version;
};

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

const char* ConsentStatusName(ConsentStatus status);  // "unknown", "notRequired", ...

// What a shown video break advertises.
struct VideoCard {
  std::string title;
  std::string caption;
  std::string picture;  // sprite name
};

// How the local (desktop) services behave.
struct ServiceSettings {
  double startLatencySeconds = 0.2;  // ad service start
  double loadLatencySeconds = 0.5;   // one rewarded video load
  double fillRate = 1.0;             // chance that a load delivers a video, 0..1
  bool loadFails = false;            // every load reports an error
  double breakSeconds = 5;           // length of a shown video break
  ConsentStatus consentStatus = ConsentStatus::NotRequired;
  bool consentUpdateFails = false;
  bool network = true;  // the device reports internet reachability
  std::vector<std::string> installedApps;
  std::string onlineServicesError;    // non-empty: starting online services throws this
  std::vector<VideoCard> videoCards;  // none: a break shows the product's name
};

class ServiceConfig {
 public:
  static const AppIdentity& app();
  static const ServiceSettings& services();
  // Hands in the program's identity (applied to OS too) and the services' settings.
  static void Set(const AppIdentity& app, const ServiceSettings& services);
  static void Reset();  // back to the neutral values
};

// Reading a settings file: the rules every section follows.
namespace settings {

// One warning line: "settings: <key> <why>; keeping the default".
void Bad(const std::string& key, const std::string& why);
// obj[key] into out when present and of the right type (and in lo..hi); `path` prefixes the
// key in warnings ("links.").
void Read(const nlohmann::json& obj, const char* key, const std::string& path, std::string& out);
void Read(const nlohmann::json& obj, const char* key, const std::string& path, bool& out);
void Read(const nlohmann::json& obj, const char* key, const std::string& path, double& out,
          double lo, double hi);
void Read(const nlohmann::json& obj, const char* key, const std::string& path, int& out, int lo,
          int hi);
void Read(const nlohmann::json& obj, const char* key, const std::string& path,
          std::vector<std::string>& out);
// root[key] when it is an object; null when absent, or not an object (with a warning).
const nlohmann::json* Section(const nlohmann::json& root, const char* key);

// The "app" and "services" sections over `out`.
void ReadApp(const nlohmann::json& app, AppIdentity& out);
void ReadServices(const nlohmann::json& services, ServiceSettings& out);

// The file named by the environment variable `envVar` when it names one (a warning when it
// names none), else `assetName` among the assets (core/assets.h; on a phone the asset's
// name as it is).
std::optional<std::filesystem::path> Locate(const char* envVar, const char* assetName);
// The file's JSON (comments allowed); false with `why` when it cannot be read or parsed.
bool ReadFile(const std::filesystem::path& path, nlohmann::json& root, std::string& why);

}  // namespace settings

}  // namespace lw
