/*
 * Forwards menu requests to the ad service and looks up the two mode panels. The service and
 * GamePlayModeSelection::Static are fetched anew on every call and nothing is cached, so a service
 * handed in late is used from the next call on.
 */
#include "menus/menu_services.h"

#include "framework/reward_events.h"
#include "menus/game_play_mode_selection.h"
#include "platform/core/class_state.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace {

// A dummy only the class-state check puts in.
class NoAds final : public MenuAdService {
 public:
  bool Ready() const override { return false; }
  void UpdateRewardVideoAvailability() const override {}
  void ShowRewardedVideo(const std::string&) const override {}
  void ShowConsentForm() const override {}
};
// Set stores the bare pointer, so the dummy needs static storage to outlive the check.
const NoAds kNoAds;

// Each engine starts with no ad service handed in.
const lw::ClassState kClassState{lw::ClassSingleton(
    "MenuAdService::current", [] { MenuAdService::Set(nullptr); },
    [] { return MenuAdService::Get() == nullptr; }, [] { MenuAdService::Set(&kNoAds); })};

}  // namespace

namespace MenuServices {

bool AdServiceReady() {
  const MenuAdService* ads = MenuAdService::Get();
  return ads && ads->Ready();
}

void UpdateRewardVideoAvailability() {
  if (const MenuAdService* ads = MenuAdService::Get()) ads->UpdateRewardVideoAvailability();
}

// Goes out as a hub event, so it doesn't depend on MenuAdService::Get().
void RaiseRewardVideoCheck() { KiteEvents::Raise(RewardEvents::CheckIfRewaredVideoAvailable); }

void ShowRewardedVideo(const std::string& rewardKind) {
  if (const MenuAdService* ads = MenuAdService::Get()) ads->ShowRewardedVideo(rewardKind);
}

void ShowConsentForm() {
  const MenuAdService* ads = MenuAdService::Get();
  if (!ads) {
    // The other calls skip a missing service silently; this one leaves a trace in the log.
    lw::Log::Warning("consent form: no consent flow is running");
    return;
  }
  ads->ShowConsentForm();
}

lw::GameObject* VrChoicePanel() {
  GamePlayModeSelection* choice = GamePlayModeSelection::Static.get();
  // Null has two causes: no GamePlayModeSelection, or one whose panel isn't set. Menus::ShowPanel
  // and HidePanel skip null.
  return choice ? choice->gameModeGo.get() : nullptr;
}

lw::GameObject* GamePadDialogue() {
  GamePlayModeSelection* choice = GamePlayModeSelection::Static.get();
  return choice ? choice->GamePadDialogue.get() : nullptr;
}

}  // namespace MenuServices
