// WatchVideoManager: the free-coins buttons of the coin store and of the main menu. While
// active it follows RewardEvents and shows the watch buttons (a video is ready), the
// no-video buttons, or the store's wait button with its mm:ss countdown. Its watch
// buttons request a "freecoins" video; RateUsGo opens the game's store page.
// Depends on the ad service, RewardedVideoTimeManager, RewardEvents, platform (UI, OS,
// analytics) and the product settings.
#pragma once

#include "framework/kite_events.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/ui/ui_elements.h"

class WatchVideoManager : public lw::Behaviour {
 public:
  lw::Ref<lw::GameObject> Btn_Store_VideoAvailable;
  lw::Ref<lw::GameObject> Btn_Menu_VideoAvialable;
  lw::Ref<lw::GameObject> Btn_Store_NoAvailable;
  lw::Ref<lw::GameObject> Btn_Menu_NoAvaialable;
  lw::Ref<lw::GameObject> Btn_Store_VideoDelay;
  lw::Ref<lw::GameObject> RateUs;  // not used by the logic
  lw::Ref<lw::Text> countdown;

  void WatchVideoAds();  // requests a "freecoins" video
  // Sets the free-coins buttons from CanWatchedReward and isVideoAvailableToShow.
  void UpdateButtonStatuts(const KiteSender& sender, const KiteEventArgs* args);
  void RateUsGo();  // "RateUsClick", then the game's store page

  // "0m:ss" as the countdown shows it (119.5 s left: "01:59", 65: "01:05").
  static std::string CountdownText(float secondsLeft);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  lw::Routine CountdownRoutine();
};
