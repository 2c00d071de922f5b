// Scene set-up of the menu: objects, their wiring and the panel tweens.
#include "scenes/menu_scene.h"

#include <memory>

#include "art/sounds.h"
#include "framework/kite_button.h"
#include "framework/kite_tweener.h"
#include "framework/menus_tween_holder.h"
#include "framework/sound_manager.h"
#include "menus/coin_purchase.h"
#include "menus/coins_ui_punch.h"
#include "menus/default_selection.h"
#include "menus/exit_game.h"
#include "menus/main_menu.h"
#include "menus/menu_back_button.h"
#include "menus/car_selection.h"
#include "menus/game_play_mode_selection.h"
#include "menus/level_selection.h"
#include "menus/menu_services.h"
#include "menus/menus.h"
#include "menus/setting_dialog.h"
#include "menus/settings_loader.h"
#include "menus/settings_menu.h"
#include "menus/shortage_notice.h"
#include "menus/total_currency.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/services/config.h"
#include "platform/services/consent.h"
#include "platform/services/video_break.h"
#include "platform/ui/ui_elements.h"
#include "promotion/rating_panel.h"
#include "rewards/rewarded_video_time_manager.h"
#include "rewards/watch_video_manager.h"
#include "scenes/menu_scene_ui.h"

namespace scenes {

namespace {

namespace ui = menu_ui;

constexpr glm::vec4 kMenuBlue{0.07f, 0.10f, 0.18f, 0.96f};
constexpr glm::vec4 kPopupGrey{0.12f, 0.12f, 0.16f, 0.97f};
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kTopLeft{0, 1};
constexpr glm::vec2 kTopRight{1, 1};
constexpr glm::vec2 kBottom{0.5f, 0};
constexpr glm::vec2 kBottomLeft{0, 0};

// What one build of the scene hands from step to step.
struct MenuBuild {
  MenuSceneDef def;
  lw::Transform* canvas = nullptr;
  MainMenu* mainMenu = nullptr;
  MenuBackButton* back = nullptr;
  MenusTweenHolder* tweens = nullptr;
  RewardedVideoTimeManager* timer = nullptr;
  WatchVideoManager* videos = nullptr;
  ShortageNotice* shortage = nullptr;
  GaragePanels garage;
};

// A greyed sign in place of a watch button while no video can be shown (no button, so
// nothing can press it).
lw::GameObject* NoVideoSign(const std::string& name, lw::Transform* parent, const std::string& text,
                            glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  lw::Image* sign =
      ui::Picture(name, parent, "Button", anchor, position, size, {0.3f, 0.3f, 0.35f, 1});
  lw::Text* label =
      ui::Label(name + "_Text", sign->transform(), text, {0.5f, 0.5f}, {0, 0}, size, 24);
  lw::RectTransform::Of(label->gameObject())->Stretch();
  sign->gameObject()->SetActive(false);
  return sign->gameObject();
}

void AddMenuTween(MenusTweenHolder* holder, const char* name, lw::GameObject* panel) {
  if (!panel) return;
  KiteTweener* tween = ui::SlideTweener(panel);
  if (!tween) {
    tween = panel->AddComponent<KiteTweener>();
    tween->timetoFinishTween = 0.35f;
    tween->ease = Ease::EaseOutQuad;
    tween->OutX = 12;
    tween->OutY = 0;
    tween->ValidateSettings();
  }
  holder->MenuTweens.push_back(MenuTween{name, {tween}});
}

// The controller object, the sounds and the wallet bar, then the main menu panel.
void BuildCore(MenuBuild& b) {
  lw::GameObject* manager = lw::NewGameObject(kMenuManager);
  b.mainMenu = manager->AddComponent<MainMenu>();
  b.mainMenu->Download_Bouns_Coins = b.def.downloadBonusCoins;
  b.mainMenu->storeAppUrlPrefix = b.def.links.storeAppUrlPrefix;
  b.mainMenu->developerPageUrl = b.def.links.developerPageUrl;
  b.back = manager->AddComponent<MenuBackButton>();
  b.tweens = manager->AddComponent<MenusTweenHolder>();
  b.timer = manager->AddComponent<RewardedVideoTimeManager>();
  b.timer->RewardDelayValue = b.def.rewardDelaySeconds;
  b.videos = manager->AddComponent<WatchVideoManager>();

  // Sounds come after the main menu, so the first-run volumes are written before the
  // settings loader reads them.
  lw::GameObject* soundRoot = lw::NewGameObject("SoundController");
  auto* sounds = soundRoot->AddComponent<SoundController>();
  for (const char* name : {"Click", "Scroll", "CoinIncrement", "DownloadReward"}) {
    sounds->SingleShotSounds.push_back({name, lw::art::Sound(name), 0.5f});
  }
  lw::GameObject* music = lw::NewGameObject("MainMenuMusic", soundRoot->transform());
  auto* musicSource = music->AddComponent<lw::AudioSource>();
  musicSource->clip = lw::art::Sound("MainMenuMusic");
  musicSource->loop = true;
  soundRoot->AddComponent<SettingsLoader>()->musicSource = musicSource;

  lw::GameObject* canvas = ui::Canvas(kMenuCanvas);
  b.canvas = canvas->transform();

  lw::GameObject* mainPanel = ui::Panel("MainMenu_Panel", b.canvas, kMenuBlue, true);
  lw::Transform* p = mainPanel->transform();
  ui::Label("Title", p, "LEANWAY", kTop, {0, -110}, {800, 90}, 64);
  lw::Button* ride = ui::MenuButton("Btn_Next", p, "RIDE", kCentre, {0, 90}, {320, 80});
  // The first arrow key or d-pad press lands here, again each time the menu comes back.
  if (lw::EventSystem* events = lw::EventSystem::Current())
    events->firstSelected = ride->gameObject();
  mainPanel->AddComponent<DefaultSelection>()->buttonName = [] { return std::string("Btn_Next"); };
  ui::MenuButton("Btn_CoinStore", p, "COIN STORE", kCentre, {0, 0});
  ui::MenuButton("Btn_Option", p, "SETTINGS", kCentre, {0, -80});
  ui::MenuButton("Btn_Exit", p, "QUIT", kCentre, {0, -160});
  constexpr glm::vec2 kSmall{200, 56};
  ui::MenuButton("Btn_VR Mode", p, "VR MODE", kBottomLeft, {24, 30}, kSmall);
  lw::Button* menuVideo =
      ui::MenuButton("Btn_Menu_VideoAvialable", p, "FREE COINS", kBottomLeft, {244, 30}, kSmall);
  b.videos->Btn_Menu_VideoAvialable = menuVideo->gameObject();
  b.videos->Btn_Menu_NoAvaialable =
      NoVideoSign("Menu_NoVideo", p, "NO VIDEO", kBottomLeft, {244, 30}, kSmall);
  ui::MenuButton("RateUS_Btn", p, "RATE US", kBottomLeft, {464, 30}, kSmall);
  ui::MenuButton("Btn_MoreGames", p, "MORE GAMES", kBottomLeft, {684, 30}, kSmall);
  // The maker's other games: a rotating banner with its popup, and the version label.
  promotion::BuildPromotionBanner(p, {1, 0}, {-24, 24}, {300, 120});
  if (lw::Transform* popup = p->Find("PromotionPopUp")) {
    b.mainMenu->MenuPopUpPromotion = popup->gameObject();
  }
  promotion::BuildVersionLabel(p, kBottomLeft, {24, 96}, {160, 32});
  b.mainMenu->MainMenu_Panel = mainPanel;
  AddMenuTween(b.tweens, PanelTween::MainMenu, mainPanel);
}

// The coin store: the free-coins and rating buttons, a list with its scroll bar.
void BuildCoinStore(MenuBuild& b) {
  lw::GameObject* store = ui::Panel("CoinStorePanel", b.canvas, kMenuBlue, false);
  lw::Transform* s = store->transform();
  auto* purchase = store->AddComponent<CoinPurchase>();
  ui::Label("StoreTitle", s, "COIN STORE", kTop, {0, -90}, {600, 70}, 48);
  // Why the store opened, when a locked bike or location cost more than the wallet holds.
  lw::Text* why = ui::Label("ShortageNotice", s, "", kTop, {0, -150}, {900, 44}, 28);
  why->color = {1.0f, 0.78f, 0.25f, 1};
  b.shortage = why->gameObject()->AddComponent<ShortageNotice>();
  b.shortage->label = why;
  why->gameObject()->SetActive(false);
  lw::GameObject* list = ui::Group("StoreList", s);
  lw::Button* watch =
      ui::MenuButton("Btn_Store_Watch_Now", list->transform(), "WATCH A VIDEO: +500", kCentre,
                     {0, 60}, {420, 80}, [purchase] { purchase->GetCoins("Btn_Store_Watch_Now"); });
  WatchVideoManager* videos = b.videos;
  lw::Button* rate = ui::MenuButton("RateUsGo", list->transform(), "RATE US", kCentre, {0, -40},
                                    {420, 80}, [videos] { videos->RateUsGo(); });
  videos->Btn_Store_VideoAvailable = watch->gameObject();
  videos->RateUs = rate->gameObject();
  videos->Btn_Store_NoAvailable = NoVideoSign("Store_NoVideo", list->transform(),
                                              "NO VIDEO RIGHT NOW", kCentre, {0, 60}, {420, 80});
  lw::GameObject* wait =
      NoVideoSign("Store_VideoWait", list->transform(), "", kCentre, {0, 60}, {420, 80});
  videos->Btn_Store_VideoDelay = wait;
  videos->countdown = wait->GetComponentInChildren<lw::Text>(true);
  b.back->StoreScroll = ui::SideScrollbar("StoreScroll", s);
  ui::MenuButton("Btn_Back_CoinStore", s, "BACK", kTopLeft, {24, -24}, {180, 56});
  b.mainMenu->CoinStorePanel = store;
  AddMenuTween(b.tweens, PanelTween::CoinStore, store);
}

void BuildGarage(MenuBuild& b) {
  b.garage = BuildGaragePanels(b.canvas, b.mainMenu->CoinStorePanel.get(), b.def.garage);
  b.mainMenu->CarSelectionPanel = b.garage.garagePanel;
  b.garage.carSelection->shortageNotice = b.shortage;
  b.garage.levelSelection->shortageNotice = b.shortage;
  b.mainMenu->GameModeSelectionPanel = b.garage.modePanel;
  b.mainMenu->LocationSelectionPanel = b.garage.locationPanel;
  b.back->CarSelectionScroll = b.garage.carSelectionScroll;
  b.back->GameModeScroll = b.garage.gameModeScroll;
  b.back->LevelTypeScroll = b.garage.levelTypeScroll;
  AddMenuTween(b.tweens, PanelTween::CarGaragePanel, b.garage.garagePanel);
  AddMenuTween(b.tweens, PanelTween::ModeSelectionPanel, b.garage.modePanel);
  AddMenuTween(b.tweens, PanelTween::LocationSelectionPanel, b.garage.locationPanel);
  AddMenuTween(b.tweens, PanelTween::GameModePanel, b.garage.vrPanel);
  AddMenuTween(b.tweens, PanelTween::GamePadDialogue, b.garage.gamePadDialogue);
  AddMenuTween(b.tweens, PanelTween::GamePadStatusPanel, b.garage.gamePadDialogue);
}

// Settings: music, sound and steering choices, volumes, toggles, resolution, quality and
// (developer builds) the code field; then the privacy panel it opens.
void BuildSettings(MenuBuild& b) {
  lw::GameObject* panel = ui::Panel("SettingPanel", b.canvas, kMenuBlue, false);
  lw::Transform* s = panel->transform();
  ui::Label("SettingsTitle", s, "SETTINGS", kTop, {0, -60}, {600, 70}, 48);

  auto* dialog = panel->AddComponent<SettingDialog>();
  dialog->musicOnSprite = lw::Sprite{"MusicOn"};
  dialog->musicOffSprite = lw::Sprite{"MusicOff"};
  dialog->soundOnSprite = lw::Sprite{"SoundOn"};
  dialog->soundOFfSprite = lw::Sprite{"SoundOff"};
  dialog->Control_On = lw::Sprite{"Control_On"};
  dialog->Control_Off = lw::Sprite{"Control_Off"};
  lw::Button* music = ui::MenuButton("MusicToggle", s, "MUSIC", kTopLeft, {60, -150}, {220, 60},
                                     [dialog] { dialog->musicButonClick(); });
  lw::Button* sound = ui::MenuButton("SoundToggle", s, "SOUND", kTopLeft, {300, -150}, {220, 60},
                                     [dialog] { dialog->soundButtonClick(); });
  dialog->musicImg = music->GetComponent<lw::Image>();
  dialog->soundImg = sound->GetComponent<lw::Image>();
  const char* steerCaptions[3] = {"TILT", "ARROWS", "WHEEL"};
  lw::Button* steer[3] = {};
  for (int i = 0; i < 3; ++i) {
    steer[i] = ui::MenuButton("Control_" + std::to_string(i), s, steerCaptions[i], kTopLeft,
                              {60.0f + 190.0f * static_cast<float>(i), -240}, {170, 60},
                              [dialog, i] { dialog->ControllerTypeSet(i); });
  }
  dialog->TiltImg = steer[0]->GetComponent<lw::Image>();
  dialog->ArrowImg = steer[1]->GetComponent<lw::Image>();
  dialog->SteeringImg = steer[2]->GetComponent<lw::Image>();
  dialog->BtnArrow = steer[1];
  dialog->BtnSteering = steer[2];

  auto* more = panel->AddComponent<SettingsMenu>();
  more->activateCheats = b.def.activateCheats;
  more->engineVolume =
      ui::LabelledSlider("EngineVolumeSlider", s, "ENGINE", kTopRight, {-100, -150}, 0, 1);
  more->musicVolume =
      ui::LabelledSlider("MusicVolumeSlider", s, "MUSIC VOL.", kTopRight, {-100, -210}, 0, 1);
  more->engineVolume->onValueChanged.AddListener([more](float) { more->SetEngineVolume(); });
  more->musicVolume->onValueChanged.AddListener([more](float) { more->SetMusicVolume(); });
  more->showDistance =
      ui::LabelledToggle("ShowDistanceToggle", s, "SHOW DISTANCE", kTopRight, {-100, -290});
  more->coinAudio = ui::LabelledToggle("CoinAudioToggle", s, "COIN AUDIO", kTopRight, {-100, -350});
  more->showDistance->onValueChanged.AddListener([more](bool) { more->SetShowDistance(); });
  more->coinAudio->onValueChanged.AddListener([more](bool) { more->SetCoinAudio(); });
  more->currentResolution =
      ui::Label("ResolutionLabel", s, "500", kBottomLeft, {140, 230}, {200, 50});
  const char* resolutions[3] = {"Res_500", "Res_720P", "Res_1080P"};
  for (int i = 0; i < 3; ++i) {
    ui::MenuButton(resolutions[i], s, resolutions[i] + 4, kBottomLeft,
                   {340.0f + 170.0f * static_cast<float>(i), 230}, {150, 50},
                   [more, i] { more->SetResolution(i); });
  }
  more->currentQuality = ui::Label("QualityLabel", s, "Medium", kBottomLeft, {140, 160}, {200, 50});
  const std::pair<const char*, int> qualities[3] = {
      {"Quality_Low", 0}, {"Quality_Medium", 3}, {"Quality_High", 5}};
  for (int i = 0; i < 3; ++i) {
    const int level = qualities[i].second;
    ui::MenuButton(qualities[i].first, s, qualities[i].first + 8, kBottomLeft,
                   {340.0f + 170.0f * static_cast<float>(i), 160}, {150, 50},
                   [more, level] { more->SetQualityLevel(level); });
  }
  if (b.def.activateCheats) {
    lw::GameObject* field = lw::NewGameObject("CheatBox", s);
    lw::RectTransform::Of(field)->Place(kBottomLeft, {1000, 230}, {260, 50});
    field->AddComponent<lw::Image>()->color = {0.9f, 0.9f, 0.9f, 1};
    auto* input = field->AddComponent<lw::InputField>();
    input->textComponent =
        ui::Label("CheatText", field->transform(), "", kCentre, {0, 0}, {250, 44}, 22);
    input->onEndEdit.AddListener([more](const std::string&) { more->EnterCheat(); });
    more->cheatBox = input;
    ui::MenuButton("CheatEnter", s, "ENTER", kBottomLeft, {1000, 160}, {160, 50},
                   [more] { more->EnterCheat(); });
  }
  ui::MenuButton("Btn_Privacy", s, "PRIVACY", kBottom, {0, 70}, {240, 56});
  ui::MenuButton("Btn_Back_SettingPanel", s, "BACK", kTopLeft, {24, -24}, {180, 56});
  b.mainMenu->SettingPanel = panel;
  AddMenuTween(b.tweens, PanelTween::SettingPanel, panel);

  lw::GameObject* privacy = ui::Panel("PrivacyPanel", b.canvas, kPopupGrey, false);
  lw::Transform* pp = privacy->transform();
  ui::Label("PrivacyText", pp,
            "Leanway keeps your progress on this device only. Analytics events carry no "
            "personal data. Reward videos come from an advertising partner: AD CHOICES sets "
            "whether they may be chosen from data about this device.",
            kCentre, {0, 110}, {900, 200}, 26);
  // The consent form's "you can change this later in the settings" leads here.
  ui::MenuButton("Btn_AdChoices", pp, "AD CHOICES", kCentre, {0, -20}, {300, 64},
                 [] { MenuServices::ShowConsentForm(); });
  // Closes the panel; "OK", so it is not taken for an answer about ads.
  ui::MenuButton("GDPR_Yes", pp, "OK", kCentre, {-150, -120}, {240, 64});
  lw::Button* policyBack =
      ui::MenuButton("P.Policy_Panel", pp, "BACK", kCentre, {150, -120}, {240, 64});
  b.mainMenu->PrivacyPanel = privacy;
  b.mainMenu->backBtnSetting = policyBack->gameObject();
  AddMenuTween(b.tweens, PanelTween::PrivacyPanel, privacy);
}

// The quit panel and the popups, over everything else.
void BuildQuitAndPopups(MenuBuild& b) {
  lw::GameObject* quit = ui::Panel("QuitPanel_Normal", b.canvas, kPopupGrey, false);
  lw::Transform* q = quit->transform();
  auto* exit = quit->AddComponent<ExitGame>();
  exit->Quit_Promo_link1 = b.def.links.quitPromoLink1;
  exit->Quit_Promo_link2 = b.def.links.quitPromoLink2;
  ui::Label("QuitText", q, "LEAVE THE GAME?", kCentre, {0, 150}, {800, 80}, 44);
  ui::MenuButton("Btn_Yes_QuitPanel", q, "YES", kCentre, {-150, 40}, {240, 70});
  ui::MenuButton("Btn_No_QuitPanel", q, "NO", kCentre, {150, 40}, {240, 70});
  ui::MenuButton("Quit_Promo_Game_01", q, "MORE RIDES", kCentre, {-150, -120}, {240, 64});
  ui::MenuButton("Quit_Promo_Game_02", q, "MORE GAMES", kCentre, {150, -120}, {240, 64});
  b.mainMenu->QuitPanel_Normal = quit;
  AddMenuTween(b.tweens, PanelTween::QuitPanelNormal, quit);

  MainMenu* menu = b.mainMenu;
  lw::GameObject* vrIntro = ui::Panel("FirstTime_VR_Mode", b.canvas, kPopupGrey, false);
  ui::Label("VrIntroText", vrIntro->transform(),
            "Ride in VR: put the phone in a viewer and lean your head to steer.", kCentre, {0, 80},
            {900, 160}, 30);
  ui::MenuButton("FirtTime_VRMode", vrIntro->transform(), "GOT IT", kCentre, {0, -100}, {260, 70});
  menu->FirstTime_VR_Mode = vrIntro;

  lw::GameObject* bonus = ui::Panel("FirstTime_Bouns", b.canvas, kPopupGrey, false);
  ui::Label("BonusText", bonus->transform(), "THANKS FOR DOWNLOADING!", kCentre, {0, 80},
            {900, 120}, 36);
  ui::MenuButton("Download_Bouns", bonus->transform(), "COLLECT", kCentre, {0, -100}, {260, 70});
  menu->FirstTime_Bouns = bonus;

  lw::GameObject* offer = ui::Panel("Reward_Offer", b.canvas, kPopupGrey, false);
  ui::Label("OfferText", offer->transform(), "WATCH A VIDEO FOR 500 COINS?", kCentre, {0, 80},
            {900, 120}, 36);
  ui::MenuButton("RewardOfferWatch", offer->transform(), "WATCH", kCentre, {-150, -100}, {240, 70},
                 [menu] { menu->WatchRewardforCoins(); });
  ui::MenuButton("RewardOfferClose", offer->transform(), "LATER", kCentre, {150, -100}, {240, 70},
                 [menu] { menu->DisableRewardOffer(); });
  menu->Reward_Offer = offer;
}

// The wallet bar on top of every screen: the balance (counting), the streak label and
// the coin button that opens the store.
void BuildWalletBar(MenuBuild& b) {
  lw::GameObject* bar = lw::NewGameObject("WalletBar", b.canvas);
  lw::RectTransform::Of(bar)->Place(kTopRight, {-24, -20}, {300, 64});
  bar->AddComponent<lw::Image>()->color = {0, 0, 0, 0.55f};
  // The coin button opens the store and, on release, punches the streak label.
  lw::Button* coinButton =
      ui::MenuButton("Btn_CoinBg", bar->transform(), "+", {0, 0.5f}, {4, 0}, {56, 56});
  auto* punchCall = coinButton->gameObject()->GetComponent<KiteButton>();
  punchCall->SelectedButtonType = ButtonType::KiteTweenScriptCall;
  punchCall->kiteActionScriptIDName = "atomPunch";
  lw::Text* label =
      ui::Label(kCoinLabel, bar->transform(), "0", {0.5f, 0.5f}, {30, 0}, {220, 56}, 34);
  auto* pulse = label->gameObject()->AddComponent<KiteTweener>();
  pulse->selectedType = TweenerType::Scale;
  pulse->tweenBegin = glm::vec3(1.15f, 1.15f, 1);
  pulse->tweenFinish = glm::vec3(1);
  pulse->ScaleAmount = 1.15f;
  pulse->timetoFinishTween = 0.15f;
  pulse->ease = Ease::EaseOutQuad;
  pulse->canDisableScript = true;
  auto* wallet = label->gameObject()->AddComponent<TotalCurrency>();
  wallet->firstTimeCash = b.def.firstTimeCash;
  wallet->TotalCurrencytext = label;
  wallet->developerKeys = b.def.developerKeys;
  wallet->developerKeyCoins = b.def.developerKeyCoins;

  lw::Text* streak =
      ui::Label("CoinStreak", bar->transform(), " ", {0.5f, 0}, {60, -44}, {140, 40}, 28);
  auto* punch = streak->gameObject()->AddComponent<KiteTweener>();
  punch->selectedType = TweenerType::Scale;
  punch->tweenBegin = glm::vec3(1.4f, 1.4f, 1);
  punch->tweenFinish = glm::vec3(1);
  punch->PlayTweenOnStart = false;
  punch->timetoFinishTween = 0.2f;
  streak->gameObject()->AddComponent<CoinsUiPunch>()->ui = streak;
}

// The back key closes what lies over the screens first, topmost first. The first-run
// popups close as their button does, so Escape still grants their bonus.
void WireBackKeyOverlays(MenuBuild& b) {
  auto open = [](lw::Ref<lw::GameObject> go) {
    return [go] { return go && go->activeInHierarchy(); };
  };
  auto openByName = [](const char* name) {
    return [name] {
      lw::GameObject* go = lw::GameObject::Find(name);
      return go && go->activeInHierarchy();
    };
  };
  auto hide = [](lw::Ref<lw::GameObject> go) {
    return [go] {
      if (go) go->SetActive(false);
    };
  };
  auto press = [](const char* button) { return [button] { KiteButton::buttonDown.Raise(button); }; };
  MainMenu* menu = b.mainMenu;
  std::vector<BackKeyOverlay>& list = b.back->overlays;
  // A full-screen video and the consent form wait for their own buttons.
  list.push_back({openByName(lw::kVideoBreakName), nullptr});
  list.push_back({openByName(lw::kConsentFormName), nullptr});
  list.push_back({open(menu->Reward_Offer), [menu] { menu->DisableRewardOffer(); }});
  list.push_back({open(menu->FirstTime_Bouns), press("Download_Bouns")});
  list.push_back({open(menu->FirstTime_VR_Mode), press("FirtTime_VRMode")});
  list.push_back({open(menu->MenuPopUpPromotion), [menu] { menu->ClosePopUpPromoAds(); }});
  list.push_back({open(b.garage.controlPanel), hide(b.garage.controlPanel)});
  if (GamePlayModeSelection* choice = b.garage.gamePlayModeSelection) {
    list.push_back({open(choice->noGamePadConnect), hide(choice->noGamePadConnect)});
  }
}

}  // namespace

std::vector<lw::SceneStep> MenuSceneSteps(MenuSceneDef def) {
  auto b = std::make_shared<MenuBuild>();
  b->def = std::move(def);
  return {
      [b] { BuildCore(*b); },
      [b] { BuildCoinStore(*b); },
      [b] { BuildGarage(*b); },
      [b] { BuildSettings(*b); },
      [b] {
        BuildQuitAndPopups(*b);
        BuildWalletBar(*b);
        WireBackKeyOverlays(*b);
      },
  };
}

MenuSceneDef MenuSceneFromProduct() {
  const lw::ProductSettings& product = lw::ProductConfig::Get();
  MenuSceneDef def;
  def.links.storeAppUrlPrefix = product.links.storePageUrlPrefix;
  def.links.developerPageUrl = product.links.developerPageUrl;
  def.links.quitPromoLink1 = product.links.quitPromoLink1;
  def.links.quitPromoLink2 = product.links.quitPromoLink2;
  def.developerKeys = product.developer.walletDeveloperKeys;
  def.activateCheats = product.developer.activateCheats;
  def.developerKeyCoins = product.developer.walletKeyCoins;
  def.rewardDelaySeconds = product.ads.rewardDelaySeconds;
  return def;
}

lw::SceneDef MenuScene() {
  return {"Menu", [] { return MenuSceneSteps(MenuSceneFromProduct()); }};
}

lw::SceneDef MenuScene(MenuSceneDef def) {
  return {"Menu", [def] { return MenuSceneSteps(def); }};
}

}  // namespace scenes
