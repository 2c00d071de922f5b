// Scene builders for the rewarded offers.
#include "rewards/reward_panels.h"

#include "art/ui_style.h"
#include "framework/product_config.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "rewards/ad_manager.h"
#include "rewards/ads_ids_initialize.h"
#include "rewards/gdpr_script.h"
#include "rewards/initialize_online_services.h"
#include "rewards/rewarded_video_time_manager.h"
#include "rewards/talvek_double_coin.h"
#include "rewards/watch_video_manager.h"

namespace rewards {

namespace style = art::style;
using lw::ui_build::kCentre;
using lw::ui_build::Node;
using lw::ui_build::OnClick;
using style::Caption;
using style::Tone;

// Puts the whole ad service on one object inside a single build. adsIdsInitialize copies its id to
// AdManager in Awake, and only the first time in a program, so the id has to be on the component
// before that Awake runs.
lw::GameObject* BuildAdService() {
  lw::Engine& engine = lw::Engine::current();
  engine.BeginBuild();
  lw::GameObject* go = engine.CreateGameObject("AdManager");
  // The id first: the service's start completes later and loads with it.
  go->AddComponent<adsIdsInitialize>()->RewardedAdUnitId =
      ProductConfig::Get().ads.rewardedAdUnitId;
  go->AddComponent<AdManager>();
  go->AddComponent<GDPRScript>();
  go->AddComponent<InitializeOnlineServices>();
  engine.EndBuild();
  return go;
}

RewardedVideoTimeManager* BuildRewardTimer(lw::Transform* parent) {
  lw::Engine& engine = lw::Engine::current();
  engine.BeginBuild();
  lw::GameObject* go = engine.CreateGameObject("RewardedVideoTimeManager", parent);
  auto* timer = go->AddComponent<RewardedVideoTimeManager>();
  // The timer's Start copies this value into delayTime, the wait length it uses, so it is set
  // before the build ends. A change made later counts only after stopRewardTimer copies it again.
  timer->RewardDelayValue = ProductConfig::Get().ads.rewardDelaySeconds;
  engine.EndBuild();
  return timer;
}

// Without a panel there is nothing to carry the offer, so the result is null and no button is
// wired. The score labels must be in place before the panel is enabled: OnEnable fills SingleScore
// and DoubleScore at that moment and silently skips an empty one.
TalvekDoubleCoin* AttachDoubleCoinOffer(const DoubleCoinParts& parts) {
  if (!parts.panel) return nullptr;
  auto* offer = parts.panel->AddComponent<TalvekDoubleCoin>();
  offer->DoubleCoinDialouge = parts.dialog;
  offer->RewardErrorDialouge = parts.rewardError;
  offer->WifiErrorDialouge = parts.wifiError;
  offer->finishMenu = parts.finishMenu;
  offer->TopScore = parts.topScore;
  offer->SingleScore = parts.singleScore;
  offer->DoubleScore = parts.doubleScore;
  offer->GameCompleteScore = parts.gameCompleteScore;
  offer->GameCompleteTotalScore = parts.gameCompleteTotalScore;
  // Either button may be pressed after the offer has completed; both handlers test the offer's
  // open state first, so a late press can't credit the wallet twice.
  OnClick(parts.watch, offer, [](TalvekDoubleCoin& o) { o.WatchVideoDoublCoin(); });
  OnClick(parts.cancel, offer, [](TalvekDoubleCoin& o) { o.CancelDialouge(); });
  return offer;
}

// The watch, no-video and wait buttons share one position and size, as three states of a single
// button, so at most one should be active at a time.
StoreFreeCoins BuildStoreFreeCoins(lw::Transform* parent) {
  StoreFreeCoins out;
  out.root = Node("StoreFreeCoins", parent);
  lw::Transform* r = out.root->transform();
  out.watch = style::Button("Btn_Store_Watch_Now", r, kCentre, {0, 40}, {320, 70},
                            Caption("WATCH VIDEO +500"), Tone::Primary)
                  ->gameObject();
  out.noVideo = style::Button("Btn_Store_NoVideo", r, kCentre, {0, 40}, {320, 70},
                              Caption("NO VIDEO NOW"), Tone::Secondary)
                    ->gameObject();
  // This one only informs the player, so it takes no presses.
  out.noVideo->GetComponent<lw::Button>()->interactable = false;
  out.wait = style::Button("Btn_Store_Wait", r, kCentre, {0, 40}, {320, 70}, {}, Tone::Secondary)
                 ->gameObject();
  // The wait button has an empty caption and this label covers its full size instead. The starting
  // text equals the timer's default of 120 seconds (2 minutes); a different delay in the settings
  // doesn't change it here.
  out.countdown = style::Label("Countdown", out.wait->transform(), "02:00", style::Role::Number,
                               kCentre, {0, 0}, {320, 70}, 30);
  out.rateUs = style::Button("RateUsGo", r, kCentre, {0, -50}, {320, 60}, Caption("RATE US"),
                             Tone::Secondary);
  // The rate button is left out of this list, so it stays visible whichever state is shown.
  for (lw::GameObject* go : {out.watch, out.noVideo, out.wait}) go->SetActive(false);
  return out;
}

// A null host gives null and leaves the buttons unwired. The store's parts come from
// BuildStoreFreeCoins, the menu's from the caller.
WatchVideoManager* AttachFreeCoinButtons(lw::GameObject* host, const FreeCoinButtons& b) {
  if (!host) return nullptr;
  auto* manager = host->AddComponent<WatchVideoManager>();
  manager->Btn_Store_VideoAvailable = b.storeWatch;
  manager->Btn_Menu_VideoAvialable = b.menuWatch;
  manager->Btn_Store_NoAvailable = b.storeNoVideo;
  manager->Btn_Menu_NoAvaialable = b.menuNoVideo;
  manager->Btn_Store_VideoDelay = b.storeWait;
  manager->countdown = b.countdown;
  // The main menu's watch button opens the menu's reward offer first, so only the
  // store's asks for the video itself.
  if (b.storeWatch) {
    OnClick(b.storeWatch->GetComponent<lw::Button>(), manager,
            [](WatchVideoManager& m) { m.WatchVideoAds(); });
  }
  OnClick(b.rateUs, manager, [](WatchVideoManager& m) { m.RateUsGo(); });
  return manager;
}

}  // namespace rewards
