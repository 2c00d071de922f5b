// Loading the product settings file over the built-in defaults.
#include "framework/product_config.h"

#include "platform/core/class_state.h"
#include "platform/core/log.h"

namespace {

constexpr const char* kFileName = "leanway.json";
constexpr const char* kAssetName = "config/leanway.json";
constexpr const char* kFileVariable = "LEANWAY_CONFIG";

// Set fills settings and clears source, LoadFile then names the file, and Reset puts a fresh value
// over all three fields. A set loaded flag means only that settings are in place, since built-in
// defaults count as loaded too.
struct ConfigState {
  bool loaded = false;
  ProductSettings settings;
  std::filesystem::path source;
};

// Built on the first call, so code running during static initialisation can reach the state
// whatever order the files are initialised in.
ConfigState& S() {
  static ConfigState s;
  return s;
}

// Each engine reads the settings file afresh on first use.
const lw::ClassState kConfigState{lw::ClassSingleton(
    "ProductConfig", [] { ProductConfig::Reset(); }, [] { return !S().loaded; },
    [] { S().loaded = true; })};

using lw::settings::Bad;
using lw::settings::Read;

// Replaces the whole list or leaves `out` alone; entries are not merged with the built-in games.
// An empty array therefore gives an empty list, while one entry that is not an object discards the
// good entries before it as well.
void ReadPromotedGames(const nlohmann::json& links, std::vector<PromotedGame>& out) {
  if (!links.contains("promotedGames")) return;
  const auto& v = links.at("promotedGames");
  if (!v.is_array()) return Bad("links.promotedGames", "is not a list");
  std::vector<PromotedGame> games;
  for (const auto& e : v) {
    if (!e.is_object()) return Bad("links.promotedGames", "holds something that is not an object");
    // Starts with empty strings, so a key missing from an entry stays empty and does not take a
    // built-in game's value.
    PromotedGame g;
    // games.size() is the index of the current entry because each earlier one was pushed; a bad
    // key in the second entry is reported under "links.promotedGames[1].".
    const std::string path = "links.promotedGames[" + std::to_string(games.size()) + "].";
    Read(e, "package", path, g.package);
    Read(e, "bannerLink", path, g.bannerLink);
    Read(e, "popupLink", path, g.popupLink);
    Read(e, "picture", path, g.picture);
    games.push_back(std::move(g));
  }
  out = std::move(games);
}

}  // namespace

std::vector<PromotedGame> LinkSettings::defaultPromotedGames() {
  const std::string store = "https://play.google.com/store/apps/details?id=";
  // Both links differ only in the referrer's source name. Its equals sign is written %3D so that
  // the inner key and value stay together as the one referrer parameter.
  auto game = [&](const std::string& package, const std::string& picture) {
    return PromotedGame{package, store + package + "&referrer=utm_source%3Dleanway_banner",
                        store + package + "&referrer=utm_source%3Dleanway_popup", picture};
  };
  return {game("com.leanway.harbordrift", "PromoHarborDrift"),
          game("com.leanway.snowtrail", "PromoSnowTrail"),
          game("com.leanway.dunerally", "PromoDuneRally")};
}

lw::AppIdentity ProductSettings::DefaultIdentity() {
  return {"Leanway", "com.leanway.game", "0.1.0"};
}

lw::ServiceSettings ProductSettings::DefaultServices() {
  // Only the video cards are replaced; the remaining fields keep the defaults of
  // lw::ServiceSettings.
  lw::ServiceSettings s;
  s.videoCards = {{"Sport bike", "Lean harder through the city traffic", "bike_sport"},
                  {"Cruiser", "Long roads, low seat, big engine", "bike_cruiser"},
                  {"Snow pass", "Ride the mountain highway in the snow", "Location_2"},
                  {"Rain city", "Neon streets after the storm", "Location_0"}};
  return s;
}

// Starts from a default ProductSettings and overwrites what the file names, so a file with only an
// "ads" section leaves the others at their defaults. It changes no shared state; LoadFile installs
// the result through Set.
ProductSettings ProductConfig::Parse(const nlohmann::json& root) {
  ProductSettings s;
  if (!root.is_object()) {
    lw::Log::Warning("settings: the file does not hold an object; using the defaults");
    return s;
  }
  if (const auto* app = lw::settings::Section(root, "app")) lw::settings::ReadApp(*app, s.app);
  if (const auto* links = lw::settings::Section(root, "links")) {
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
  if (const auto* ads = lw::settings::Section(root, "ads")) {
    Read(*ads, "rewardedAdUnitId", "ads.", s.ads.rewardedAdUnitId);
    // The last two arguments bound the accepted value: 90000 seconds is over the one-day limit of
    // 86400 and leaves the default of 120.
    Read(*ads, "rewardDelaySeconds", "ads.", s.ads.rewardDelaySeconds, 0, 86400);
  }
  if (const auto* dev = lw::settings::Section(root, "developer")) {
    Read(*dev, "walletDeveloperKeys", "developer.", s.developer.walletDeveloperKeys);
    Read(*dev, "walletKeyCoins", "developer.", s.developer.walletKeyCoins, 0, 100000000);
    Read(*dev, "activateCheats", "developer.", s.developer.activateCheats);
    Read(*dev, "contextLossKey", "developer.", s.developer.contextLossKey);
  }
  if (const auto* svc = lw::settings::Section(root, "services")) {
    lw::settings::ReadServices(*svc, s.services);
  }
  return s;
}

std::optional<std::filesystem::path> ProductConfig::Locate() {
  return lw::settings::Locate(kFileVariable, kAssetName);
}

// A failed read also replaces settings that were loaded earlier, and it still counts as loaded
// through Set, so Get does not try the file again until Reset.
bool ProductConfig::LoadFile(const std::filesystem::path& path) {
  nlohmann::json root;
  std::string why;
  if (!lw::settings::ReadFile(path, root, why)) {
    lw::Log::Warning("settings: cannot read " + path.string() + " (" + why +
                     "); using the built-in defaults");
    Set(ProductSettings{});
    S().source.clear();
    return false;
  }
  Set(Parse(root));
  // Has to come after Set, which clears the source.
  S().source = path;
  return true;
}

// Returns a reference to the shared state, not a copy: a later Set or Reset changes the values
// seen through it.
const ProductSettings& ProductConfig::Get() {
  if (!S().loaded) {
    if (auto path = Locate()) {
      // The result can be ignored because LoadFile installs the defaults itself when it fails.
      LoadFile(*path);
    } else {
      lw::Log::Info("settings: no " + std::string(kFileName) +
                    " found; using the built-in defaults");
      Set(ProductSettings{});
    }
  }
  return S().settings;
}

void ProductConfig::Set(const ProductSettings& settings) {
  S().settings = settings;
  S().loaded = true;
  S().source.clear();
  lw::ServiceConfig::Set(settings.app, settings.services);
}

std::filesystem::path ProductConfig::source() { return S().source; }

// Clears only the state kept here; the engine keeps the identity and services it was last handed
// until the next Set.
void ProductConfig::Reset() { S() = ConfigState{}; }
