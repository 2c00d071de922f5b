// Product settings: the values that ship with the product rather than with a scene —
// who it is, store and maker links, promoted games, the feedback e-mail, the rewarded ad
// unit id, developer switches (off by default) and how the local services behave. They
// live in config/leanway.json; the built-in defaults below hold the same values, so a
// missing file changes nothing but a log line. Each load (and Set) hands the identity and
// the services' part to the engine (lw::ServiceConfig).
//
//   const ProductSettings& s = ProductConfig::Get();
//   if (s.developer.activateCheats) ...
//   lw::OS::OpenURL(s.links.storePageUrlPrefix + lw::OS::identifier());
//
// The file is $LEANWAY_CONFIG, else config/leanway.json among the assets (the build copies
// it there; a phone reads it from the APK). A missing key keeps its default; a key of the
// wrong type or out of range keeps its default with a warning line. Main thread only.
// Depends on platform/services/config.h.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/config.h"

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
  std::vector<PromotedGame> promotedGames = defaultPromotedGames();

  static std::vector<PromotedGame> defaultPromotedGames();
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
  // In a window, F9 loses the GL context and draws on in a new one (what a phone may do
  // while the game is in the background).
  bool contextLossKey = false;
};

struct ProductSettings {
  lw::AppIdentity app = DefaultIdentity();
  LinkSettings links;
  AdSettings ads;
  DeveloperSettings developer;
  lw::ServiceSettings services = DefaultServices();

  static lw::AppIdentity DefaultIdentity();
  static lw::ServiceSettings DefaultServices();  // the engine's, with the game's video cards
};

class ProductConfig {
 public:
  // The settings in use; the first call loads the file (Locate), or keeps the defaults.
  static const ProductSettings& Get();
  // Replaces the settings (tests, tools) and hands the engine its part.
  static void Set(const ProductSettings& settings);
  // Loads a file over the defaults; false, with a warning line, when it cannot be read or
  // parsed (the defaults are then in use).
  static bool LoadFile(const std::filesystem::path& path);
  // Reads settings from JSON text over the defaults; bad values are logged and skipped.
  static ProductSettings Parse(const nlohmann::json& root);
  // Where the settings file is, if one is found (on a phone the asset's name).
  static std::optional<std::filesystem::path> Locate();
  // The file the settings came from (empty: built-in defaults).
  static std::filesystem::path source();
  // Back to "not loaded yet": the next Get loads again.
  static void Reset();
};
