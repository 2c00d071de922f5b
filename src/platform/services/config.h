// Product settings: the values that ship with the product rather than with a scene —
// store and maker links, promoted games, the feedback e-mail, the rewarded ad unit id,
// developer switches (off by default) and how the local services behave (video fill
// rate, load latency and failure, consent status, network, installed apps). They live in
// config/leanway.json; the built-in defaults below hold the same values, so a missing
// file changes nothing but a log line.
//
//   const lw::ProductSettings& s = lw::ProductConfig::Get();
//   if (s.developer.activateCheats) ...
//   lw::OS::OpenURL(s.links.storePageUrlPrefix + lw::OS::identifier());
//
// The file is $LEANWAY_CONFIG, else config/leanway.json among the assets (core/assets.h:
// the build copies it there; a phone reads it from the APK), read through SDL_RWops. A
// missing key keeps its default; a key of the wrong type or out of range keeps its default
// with a warning line. Main thread only (service providers copy what they need when they
// are made). Depends on core/assets.h, core/log.h and nlohmann_json.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace lw {

struct AppIdentity {
  std::string productName = "Leanway";
  std::string identifier = "com.leanway.game";  // the store's package id
  std::string version = "0.1.0";
};

// One game of the maker promoted by the main menu's banner and popup.
struct PromotedGame {
  std::string package;     // its package id (skipped when installed)
  std::string bannerLink;  // opened from the banner
  std::string popupLink;   // opened from the popup
  std::string picture;     // sprite name of its banner picture
};

struct LinkSettings {
  std::string storePageUrlPrefix = "https://play.google.com/store/apps/details?id=";
  std::string developerPageUrl = "https://play.google.com/store/apps/dev?id=leanway.games";
  std::string socialPageUrl = "https://leanway.example/social";
  std::string promotedGameStoreUrl =
      "https://play.google.com/store/apps/details?id=com.leanway.harbordrift";
  std::string quitPromoLink1 =
      "https://play.google.com/store/apps/details?id=com.leanway.harbordrift";
  std::string quitPromoLink2 =
      "https://play.google.com/store/apps/details?id=com.leanway.snowtrail";
  std::string feedbackEmailAddress = "feedback@leanway.example";
  std::string feedbackSubject = "Leanway Feed Back";
  std::vector<PromotedGame> promotedGames = DefaultPromotedGames();

  static std::vector<PromotedGame> DefaultPromotedGames();
};

struct AdSettings {
  std::string rewardedAdUnitId = "leanway-rewarded-video";
  int rewardDelaySeconds = 120;  // free-coins wait
};

// Switches for developers; every one is off in a shipped build.
struct DeveloperSettings {
  bool walletDeveloperKeys = false;  // wallet: P adds walletKeyCoins, Q erases the store
  int walletKeyCoins = 100000;
  bool activateCheats = false;  // the settings menu's developer codes
};

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

// What a shown video break advertises: one of the game's own bikes or locations.
struct VideoCard {
  std::string title;
  std::string caption;
  std::string picture;  // sprite name
};

// How the local (desktop) services behave, so every failure path can be produced.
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
  std::string onlineServicesError;  // non-empty: starting online services throws this
  std::vector<VideoCard> videoCards = DefaultVideoCards();

  static std::vector<VideoCard> DefaultVideoCards();
};

struct ProductSettings {
  AppIdentity app;
  LinkSettings links;
  AdSettings ads;
  DeveloperSettings developer;
  ServiceSettings services;
};

class ProductConfig {
 public:
  // The settings in use; the first call loads the file (Locate), or keeps the defaults.
  static const ProductSettings& Get();
  // Replaces the settings (tests, tools) and applies the app identity to OS.
  static void Set(const ProductSettings& settings);
  // Loads a file over the defaults; false, with a warning line, when it cannot be read or
  // parsed (the defaults are then in use).
  static bool LoadFile(const std::filesystem::path& path);
  // Reads settings from JSON text over the defaults; bad values are logged and skipped.
  static ProductSettings Parse(const nlohmann::json& root);
  // Where the settings file is, if one is found (on a phone the asset's name).
  static std::optional<std::filesystem::path> Locate();
  // The file the settings came from (empty: built-in defaults).
  static std::filesystem::path Source();
  // Back to "not loaded yet": the next Get loads again.
  static void Reset();
};

const char* ConsentStatusName(ConsentStatus status);  // "unknown", "notRequired", ...

}  // namespace lw
