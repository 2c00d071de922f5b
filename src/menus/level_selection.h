// LevelSelection: the location panel. Each location is owned ("Location" + index reads
// 1) or locked; a locked one is bought from the wallet or leads to the coin store.
// Choosing an owned location stores "CurrentLocation" and opens the VR choice panel.
// After the player's last choice LoadingGame shows a loading screen and, 2.5 seconds
// later, loads the ride scene "Level" + (location + 1) with a progress bar on the
// phone-screen loading screen.
// Depends on framework/kite.h, framework/pref_keys.h, menus/garage_links.h, platform/core, ui,
// store.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/kite.h"
#include "menus/shortage_notice.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/ui/ui_elements.h"

// One location of the list; its index in LocationTypes is the location index.
struct Location {
  std::string LocationName;            // shown by the scene
  int Price = 0;                       // coins
  lw::Ref<lw::GameObject> LockImage;   // shown while the location is not owned
  lw::Ref<lw::GameObject> PriceValue;  // price label; shown while not owned
};

class LevelSelection : public Kite {
 public:
  static inline lw::Ref<LevelSelection> Static;  // the live instance, published at start

  std::vector<Location> LocationTypes;
  lw::Ref<lw::GameObject> CoinStorePanel;
  lw::Ref<ShortageNotice> shortageNotice;  // says why the coin store opened; optional
  lw::Ref<lw::GameObject> VRLoading;       // loading screen in VR mode
  lw::Ref<lw::GameObject> NonVRLoading;    // loading screen on the phone screen
  lw::Ref<lw::Slider> NonVRLoadingBar;     // 0 to 100
  lw::Ref<lw::Text> NonVRLoadingPercentage;
  int currentID = 0;               // the location being chosen or bought
  lw::Ref<lw::GameObject> modeGO;  // the VR choice panel

  // Chooses location `id` (owned: store it and open the VR choice panel; locked: buy
  // it). An id outside LocationTypes is ignored with one log line.
  void SelectLocation(int id);
  // Buys location currentID when the wallet covers its price, else opens the coin store.
  void BuyCurrentLocation();
  // Shows each location's lock image and price label exactly while it is not owned.
  void UpdateLocationStatuts();
  // Marks every location owned, then UpdateLocationStatuts.
  void UpdateUnloackAllLocationsBtn();
  // Shows the loading screen and loads the ride 2.5 seconds later.
  void LoadingGame();
  // Starts loading "Level" + ("CurrentLocation" + 1); a stored location outside the list
  // falls back to 0 with one log line.
  void startafterdelayLevel();

 protected:
  void Awake() override;  // location 0 is owned
  void Start() override;

 private:
  void OpenVrChoicePanel();
  lw::Routine LoadLevelAsync(std::string sceneName);
};
