// What the menu screens ask of other subsystems, in one place: the ad service (is it up,
// refresh whether a rewarded video is ready, show one for a reward kind, the consent form) and the VR
// choice panel's two panels, which the back navigation and the coin store switch.
// Each call is safe when the other side is absent: it does nothing (or returns false /
// null). Depends on rewards/ (ad service, reward events) and the garage's mode screens.
#pragma once

#include <string>

namespace lw {
class GameObject;
}

namespace MenuServices {

bool AdServiceReady();                 // the ad service exists and has started
void UpdateRewardVideoAvailability();  // UpdateRewardVieoAvailableStatus
void RaiseRewardVideoCheck();          // RewardEvents' CheckIfRewaredVideoAvailable
void ShowRewardedVideo(const std::string& rewardKind);  // "freecoins", ...
void ShowConsentForm();  // the ad service's consent form again, to change the answer

lw::GameObject* VrChoicePanel();    // GamePlayModeSelection::Static->gameModeGo
lw::GameObject* GamePadDialogue();  // GamePlayModeSelection::Static->GamePadDialogue

}  // namespace MenuServices
