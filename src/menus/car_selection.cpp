// CarSelection: choosing and buying bikes in the garage.
#include "menus/car_selection.h"

#include "framework/pref_keys.h"
#include "menus/garage_links.h"
#include "platform/core/class_state.h"
#include "platform/core/log.h"
#include "platform/store/store.h"

namespace {

// Class-wide state: each new engine starts it as a fresh program would.
const lw::ClassState kClassState{LW_CLASS_FIELD(CarSelection::Static)};
constexpr float kOpenModePanelDelay = 0.3f;  // lets the purchase's coin count be seen
// Menu numbers for garage_links::SetMenus, which takes the menu being opened first and the one
// being left second.
constexpr int kGarageMenu = 1;
constexpr int kCoinStoreMenu = 6;
constexpr int kGameModeMenu = 5;

// An absent key reads as 0, so a bike that was never stored counts as locked.
bool Owned(int index) {
  return lw::PlayerPrefs::GetInt(PrefKeys::Car(index), 0) == PrefKeys::kOwned;
}

// Acts only when both references are set; a bike with just one of them keeps whatever the scene
// shows.
void ShowLocked(const players& bike, bool locked) {
  if (!bike.LockImage || !bike.BuyButton) return;
  bike.LockImage->SetActive(locked);
  bike.BuyButton->SetActive(locked);
}
}  // namespace

void CarSelection::Awake() { lw::PlayerPrefs::SetInt(PrefKeys::Car(0), PrefKeys::kOwned); }

// A completed choice leaves isCarSelected set, so it has to be cleared here or the garage would
// ignore every tap after a return from the mode panel.
void CarSelection::OnEnable() {
  Kite::OnEnable();
  isCarSelected = false;
}

void CarSelection::Start() {
  Static = this;
  if (lw::PlayerPrefs::GetInt(PrefKeys::UnlockAllCars, 0) == PrefKeys::kOwned) {
    UpdateUnloackAllCarsBtn();
  } else {
    UpdateCarStatuts();
  }
}

void CarSelection::UpdateCarStatuts() {
  for (int i = 0; i < static_cast<int>(AllPlayers.size()); ++i) {
    ShowLocked(AllPlayers[i], !Owned(i));
  }
}

// Rewrites the key of each listed bike, so a bike added to AllPlayers later also becomes owned at
// the next start once the unlock flag is stored.
void CarSelection::UpdateUnloackAllCarsBtn() {
  for (int i = 0; i < static_cast<int>(AllPlayers.size()); ++i) {
    lw::PlayerPrefs::SetInt(PrefKeys::Car(i), PrefKeys::kOwned);
  }
  UpdateCarStatuts();
}

void CarSelection::SelectCar(int id) {
  if (isCarSelected) return;
  // Checked before isCarSelected is set, so a bad id does not block the next choice.
  if (id < 0 || id >= static_cast<int>(AllPlayers.size())) {
    lw::Log::Warning("CarSelection: no bike " + std::to_string(id) + " in the garage");
    return;
  }
  isCarSelected = true;
  PlayerSingleShotSound("Click");
  // Has to be set before BuyCurrentCar, which takes its bike from this field and not from an
  // argument.
  currentID = id;
  if (!Owned(id)) {
    BuyCurrentCar();
    return;
  }
  lw::PlayerPrefs::SetInt(PrefKeys::CurrentCar, id);
  openModeSeletionPanel();
}

// Public and callable without SelectCar, hence its own range and ownership checks before any coins
// move.
void CarSelection::BuyCurrentCar() {
  if (currentID < 0 || currentID >= static_cast<int>(AllPlayers.size())) {
    lw::Log::Warning("CarSelection: no bike " + std::to_string(currentID) + " to buy");
    return;
  }
  if (Owned(currentID)) return;
  players& bike = AllPlayers[currentID];
  const int balance = garage_links::WalletBalance();
  if (balance < bike.Price) {
    // The notice gets the missing amount: a price of 500 against a balance of 320 passes 180.
    if (shortageNotice) shortageNotice->Show(bike.Price - balance, "bike");
    // No purchase took place, so the garage must accept a choice again.
    isCarSelected = false;
    garage_links::SetMenus(kCoinStoreMenu, kGarageMenu);
    garage_links::ShowPanel(CoinStorePanel.get(), "CoinStore");
    garage_links::HideMainMenuPanel(garage_links::MainPanel::CarSelection);
    return;
  }
  garage_links::CountedSubtract(bike.Price);
  lw::PlayerPrefs::SetInt(PrefKeys::CurrentCar, currentID);
  if (bike.LockImage) bike.LockImage->SetActive(false);
  if (bike.BuyButton) bike.BuyButton->SetActive(false);

  const int bought = lw::PlayerPrefs::GetInt(PrefKeys::UnlockAll, 0);
  // Counts purchases, with bike 0 left out because it is free. With 5 bikes the first three
  // purchases raise the count to 3; the fourth finds 3, which is not below 5 - 2, and stores the
  // unlock flag instead. The cast to int comes before the subtraction, so a list shorter than two
  // gives a negative limit and not a huge unsigned one.
  if (bought < static_cast<int>(AllPlayers.size()) - 2) {
    lw::PlayerPrefs::SetInt(PrefKeys::UnlockAll, bought + 1);
  } else {
    lw::PlayerPrefs::SetInt(PrefKeys::UnlockAllCars, PrefKeys::kOwned);
  }
  // From here on Owned(currentID) holds, so another call during the delay returns before charging
  // again.
  lw::PlayerPrefs::SetInt(PrefKeys::Car(currentID), PrefKeys::kOwned);
  // isCarSelected stays set, so no other bike can be chosen during the wait.
  Invoke("openModeSeletionPanel", kOpenModePanelDelay, [this] { openModeSeletionPanel(); });
}

// Reached at once for an owned bike and through the delayed Invoke after a purchase; CurrentCar is
// already stored on both paths.
void CarSelection::openModeSeletionPanel() {
  if (garage_links::HasBackNavigation())
    garage_links::ResetScroll(garage_links::Scroll::CarSelection);
  garage_links::SetMenus(kGameModeMenu, kGarageMenu);
  garage_links::ShowPanel(GameModeSelectionPanel.get(), "ModeSelectionPanel");
  garage_links::HideMainMenuPanel(garage_links::MainPanel::CarSelection);
}
