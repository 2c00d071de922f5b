// CarSelection: the bike garage. Each bike is owned ("Car" + index reads 1) or locked; a
// locked bike shows its lock image and buy button. Choosing an owned bike stores it as
// "CurrentCar" and moves on to the game-mode panel; choosing a locked one buys it from
// the wallet when the balance covers its price, else opens the coin store. Bike 0 is
// always owned; after all but bike 0 have been bought ("UnlockAllCars"), every later
// start marks all bikes owned.
// Depends on framework/kite.h, menus/garage_links.h, framework/pref_keys.h, platform/store.
#pragma once

#include <string>
#include <vector>

#include "framework/kite.h"
#include "menus/shortage_notice.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

// One bike of the garage list; its index in AllPlayers is the bike index.
struct players {
  std::string Name;                   // shown by the scene
  int Price = 0;                      // coins
  int Coinx = 0;                      // a second per-bike number of the scene (unused)
  lw::Ref<lw::GameObject> LockImage;  // shown while the bike is not owned
  lw::Ref<lw::GameObject> BuyButton;  // with the price; shown while not owned
};

class CarSelection : public Kite {
 public:
  static inline lw::Ref<CarSelection> Static;  // the live garage, published at start

  std::vector<players> AllPlayers;
  lw::Ref<lw::GameObject> GameModeSelectionPanel;  // opened after a bike is chosen
  lw::Ref<lw::GameObject> CoinStorePanel;          // opened when coins are short
  lw::Ref<ShortageNotice> shortageNotice;          // says why the coin store opened; optional
  int currentID = 0;                               // the bike being chosen or bought
  bool isCarSelected = false;  // a choice is under way; further choices are ignored

  // Chooses bike `id` (owned: store it and open the mode panel; locked: buy it). An id
  // outside AllPlayers is ignored with one log line.
  void SelectCar(int id);
  // Buys bike currentID when the wallet covers its price, else opens the coin store.
  void BuyCurrentCar();
  // Leaves the garage for the game-mode panel.
  void openModeSeletionPanel();
  // Shows each bike's lock image and buy button exactly while it is not owned.
  void UpdateCarStatuts();
  // Marks every bike owned, then UpdateCarStatuts.
  void UpdateUnloackAllCarsBtn();

 protected:
  void Awake() override;  // bike 0 is owned
  void OnEnable() override;
  void Start() override;
};
