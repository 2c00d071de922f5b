// Scene builders for the rewarded offers, for the menu and ride scene builders to call
// (inside their build). The ride HUD and the menu screens keep their own looks: these
// functions put the offers' behaviours on the objects those builders made and wire the
// buttons, or build the small parts the offers own.
//
//   Menu scene:  BuildAdService(); BuildRewardTimer(); auto store = BuildStoreFreeCoins(box);
//                AttachFreeCoinButtons(host, {store.watch, menuWatch, store.noVideo,
//                                             menuNoVideo, store.wait, store.countdown});
//   Ride scene:  AttachDoubleCoinOffer({...the HUD's DoubleCoin parts...});
// Button names: Btn_Store_Watch_Now, Btn_Store_NoVideo, Btn_Store_Wait, RateUsGo.
// Depends on the offers (rewards/) and platform/ui, services/config.h.
#pragma once

#include "platform/core/game_object.h"
#include "platform/ui/ui_elements.h"

class TalvekDoubleCoin;
class WatchVideoManager;
class RewardedVideoTimeManager;

namespace rewards {

// The "AdManager" object: AdManager, adsIdsInitialize (the settings' ad unit id), the
// consent flow (GDPRScript) and the online-services start. It survives scene loads; a
// second one made by a later load removes itself.
lw::GameObject* BuildAdService();

// The free-coins wait (RewardedVideoTimeManager, the settings' delay) on its own object.
RewardedVideoTimeManager* BuildRewardTimer(lw::Transform* parent = nullptr);

// The HUD's double-coin parts. `panel` is the object the run manager makes active
// (GamePlayManager::DoubleCoin); it gets the offer behaviour.
struct DoubleCoinParts {
  lw::GameObject* panel = nullptr;
  lw::GameObject* dialog = nullptr;  // the offer dialog inside the panel
  lw::GameObject* rewardError = nullptr;
  lw::GameObject* wifiError = nullptr;
  lw::GameObject* finishMenu = nullptr;
  lw::GameObject* topScore = nullptr;  // the new-best badge on the finish panel
  lw::Text* singleScore = nullptr;
  lw::Text* doubleScore = nullptr;
  lw::Text* gameCompleteScore = nullptr;
  lw::Text* gameCompleteTotalScore = nullptr;
  lw::Button* watch = nullptr;   // DoubleWatch
  lw::Button* cancel = nullptr;  // DoubleCancel
};
TalvekDoubleCoin* AttachDoubleCoinOffer(const DoubleCoinParts& parts);

// The coin store's free-coins block: the watch button (Btn_Store_Watch_Now, asks for a
// "freecoins" video once attached), the no-video button (Btn_Store_NoVideo), the wait
// button with its countdown (Btn_Store_Wait) and the rate button (RateUsGo). All three
// state buttons start hidden; the manager sets them.
struct StoreFreeCoins {
  lw::GameObject* root = nullptr;
  lw::GameObject* watch = nullptr;
  lw::GameObject* noVideo = nullptr;
  lw::GameObject* wait = nullptr;
  lw::Text* countdown = nullptr;
  lw::Button* rateUs = nullptr;
};
StoreFreeCoins BuildStoreFreeCoins(lw::Transform* parent);

// The free-coins buttons of the store and the main menu, for WatchVideoManager.
struct FreeCoinButtons {
  lw::GameObject* storeWatch = nullptr;
  lw::GameObject* menuWatch = nullptr;
  lw::GameObject* storeNoVideo = nullptr;
  lw::GameObject* menuNoVideo = nullptr;
  lw::GameObject* storeWait = nullptr;
  lw::Text* countdown = nullptr;
  lw::Button* rateUs = nullptr;  // optional: RateUsGo
};
// Adds WatchVideoManager to `host` and wires the watch buttons (their Button, if any)
// to WatchVideoAds and the rate button to RateUsGo.
WatchVideoManager* AttachFreeCoinButtons(lw::GameObject* host, const FreeCoinButtons& buttons);

}  // namespace rewards
