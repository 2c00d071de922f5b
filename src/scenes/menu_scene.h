// The menu scene "Menu": the main menu, the wallet bar, the garage, mode, location, VR
// choice and control panels (menu_garage_panels.h), the coin store, the settings panel,
// the privacy and quit panels and the first-run, reward-offer and promotion popups.
// Panels slide in by their menu tweens; every button is a configurable button named as
// the menu classes expect, so the back key, a gamepad and scripts can drive each screen.
// Depends on the menu classes of src/menus, framework (sound system, tweens, buttons),
// platform/ui and art/sounds.h.
#pragma once

#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "scenes/menu_garage_panels.h"

// Addresses of the menu's link buttons (product settings; see MenuSceneFromProduct).
struct MenuLinks {
  std::string storeAppUrlPrefix;  // ends in "?id="
  std::string developerPageUrl;
  std::string quitPromoLink1;
  std::string quitPromoLink2;
};

struct MenuSceneDef {
  int firstTimeCash = 1000;      // the wallet's one-time starting coins
  int downloadBonusCoins = 500;  // the first-run popup's bonus
  MenuLinks links;
  // Developer switches: the wallet's P/Q keys and the settings' developer codes. Off in
  // a player's build, so a keyboard can never wipe a save.
  bool developerKeys = false;
  bool activateCheats = false;
  int developerKeyCoins = 100000;
  int rewardDelaySeconds = 120;  // wait between two free-coins videos
  GaragePanelsDef garage;
};

// The def with the product settings' links, developer switches and reward wait.
MenuSceneDef MenuSceneFromProduct();

// The scene's build, in steps (one a frame while loading asynchronously).
std::vector<lw::SceneStep> MenuSceneSteps(MenuSceneDef def = MenuSceneFromProduct());
// Without a def, each load reads the product settings afresh.
lw::SceneDef MenuScene();
lw::SceneDef MenuScene(MenuSceneDef def);

// Object names of the scene that tests and tools look for.
inline constexpr const char* kMenuManager = "MenuManager";
inline constexpr const char* kMenuCanvas = "MenuCanvas";
inline constexpr const char* kCoinLabel = "CoinLabel";
