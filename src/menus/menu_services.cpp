/*
 * Forwards menu requests to the live ad manager, the event hub and the VR choice screen. The
 * manager and the screen are looked up anew on each call and tested for null, so no pointer is
 * kept between calls.
 */
#include "menus/menu_services.h"

#include "menus/game_play_mode_selection.h"
#include "platform/core/game_object.h"
#include "rewards/ad_manager.h"
#include "rewards/reward_events.h"

namespace MenuServices {

bool AdServiceReady() { return AdManager::Instance() && AdManager::isAdServiceInitialized; }

void UpdateRewardVideoAvailability() {
  if (AdManager* ads = AdManager::Instance()) ads->UpdateRewardVieoAvailableStatus();
}

void RaiseRewardVideoCheck() { KiteEvents::Raise(RewardEvents::CheckIfRewaredVideoAvailable); }

void ShowRewardedVideo(const std::string& rewardKind) {
  if (AdManager* ads = AdManager::Instance()) ads->RewardedAdShowMultiple(rewardKind);
}

// Null covers two cases, no live choice screen and a screen whose panel field is unset, so callers
// must test the result.
lw::GameObject* VrChoicePanel() {
  GamePlayModeSelection* choice = GamePlayModeSelection::Static.get();
  return choice ? choice->gameModeGo.get() : nullptr;
}

lw::GameObject* GamePadDialogue() {
  GamePlayModeSelection* choice = GamePlayModeSelection::Static.get();
  return choice ? choice->GamePadDialogue.get() : nullptr;
}

}  // namespace MenuServices
