// Loading the product settings file over the built-in defaults.
#include "platform/services/config.h"

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/assets.h"
#include "platform/core/class_state.h"
#include "platform/core/log.h"
#include "platform/services/os.h"

namespace lw {
namespace {

constexpr const char* kFileName = "leanway.json";
constexpr const char* kAssetName = "config/leanway.json";

struct ConfigState {
  bool loaded = false;
  ProductSettings settings;
  std::filesystem::path source;
};

ConfigState& S() {
  static ConfigState s;
  return s;
}

// Each engine reads the settings file afresh on first use.
const ClassState kConfigState{ClassSingleton(
    "ProductConfig", [] { ProductConfig::Reset(); }, [] { return !S().loaded; },
    [] { S().loaded = true; })};

void Bad(const std::string& key, const std::string& why) {
  Log::Warning("settings: " + key + " " + why + "; keeping the default");
}

// Readers: a missing key keeps the default, a wrong type keeps it with a warning.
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
  if (!v.is_number()) return Bad(path + key, "is not a number");
  const double d = v.get<double>();
  if (!std::isfinite(d) || d < lo || d > hi) return Bad(path + key, "is out of range");
  out = d;
}

void Read(const nlohmann::json& obj, const char* key, const std::string& path, int& out, int lo,
          int hi) {
  if (!obj.contains(key)) return;
  const auto& v = obj.at(key);
  if (!v.is_number_integer()) return Bad(path + key, "is not a whole number");
  const auto i = v.get<long long>();
  if (i < lo || i > hi) return Bad(path + key, "is out of range");
  out = static_cast<int>(i);
}

void Read(const nlohmann::json& obj, const char* key, const std::string& path,
          std::vector<std::string>& out) {
  if (!obj.contains(key)) return;
  const auto& v = obj.at(key);
  if (!v.is_array()) return Bad(path + key, "is not a list");
  std::vector<std::string> list;
  for (const auto& e : v) {
    if (!e.is_string()) return Bad(path + key, "holds something that is not a text");
    list.push_back(e.get<std::string>());
  }
  out = std::move(list);
}

const nlohmann::json* Section(const nlohmann::json& root, const char* key) {
  if (!root.contains(key)) return nullptr;
  const auto& v = root.at(key);
  if (!v.is_object()) {
    Bad(key, "is not an object");
    return nullptr;
  }
  return &v;
}

std::optional<ConsentStatus> ConsentFromName(const std::string& name) {
  for (ConsentStatus s : {ConsentStatus::Unknown, ConsentStatus::NotRequired,
                          ConsentStatus::Required, ConsentStatus::Obtained}) {
    if (name == ConsentStatusName(s)) return s;
  }
  return std::nullopt;
}

void ReadPromotedGames(const nlohmann::json& links, std::vector<PromotedGame>& out) {
  if (!links.contains("promotedGames")) return;
  const auto& v = links.at("promotedGames");
  if (!v.is_array()) return Bad("links.promotedGames", "is not a list");
  std::vector<PromotedGame> games;
  for (const auto& e : v) {
    if (!e.is_object()) return Bad("links.promotedGames", "holds something that is not an object");
    PromotedGame g;
    const std::string path = "links.promotedGames[" + std::to_string(games.size()) + "].";
    Read(e, "package", path, g.package);
    Read(e, "bannerLink", path, g.bannerLink);
    Read(e, "popupLink", path, g.popupLink);
    Read(e, "picture", path, g.picture);
    games.push_back(std::move(g));
  }
  out = std::move(games);
}

void ReadVideoCards(const nlohmann::json& services, std::vector<VideoCard>& out) {
  if (!services.contains("videoCards")) return;
  const auto& v = services.at("videoCards");
  if (!v.is_array() || v.empty()) return Bad("services.videoCards", "is not a list of cards");
  std::vector<VideoCard> cards;
  for (const auto& e : v) {
    if (!e.is_object()) return Bad("services.videoCards", "holds something that is not an object");
    VideoCard c;
    const std::string path = "services.videoCards[" + std::to_string(cards.size()) + "].";
    Read(e, "title", path, c.title);
    Read(e, "caption", path, c.caption);
    Read(e, "picture", path, c.picture);
    cards.push_back(std::move(c));
  }
  out = std::move(cards);
}

}  // namespace

std::vector<PromotedGame> LinkSettings::DefaultPromotedGames() {
  const std::string store = "https://play.google.com/store/apps/details?id=";
  auto game = [&](const std::string& package, const std::string& picture) {
    return PromotedGame{package, store + package + "&referrer=utm_source%3Dleanway_banner",
                        store + package + "&referrer=utm_source%3Dleanway_popup", picture};
  };
  return {game("com.leanway.harbordrift", "PromoHarborDrift"),
          game("com.leanway.snowtrail", "PromoSnowTrail"),
          game("com.leanway.dunerally", "PromoDuneRally")};
}

std::vector<VideoCard> ServiceSettings::DefaultVideoCards() {
  return {{"Sport bike", "Lean harder through the city traffic", "bike_sport"},
          {"Cruiser", "Long roads, low seat, big engine", "bike_cruiser"},
          {"Snow pass", "Ride the mountain highway in the snow", "Location_2"},
          {"Rain city", "Neon streets after the storm", "Location_0"}};
}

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
  return "unknown";
}

ProductSettings ProductConfig::Parse(const nlohmann::json& root) {
  ProductSettings s;
  if (!root.is_object()) {
    Log::Warning("settings: the file does not hold an object; using the defaults");
    return s;
  }
  if (const auto* app = Section(root, "app")) {
    Read(*app, "productName", "app.", s.app.productName);
    Read(*app, "identifier", "app.", s.app.identifier);
    Read(*app, "version", "app.", s.app.version);
  }
  if (const auto* links = Section(root, "links")) {
    Read(*links, "storePageUrlPrefix", "links.", s.links.storePageUrlPrefix);
    Read(*links, "developerPageUrl", "links.", s.links.developerPageUrl);
    Read(*links, "socialPageUrl", "links.", s.links.socialPageUrl);
    Read(*links, "promotedGameStoreUrl", "links.", s.links.promotedGameStoreUrl);
    Read(*links, "quitPromoLink1", "links.", s.links.quitPromoLink1);
    Read(*links, "quitPromoLink2", "links.", s.links.quitPromoLink2);
    Read(*links, "feedbackEmailAddress", "links.", s.links.feedbackEmailAddress);
    Read(*links, "feedbackSubject", "links.", s.links.feedbackSubject);
    ReadPromotedGames(*links, s.links.promotedGames);
  }
  if (const auto* ads = Section(root, "ads")) {
    Read(*ads, "rewardedAdUnitId", "ads.", s.ads.rewardedAdUnitId);
    Read(*ads, "rewardDelaySeconds", "ads.", s.ads.rewardDelaySeconds, 0, 86400);
  }
  if (const auto* dev = Section(root, "developer")) {
    Read(*dev, "walletDeveloperKeys", "developer.", s.developer.walletDeveloperKeys);
    Read(*dev, "walletKeyCoins", "developer.", s.developer.walletKeyCoins, 0, 100000000);
    Read(*dev, "activateCheats", "developer.", s.developer.activateCheats);
  }
  if (const auto* svc = Section(root, "services")) {
    ServiceSettings& v = s.services;
    Read(*svc, "startLatencySeconds", "services.", v.startLatencySeconds, 0, 60);
    Read(*svc, "loadLatencySeconds", "services.", v.loadLatencySeconds, 0, 60);
    Read(*svc, "fillRate", "services.", v.fillRate, 0, 1);
    Read(*svc, "loadFails", "services.", v.loadFails);
    Read(*svc, "breakSeconds", "services.", v.breakSeconds, 0.5, 60);
    std::string consent = ConsentStatusName(v.consentStatus);
    Read(*svc, "consentStatus", "services.", consent);
    if (auto status = ConsentFromName(consent)) {
      v.consentStatus = *status;
    } else {
      Bad("services.consentStatus", "is not unknown, notRequired, required or obtained");
    }
    Read(*svc, "consentUpdateFails", "services.", v.consentUpdateFails);
    Read(*svc, "network", "services.", v.network);
    Read(*svc, "installedApps", "services.", v.installedApps);
    Read(*svc, "onlineServicesError", "services.", v.onlineServicesError);
    ReadVideoCards(*svc, v.videoCards);
  }
  return s;
}

std::optional<std::filesystem::path> ProductConfig::Locate() {
  std::error_code ec;
  if (const char* env = std::getenv("LEANWAY_CONFIG"); env && *env) {
    if (std::filesystem::is_regular_file(env, ec)) return std::filesystem::path(env);
    Log::Warning(std::string("settings: LEANWAY_CONFIG names no file: ") + env);
  }
  // The build puts the product's file among the assets; a phone reads it from the APK.
  const std::filesystem::path folder = Assets::Folder();
  if (folder.empty()) return std::filesystem::path(kAssetName);
  std::filesystem::path asset = folder / kAssetName;
  if (std::filesystem::is_regular_file(asset, ec)) return asset;
  return std::nullopt;
}

bool ProductConfig::LoadFile(const std::filesystem::path& path) {
  std::string text;
  std::string why;
  nlohmann::json root;
  bool ok = Assets::ReadFile(path, text, why);
  if (ok) {
    root = nlohmann::json::parse(text, nullptr, false, true);
    ok = !root.is_discarded();
    if (!ok) why = "not JSON";
  }
  if (!ok) {
    Log::Warning("settings: cannot read " + path.string() + " (" + why +
                 "); using the built-in defaults");
    Set(ProductSettings{});
    S().source.clear();
    return false;
  }
  Set(Parse(root));
  S().source = path;
  return true;
}

const ProductSettings& ProductConfig::Get() {
  if (!S().loaded) {
    if (auto path = Locate()) {
      LoadFile(*path);
    } else {
      Log::Info("settings: no " + std::string(kFileName) + " found; using the built-in defaults");
      Set(ProductSettings{});
    }
  }
  return S().settings;
}

void ProductConfig::Set(const ProductSettings& settings) {
  S().settings = settings;
  S().loaded = true;
  S().source.clear();
  OS::SetIdentity(settings.app.productName, settings.app.identifier, settings.app.version);
}

std::filesystem::path ProductConfig::Source() { return S().source; }

void ProductConfig::Reset() { S() = ConfigState{}; }

}  // namespace lw
