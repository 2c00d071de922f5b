// What the menu screens ask of other subsystems, in one place: the ad service (is it up,
// refresh whether a rewarded video is ready, show one for a reward kind, the consent form) and the
// VR choice panel's two panels, which the back navigation and the coin store switch. Each call is
// safe when the other side is absent: it does nothing (or returns false / null). The ad service
// sits above the menus (rewards/), so it hands itself in as a MenuAdService when it wakes. Depends
// on framework (reward events) and the garage's mode screens.
#pragma once

#include <string>

namespace lw {
class GameObject;
}

// The ad service as the menus reach it; the rewards' AdManager hands one in when it wakes,
// and it stays for the engine's life.
class MenuAdService {
 public:
  static const MenuAdService* Get() { return current; }  // null before one is handed in
  static void Set(const MenuAdService* service) { current = service; }

  virtual bool Ready() const = 0;  // exists and has started
  virtual void UpdateRewardVideoAvailability() const = 0;
  virtual void ShowRewardedVideo(const std::string& rewardKind) const = 0;
  virtual void ShowConsentForm() const = 0;

 protected:
  ~MenuAdService() = default;

 private:
  static inline const MenuAdService* current = nullptr;
};

namespace MenuServices {

bool AdServiceReady();                 // the ad service exists and has started
void UpdateRewardVideoAvailability();  // UpdateRewardVieoAvailableStatus
void RaiseRewardVideoCheck();          // RewardEvents' CheckIfRewaredVideoAvailable
void ShowRewardedVideo(const std::string& rewardKind);  // "freecoins", ...
void ShowConsentForm();  // the ad service's consent form again, to change the answer

lw::GameObject* VrChoicePanel();    // GamePlayModeSelection::Static->gameModeGo
lw::GameObject* GamePadDialogue();  // GamePlayModeSelection::Static->GamePadDialogue

}  // namespace MenuServices
