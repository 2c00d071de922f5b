// LevelSelection: choosing and buying locations, and loading the chosen ride.
#include "menus/level_selection.h"

#include <cmath>

#include "framework/pref_keys.h"
#include "menus/garage_links.h"
#include "platform/core/class_state.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/store/store.h"

namespace {

// Class-wide state: each new engine starts it as a fresh program would.
const lw::ClassState kClassState{LW_CLASS_FIELD(LevelSelection::Static)};
constexpr float kLoadDelay = 2.5f;  // the loading screen is up this long before the load
// garage_links::SetMenus casts these numbers to MenuStates, so they must stay equal to the enum's
// values; the compiler does not check it.
constexpr int kLocationMenu = 4;
constexpr int kCoinStoreMenu = 6;
constexpr int kVrChoiceMenu = 13;

bool Owned(int index) {
  return lw::PlayerPrefs::GetInt(PrefKeys::Location(index), 0) == PrefKeys::kOwned;
}
}  // namespace

// Written at each start, so the list has a usable location even in an empty store, and 0, the
// default of CurrentLocation, is an owned one.
void LevelSelection::Awake() { lw::PlayerPrefs::SetInt(PrefKeys::Location(0), PrefKeys::kOwned); }

void LevelSelection::Start() {
  Static = this;
  // With the unlock-all flag set, ownership is written again for the whole list, so a location
  // without its own key becomes owned too. Otherwise the stored keys are only read.
  if (lw::PlayerPrefs::GetInt(PrefKeys::UnlockAllLocation, 0) == PrefKeys::kOwned) {
    UpdateUnloackAllLocationsBtn();
  } else {
    UpdateLocationStatuts();
  }
}

void LevelSelection::UpdateLocationStatuts() {
  for (int i = 0; i < static_cast<int>(LocationTypes.size()); ++i) {
    const Location& place = LocationTypes[i];
    // A row needs both objects: when either is missing, neither is changed.
    if (!place.LockImage || !place.PriceValue) continue;
    const bool locked = !Owned(i);
    place.LockImage->SetActive(locked);
    place.PriceValue->SetActive(locked);
  }
}

void LevelSelection::UpdateUnloackAllLocationsBtn() {
  for (int i = 0; i < static_cast<int>(LocationTypes.size()); ++i) {
    lw::PlayerPrefs::SetInt(PrefKeys::Location(i), PrefKeys::kOwned);
  }
  UpdateLocationStatuts();
}

void LevelSelection::SelectLocation(int id) {
  if (id < 0 || id >= static_cast<int>(LocationTypes.size())) {
    lw::Log::Warning("LevelSelection: no location " + std::to_string(id) + " in the list");
    return;
  }
  PlayerSingleShotSound("Click");
  // Set before the ownership test because BuyCurrentLocation takes its location from currentID,
  // not from an argument.
  currentID = id;
  // A locked location goes straight to the purchase, which stores the choice and opens the VR
  // choice panel itself, hence the return.
  if (!Owned(id)) {
    BuyCurrentLocation();
    return;
  }
  lw::PlayerPrefs::SetInt(PrefKeys::CurrentLocation, id);
  OpenVrChoicePanel();
  garage_links::SetMenus(kVrChoiceMenu, kLocationMenu);
}

void LevelSelection::BuyCurrentLocation() {
  if (currentID < 0 || currentID >= static_cast<int>(LocationTypes.size())) {
    lw::Log::Warning("LevelSelection: no location " + std::to_string(currentID) + " to buy");
    return;
  }
  // A repeated call for a location already bought ends here, before coins are taken a second time.
  if (Owned(currentID)) return;
  Location& place = LocationTypes[currentID];
  const int balance = garage_links::WalletBalance();
  // A balance equal to the price is enough. With 300 coins and a price of 500 the notice reports
  // 200 missing, and nothing is bought or stored.
  if (balance < place.Price) {
    if (shortageNotice) shortageNotice->Show(place.Price - balance, "location");
    garage_links::ShowPanel(CoinStorePanel.get(), "CoinStore");
    garage_links::HideMainMenuPanel(garage_links::MainPanel::LocationSelection);
    garage_links::SetMenus(kCoinStoreMenu, kLocationMenu);
    return;
  }
  garage_links::CountedSubtract(place.Price);
  lw::PlayerPrefs::SetInt(PrefKeys::CurrentLocation, currentID);
  // Hidden directly, because the ownership key is written only further down and
  // UpdateLocationStatuts would still see the location as locked here.
  if (place.LockImage) place.LockImage->SetActive(false);
  if (place.PriceValue) place.PriceValue->SetActive(false);

  // Counts purchases until the whole list is owned. Location 0 is free, so a list of 5 needs 4
  // purchases: the first three raise the count to 3, and the fourth finds 3, which is not below 5
  // - 2, and sets the unlock-all flag that Start reads.
  const int bought = lw::PlayerPrefs::GetInt(PrefKeys::UnlockLoationAll, 0);
  if (bought < static_cast<int>(LocationTypes.size()) - 2) {
    lw::PlayerPrefs::SetInt(PrefKeys::UnlockLoationAll, bought + 1);
  } else {
    lw::PlayerPrefs::SetInt(PrefKeys::UnlockAllLocation, PrefKeys::kOwned);
  }
  lw::PlayerPrefs::SetInt(PrefKeys::Location(currentID), PrefKeys::kOwned);
  OpenVrChoicePanel();
  garage_links::SetMenus(kVrChoiceMenu, kLocationMenu);
}

void LevelSelection::OpenVrChoicePanel() {
  // An active panel only replays its tween, and this object stays active. Otherwise the panel
  // replaces the location list, which switches itself off.
  if (modeGO && modeGO->activeSelf()) {
    KiteEvents::Raise(KiteEvents::PlayMenuTween, "GameModePanel");
    return;
  }
  if (modeGO) modeGO->SetActive(true);
  gameObject()->SetActive(false);
}

void LevelSelection::LoadingGame() {
  // OpenVrChoicePanel may have switched this object off, so it is switched on again before the
  // delayed call is started on it.
  gameObject()->SetActive(true);
  garage_links::ResetScroll(garage_links::Scroll::LevelType);
  if (lw::PlayerPrefs::GetInt(PrefKeys::VrMode, 0) == 1) {
    if (VRLoading) VRLoading->SetActive(true);
  } else {
    if (NonVRLoading) NonVRLoading->SetActive(true);
  }
  // Stays set until MainMenu::OnEnable clears it.
  garage_links::SetLevelLoading(true);
  Invoke("startafterdelayLevel", kLoadDelay, [this] { startafterdelayLevel(); });
}

void LevelSelection::startafterdelayLevel() {
  int location = lw::PlayerPrefs::GetInt(PrefKeys::CurrentLocation, 0);
  // The fallback applies to this load only; the stored value is not corrected. With an empty list
  // there is nothing to check against, so the stored number is used as it is. A stored 2 loads
  // "Level3".
  if (!LocationTypes.empty() &&
      (location < 0 || location >= static_cast<int>(LocationTypes.size()))) {
    lw::Log::Warning("LevelSelection: stored CurrentLocation " + std::to_string(location) +
                     " is out of range; loading location 0");
    location = 0;
  }
  StartCoroutine(LoadLevelAsync("Level" + std::to_string(location + 1)), "LoadLevelAsync");
}

// The name is taken by value so that the coroutine keeps its own copy across frames; a reference
// to the caller's temporary string would dangle after the first wait.
lw::Routine LevelSelection::LoadLevelAsync(std::string sceneName) {
  std::shared_ptr<lw::AsyncOperation> load = lw::SceneManager::LoadSceneAsync(sceneName);
  while (!load->isDone()) {
    // In VR mode the loop only waits. On the phone screen a progress of 0.456 sets the bar to 45.6
    // and the label to "45%". The loop ends as soon as the load is done, so the label may never
    // reach 100%.
    if (lw::PlayerPrefs::GetInt(PrefKeys::VrMode, 0) == 0) {
      const float percent = load->progress() * 100;
      if (NonVRLoadingBar) NonVRLoadingBar->SetValue(percent);
      if (NonVRLoadingPercentage) {
        NonVRLoadingPercentage->text = std::to_string(static_cast<int>(std::floor(percent))) + "%";
      }
    }
    co_await lw::NextFrame();
  }
}
