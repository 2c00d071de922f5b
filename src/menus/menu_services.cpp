#include "menus/menu_services.h"

#include "menus/game_play_mode_selection.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "rewards/ad_manager.h"
#include "rewards/gdpr_script.h"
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

void ShowConsentForm() {
  AdManager* ads = AdManager::Instance();
  GDPRScript* consent = ads ? ads->GetComponent<GDPRScript>() : nullptr;
  if (!consent) {
    lw::Log::Warning("consent form: no consent flow is running");
    return;
  }
  consent->ShowPrivacyOptions();
}

lw::GameObject* VrChoicePanel() {
  GamePlayModeSelection* choice = GamePlayModeSelection::Static.get();
  return choice ? choice->gameModeGo.get() : nullptr;
}

lw::GameObject* GamePadDialogue() {
  GamePlayModeSelection* choice = GamePlayModeSelection::Static.get();
  return choice ? choice->GamePadDialogue.get() : nullptr;
}

}  // namespace MenuServices
