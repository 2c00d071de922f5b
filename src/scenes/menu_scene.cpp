// Scene set-up of the menu: objects, their wiring and the panel tweens.
#include "scenes/menu_scene.h"

#include <memory>

#include "art/menu_stage.h"
#include "art/sounds.h"
#include "framework/kite_button.h"
#include "framework/kite_tweener.h"
#include "framework/menus_tween_holder.h"
#include "framework/pref_values.h"
#include "framework/product_config.h"
#include "framework/sound_manager.h"
#include "menus/car_selection.h"
#include "menus/coin_purchase.h"
#include "menus/coins_ui_punch.h"
#include "menus/default_selection.h"
#include "menus/exit_game.h"
#include "menus/game_play_mode_selection.h"
#include "menus/level_selection.h"
#include "menus/main_menu.h"
#include "menus/menu_back_button.h"
#include "menus/menu_backdrop.h"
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
#include "platform/services/consent.h"
#include "platform/services/video_break.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_elements.h"
#include "promotion/rating_panel.h"
#include "rewards/rewarded_video_time_manager.h"
#include "rewards/watch_video_manager.h"
#include "scenes/menu_scene_ui.h"

namespace {

namespace ui = menu_ui;
namespace style = art::style;
using style::Role;
using style::Tone;

constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kTopLeft{0, 1};
constexpr glm::vec2 kTopRight{1, 1};
constexpr glm::vec2 kBottom{0.5f, 0};
constexpr glm::vec2 kBottomLeft{0, 0};
constexpr glm::vec2 kLeft{0, 0.5f};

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
  return style::Sign(name, parent, text, anchor, position, size);
}

// A popup over the menu: the dimmed menu, a box with its message and buttons.
// `screen`: a screen of its own (what it replaces is hidden), on the backdrop. The title
// (none when empty) sits at the top of the box, the message under it, the buttons go at
// the bottom.
lw::GameObject* Popup(const std::string& name, lw::Transform* parent, const std::string& title,
                      const std::string& textName, const std::string& text, glm::vec2 boxSize,
                      lw::Transform*& box, bool screen = false) {
  lw::GameObject* root = ui::Panel(name, parent, false, screen);
  if (!screen) root->GetComponent<lw::Image>()->color = style::kDim;
  box = style::Box("Box", root->transform(), kCentre, {0, 0}, boxSize)->transform();
  if (!title.empty()) {
    style::Label(name + "Title", box, title, Role::Title, kTop, {0, -28}, {boxSize.x - 80, 64}, 48);
  }
  // Short lines read as a heading, sentences as body text.
  const bool sentence = text.size() > 32;
  const float top = title.empty() ? 40 : 104;
  const float height = title.empty() ? boxSize.y * 0.3f : boxSize.y * 0.75f - top - 40;
  style::Label(textName, box, text, sentence ? Role::Body : Role::Heading, kTop, {0, -top},
               {boxSize.x - 80, height}, sentence ? 28 : 40);
  return root;
}

// Registers a panel's slide under the name by which the tween holder looks it up. A null panel is
// skipped, so an absent optional panel leaves no entry behind. A tweener already on the panel is
// reused, which lets one panel be registered under several names without gaining a second tweener
// that would fight over its position.
void AddMenuTween(MenusTweenHolder* holder, const char* name, lw::GameObject* panel) {
  if (!panel) return;
  KiteTweener* tween = ui::SlideTweener(panel);
  // Panels made by ui::Panel already carry a tweener. This branch serves panels built elsewhere
  // and gives them the same time, ease and offsets, so every screen slides alike; keep the two
  // sets of values in step.
  if (!tween) {
    tween = panel->AddComponent<KiteTweener>();
    tween->timetoFinishTween = 0.35f;
    tween->ease = Ease::EaseOutQuad;
    tween->OutX = 12;
    tween->OutY = 0;
    tween->ValidateSettings();
  }
  // The entry holds a list of tweeners, here with just one in it.
  holder->MenuTweens.push_back(MenuTween{name, {tween}});
}

// The game's name beside its emblem, top left.
void BuildLogo(lw::Transform* panel) {
  lw::GameObject* logo = ui::Group("Logo", panel);
  lw::RectTransform::Of(logo)->Place(kTopLeft, {70, -36}, {600, 150});
  lw::Image* emblem =
      style::Picture("LogoEmblem", logo->transform(), "logo_emblem", {0, 0.5f}, {0, 0}, {150, 150});
  emblem->preserveAspect = true;
  emblem->raycastTarget = false;
  style::Label("Title", logo->transform(), "LEANWAY", Role::Title, {0, 0.5f}, {172, 14}, {430, 96},
               88, lw::TextAnchor::MiddleLeft);
  style::Label("TitleStrap", logo->transform(), "HIGHWAY RIDER", Role::Heading, {0, 0.5f},
               {176, -48}, {430, 36}, 28, lw::TextAnchor::MiddleLeft, style::kGold);
}

// The stage behind the main menu and the garage: the chosen bike turning under a dusk
// sky, far from the garage's own turntables.
void BuildBackdrop(MenuBuild& b) {
  art::MenuStage stage = art::BuildMenuStage({-1000, 0, 0});
  auto* backdrop = stage.root->AddComponent<MenuBackdrop>();
  backdrop->stageCamera = stage.camera;
  backdrop->turntable = stage.turntable;
  backdrop->showWith = {b.mainMenu->MainMenu_Panel, b.garage.garagePanel};
  backdrop->floor = stage.floor;
  backdrop->skyOnly = {b.garage.garagePanel};
}

// The controller object, the sounds and the wallet bar, then the main menu panel.
void BuildCore(MenuBuild& b) {
  art::ApplyStageLook();  // a ride leaves its own sky behind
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
    sounds->SingleShotSounds.push_back({name, art::Sound(name), 0.5f});
  }
  lw::GameObject* music = lw::NewGameObject("MainMenuMusic", soundRoot->transform());
  auto* musicSource = music->AddComponent<lw::AudioSource>();
  musicSource->clip = art::Sound("MainMenuMusic");
  musicSource->loop = true;
  soundRoot->AddComponent<SettingsLoader>()->musicSource = musicSource;

  lw::GameObject* canvas = ui::Canvas(kMenuCanvas);
  b.canvas = canvas->transform();

  // See-through, over the stage's turning bike; the shade keeps the buttons readable.
  lw::GameObject* mainPanel = ui::Panel("MainMenu_Panel", b.canvas, true, false);
  lw::Transform* p = mainPanel->transform();
  lw::GameObject* shade = lw::ui_build::Stretched("MenuShade", p, {0, 0}, {0.62f, 1});
  lw::ui_build::AddImage(shade, "menu_shade", {1, 1, 1, 1}, false);
  lw::RectTransform::Of(shade)->reachesCutout = true;
  BuildLogo(p);
  lw::Button* ride = ui::MenuButton("Btn_Next", p, "RIDE", kLeft, {80, 50}, {340, 88});
  // The first arrow key or d-pad press lands here, again each time the menu comes back.
  if (lw::EventSystem* events = lw::EventSystem::current())
    events->firstSelected = ride->gameObject();
  mainPanel->AddComponent<DefaultSelection>()->buttonName = [] { return std::string("Btn_Next"); };
  constexpr glm::vec2 kColumn{300, 64};
  ui::MenuButton("Btn_CoinStore", p, style::Caption("COIN STORE", "coin"), kLeft, {100, -36},
                 kColumn, {}, Tone::Secondary);
  ui::MenuButton("Btn_Option", p, "SETTINGS", kLeft, {100, -112}, kColumn, {}, Tone::Secondary);
  ui::MenuButton("Btn_Exit", p, "QUIT", kLeft, {100, -188}, kColumn, {}, Tone::Secondary);
  constexpr glm::vec2 kSmall{200, 56};
  ui::MenuButton("Btn_VR Mode", p, "VR MODE", kBottomLeft, {24, 30}, kSmall, {}, Tone::Quiet);
  lw::Button* menuVideo =
      ui::MenuButton("Btn_Menu_VideoAvialable", p, style::Caption("FREE COINS", "coin"),
                     kBottomLeft, {244, 30}, kSmall, {}, Tone::Primary);
  b.videos->Btn_Menu_VideoAvialable = menuVideo->gameObject();
  b.videos->Btn_Menu_NoAvaialable =
      NoVideoSign("Menu_NoVideo", p, "NO VIDEO", kBottomLeft, {244, 30}, kSmall);
  ui::MenuButton("RateUS_Btn", p, style::Caption("RATE US", "star"), kBottomLeft, {464, 30}, kSmall,
                 {}, Tone::Quiet);
  ui::MenuButton("Btn_MoreGames", p, "MORE GAMES", kBottomLeft, {684, 30}, kSmall, {}, Tone::Quiet);
  // The maker's other games: a rotating banner with its popup, and the version label.
  promotion::BuildPromotionBanner(p, {1, 0}, {-24, 24}, {300, 120});
  if (lw::Transform* popup = p->Find("PromotionPopUp")) {
    b.mainMenu->MenuPopUpPromotion = popup->gameObject();
  }
  promotion::BuildVersionLabel(p, kBottomLeft, {24, 96}, {160, 32});
  b.mainMenu->MainMenu_Panel = mainPanel;
  AddMenuTween(b.tweens, PanelTween::MainMenu, mainPanel);
}

// The coin store: two offer cards (free coins for a video, coins for a rating) in a list
// with its scroll bar.
lw::GameObject* StoreCard(const std::string& name, lw::Transform* list, float x,
                          const std::string& title, const std::string& amount) {
  // Low enough to leave the title and the shortage notice a line of their own.
  lw::GameObject* card = lw::ui_build::Placed(name, list, kCentre, {x, -40}, {340, 360});
  style::AddCard(card);
  lw::Transform* c = card->transform();
  style::Spanned("Title", c, title, Role::Heading, {0.06f, 0.8f}, {0.94f, 0.95f}, 32);
  style::Picture("Coin", c, "coin", {0.5f, 0.5f}, {-70, 40}, {84, 84});
  style::Label("Amount", c, amount, Role::Number, {0.5f, 0.5f}, {50, 40}, {150, 80}, 54,
               lw::TextAnchor::MiddleLeft, style::kGold);
  return card;
}

void BuildCoinStore(MenuBuild& b) {
  lw::GameObject* store = ui::Panel("CoinStorePanel", b.canvas, false);
  lw::Transform* s = store->transform();
  auto* purchase = store->AddComponent<CoinPurchase>();
  style::Label("StoreTitle", s, "COIN STORE", Role::Title, kTop, {0, -90}, {600, 80});
  // Why the store opened, when a locked bike or location cost more than the wallet holds.
  lw::Text* why = style::Label("ShortageNotice", s, "", Role::Caption, kTop, {0, -172}, {900, 44},
                               28, lw::TextAnchor::MiddleCenter, style::kGold);
  b.shortage = why->gameObject()->AddComponent<ShortageNotice>();
  b.shortage->label = why;
  why->gameObject()->SetActive(false);
  lw::GameObject* list = ui::Group("StoreList", s);
  lw::Transform* l = list->transform();
  lw::Transform* video = StoreCard("StoreVideoCard", l, -190, "FREE COINS", "+500")->transform();
  lw::Transform* rating = StoreCard("StoreRateCard", l, 190, "RATE THE GAME", "5")->transform();
  rating->Find("Coin")->GetComponent<lw::Image>()->sprite = lw::Sprite{"star"};
  rating->Find("Coin")->GetComponent<lw::Image>()->color = style::kGold;
  rating->Find("Amount")->GetComponent<lw::Text>()->text = "STARS";
  lw::Button* watch = ui::MenuButton(
      "Btn_Store_Watch_Now", video, style::Caption("WATCH", "arrow"), kBottom, {0, 36}, {280, 76},
      [purchase] { purchase->GetCoins("Btn_Store_Watch_Now"); }, Tone::Primary);
  WatchVideoManager* videos = b.videos;
  lw::Button* rate = ui::MenuButton(
      "RateUsGo", rating, style::Caption("RATE US", "star"), kBottom, {0, 36}, {280, 76},
      [videos] { videos->RateUsGo(); }, Tone::Secondary);
  videos->Btn_Store_VideoAvailable = watch->gameObject();
  videos->RateUs = rate->gameObject();
  videos->Btn_Store_NoAvailable =
      NoVideoSign("Store_NoVideo", video, "NO VIDEO RIGHT NOW", kBottom, {0, 36}, {280, 76});
  lw::GameObject* wait = NoVideoSign("Store_VideoWait", video, "", kBottom, {0, 36}, {280, 76});
  videos->Btn_Store_VideoDelay = wait;
  videos->countdown = wait->GetComponentInChildren<lw::Text>(true);
  // The list's scroll bar (the back navigation resets it) shows only when the offers do
  // not fit: two cards always do, and an empty bar only looked broken.
  lw::Scrollbar* bar = style::Scrollbar("StoreScroll", s, {0.2f, 0.1f}, {0.8f, 0.12f},
                                        lw::ScrollbarDirection::LeftToRight);
  bar->SetSize(1);
  bar->gameObject()->SetActive(false);
  b.back->StoreScroll = bar;
  ui::MenuButton("Btn_Back_CoinStore", s, style::Caption("BACK", "arrow", 180), kTopLeft, {24, -24},
                 {180, 56}, {}, Tone::Secondary);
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

// A choice button with its mark in the corner (the image the settings switch between
// Control_On and Control_Off).
lw::Image* ChoiceMark(lw::Button* button) {
  return style::Tick("Mark", button->transform(), kTopRight, {8, 8}, 30);
}

// Settings: two columns of rows, each an icon or a caption with its value beside it
// (music, sound and steering on the left, volumes and switches on the right), then
// resolution and quality, each with its current value; the privacy panel it opens.
void BuildSettings(MenuBuild& b) {
  lw::GameObject* panel = ui::Panel("SettingPanel", b.canvas, false);
  lw::Transform* s = panel->transform();
  style::Label("SettingsTitle", s, "SETTINGS", Role::Title, kTop, {0, -60}, {600, 80});

  auto* dialog = panel->AddComponent<SettingDialog>();
  dialog->musicOnSprite = lw::Sprite{"MusicOn"};
  dialog->musicOffSprite = lw::Sprite{"MusicOff"};
  dialog->soundOnSprite = lw::Sprite{"SoundOn"};
  dialog->soundOFfSprite = lw::Sprite{"SoundOff"};
  dialog->Control_On = lw::Sprite{"Control_On"};
  dialog->Control_Off = lw::Sprite{"Control_Off"};
  // Music and sound: the icon (which the dialog switches on and off) beside its caption.
  lw::Button* music = ui::MenuButton(
      "MusicToggle", s, style::Caption("MUSIC", "MusicOn"), kTopLeft, {60, -130}, {265, 64},
      [dialog] { dialog->musicButonClick(); }, Tone::Quiet);
  lw::Button* sound = ui::MenuButton(
      "SoundToggle", s, style::Caption("SOUND", "SoundOn"), kTopLeft, {345, -130}, {265, 64},
      [dialog] { dialog->soundButtonClick(); }, Tone::Quiet);
  dialog->musicImg = music->transform()->Find("Icon")->gameObject()->GetComponent<lw::Image>();
  dialog->soundImg = sound->transform()->Find("Icon")->gameObject()->GetComponent<lw::Image>();
  style::Label("SteeringCaption", s, "STEERING", Role::Caption, kTopLeft, {60, -214}, {550, 36}, 24,
               lw::TextAnchor::MiddleLeft, style::kInkMuted);
  const std::pair<const char*, const char*> steerFaces[3] = {
      {"TILT", "arrow"}, {"ARROWS", "arrow"}, {"WHEEL", "steer"}};
  lw::Button* steer[3] = {};
  lw::Image* marks[3] = {};
  for (int i = 0; i < 3; ++i) {
    steer[i] = ui::MenuButton(
        "Control_" + std::to_string(i), s,
        style::Caption(steerFaces[i].first, steerFaces[i].second, i == 0 ? 30.0f : 0.0f), kTopLeft,
        {60.0f + 190.0f * static_cast<float>(i), -256}, {170, 64},
        [dialog, i] { dialog->ControllerTypeSet(i); }, Tone::Quiet);
    marks[i] = ChoiceMark(steer[i]);
  }
  dialog->TiltImg = marks[0];
  dialog->ArrowImg = marks[1];
  dialog->SteeringImg = marks[2];
  dialog->BtnArrow = steer[1];
  dialog->BtnSteering = steer[2];

  auto* more = panel->AddComponent<SettingsMenu>();
  more->activateCheats = b.def.activateCheats;
  // Under the steering: how far the screens keep clear of a display cutout at each side.
  style::Row edge =
      style::MakeRow("SafeAreaRow", s, kTopLeft, {60, -346}, {550, 64}, "EDGE MARGIN");
  more->safeAreaMargin = style::Slider("SafeAreaSlider", edge.value, {0.04f, 0.3f}, {0.96f, 0.7f},
                                       0, PrefKeys::kSafeAreaMarginMax);
  more->safeAreaMargin->onValueChanged.AddListener([more](float) { more->SetSafeAreaMargin(); });
  constexpr glm::vec2 kRow{540, 64};
  style::Row engine =
      style::MakeRow("EngineRow", s, kTopRight, {-60, -130}, kRow, "ENGINE", "throttle");
  more->engineVolume =
      style::Slider("EngineVolumeSlider", engine.value, {0.04f, 0.3f}, {0.96f, 0.7f});
  style::Row musicVolume =
      style::MakeRow("MusicVolumeRow", s, kTopRight, {-60, -206}, kRow, "MUSIC VOL.", "MusicOn");
  more->musicVolume =
      style::Slider("MusicVolumeSlider", musicVolume.value, {0.04f, 0.3f}, {0.96f, 0.7f});
  more->engineVolume->onValueChanged.AddListener([more](float) { more->SetEngineVolume(); });
  more->musicVolume->onValueChanged.AddListener([more](float) { more->SetMusicVolume(); });
  style::Row distance =
      style::MakeRow("ShowDistanceRow", s, kTopRight, {-60, -282}, kRow, "SHOW DISTANCE", {}, 0.7f);
  more->showDistance = style::Switch("ShowDistanceToggle", distance.value, {1, 0.5f}, {-4, 0});
  style::Row coins =
      style::MakeRow("CoinAudioRow", s, kTopRight, {-60, -358}, kRow, "COIN AUDIO", "coin", 0.7f);
  more->coinAudio = style::Switch("CoinAudioToggle", coins.value, {1, 0.5f}, {-4, 0});
  more->showDistance->onValueChanged.AddListener([more](bool) { more->SetShowDistance(); });
  more->coinAudio->onValueChanged.AddListener([more](bool) { more->SetCoinAudio(); });

  // Resolution and quality: the caption, the value in use, and the three choices.
  const auto valueRow = [&](const char* name, const char* caption, const char* valueName,
                            const char* value, float y) {
    style::Row row = style::MakeRow(name, s, kBottomLeft, {60, y}, {700, 60}, caption, {}, 0.3f);
    lw::Transform* v = row.value;
    return style::Spanned(valueName, v, value, Role::Number, {0.02f, 0}, {0.26f, 1}, 30,
                          lw::TextAnchor::MiddleLeft, style::kGold);
  };
  more->currentResolution = valueRow("ResolutionRow", "RESOLUTION", "ResolutionLabel", "500", 230);
  const char* resolutions[3] = {"Res_500", "Res_720P", "Res_1080P"};
  for (int i = 0; i < 3; ++i) {
    ui::MenuButton(
        resolutions[i], s, resolutions[i] + 4, kBottomLeft,
        {420.0f + 115.0f * static_cast<float>(i), 236}, {105, 48},
        [more, i] { more->SetResolution(i); }, Tone::Secondary);
  }
  more->currentQuality = valueRow("QualityRow", "QUALITY", "QualityLabel", "Medium", 160);
  const std::pair<const char*, int> qualities[3] = {
      {"Quality_Low", 0}, {"Quality_Medium", 3}, {"Quality_High", 5}};
  for (int i = 0; i < 3; ++i) {
    const int level = qualities[i].second;
    ui::MenuButton(
        qualities[i].first, s, qualities[i].first + 8, kBottomLeft,
        {420.0f + 115.0f * static_cast<float>(i), 166}, {105, 48},
        [more, level] { more->SetQualityLevel(level); }, Tone::Secondary);
  }
  if (b.def.activateCheats) {
    lw::GameObject* field =
        lw::ui_build::Placed("CheatBox", s, kBottomLeft, {1000, 230}, {220, 50});
    lw::ui_build::AddImage(field, style::kTrackSprite, style::kTrack);
    auto* input = field->AddComponent<lw::InputField>();
    input->textComponent = style::Label("CheatText", field->transform(), "", Role::Body, kCentre,
                                        {0, 0}, {200, 44}, 22);
    input->onEndEdit.AddListener([more](const std::string&) { more->EnterCheat(); });
    more->cheatBox = input;
    ui::MenuButton(
        "CheatEnter", s, "ENTER", kBottomLeft, {1000, 160}, {160, 50},
        [more] { more->EnterCheat(); }, Tone::Secondary);
  }
  ui::MenuButton("Btn_Privacy", s, "PRIVACY", kBottom, {0, 60}, {240, 56}, {}, Tone::Secondary);
  ui::MenuButton("Btn_Back_SettingPanel", s, style::Caption("BACK", "arrow", 180), kTopLeft,
                 {24, -24}, {180, 56}, {}, Tone::Secondary);
  b.mainMenu->SettingPanel = panel;
  AddMenuTween(b.tweens, PanelTween::SettingPanel, panel);

  lw::Transform* pp = nullptr;
  lw::GameObject* privacy =
      Popup("PrivacyPanel", b.canvas, "PRIVACY", "PrivacyText",
            "Leanway keeps your progress on this device only. Analytics events carry no "
            "personal data. Reward videos come from an advertising partner: AD CHOICES sets "
            "whether they may be chosen from data about this device.",
            {940, 560}, pp);
  // The consent form's "you can change this later in the settings" leads here.
  ui::MenuButton(
      "Btn_AdChoices", pp, "AD CHOICES", kBottom, {0, 130}, {300, 60},
      [] { MenuServices::ShowConsentForm(); }, Tone::Secondary);
  // Closes the panel; "OK", so it is not taken for an answer about ads.
  ui::MenuButton("GDPR_Yes", pp, "OK", kBottom, {-150, 40}, {240, 64});
  lw::Button* policyBack = ui::MenuButton("P.Policy_Panel", pp, "BACK", kBottom, {150, 40},
                                          {240, 64}, {}, Tone::Secondary);
  b.mainMenu->PrivacyPanel = privacy;
  b.mainMenu->backBtnSetting = policyBack->gameObject();
  AddMenuTween(b.tweens, PanelTween::PrivacyPanel, privacy);
}

// The quit panel and the popups, over everything else.
void BuildQuitAndPopups(MenuBuild& b) {
  lw::Transform* q = nullptr;
  lw::GameObject* quit =
      Popup("QuitPanel_Normal", b.canvas, "", "QuitText", "LEAVE THE GAME?", {760, 440}, q, true);
  auto* exit = quit->AddComponent<ExitGame>();
  exit->Quit_Promo_link1 = b.def.links.quitPromoLink1;
  exit->Quit_Promo_link2 = b.def.links.quitPromoLink2;
  ui::MenuButton("Btn_Yes_QuitPanel", q, "YES", kBottom, {-150, 150}, {260, 72}, {}, Tone::Danger);
  ui::MenuButton("Btn_No_QuitPanel", q, "NO", kBottom, {150, 150}, {260, 72});
  ui::MenuButton("Quit_Promo_Game_01", q, "MORE RIDES", kBottom, {-150, 40}, {260, 60}, {},
                 Tone::Quiet);
  ui::MenuButton("Quit_Promo_Game_02", q, "MORE GAMES", kBottom, {150, 40}, {260, 60}, {},
                 Tone::Quiet);
  b.mainMenu->QuitPanel_Normal = quit;
  AddMenuTween(b.tweens, PanelTween::QuitPanelNormal, quit);

  MainMenu* menu = b.mainMenu;
  lw::Transform* box = nullptr;
  lw::GameObject* vrIntro =
      Popup("FirstTime_VR_Mode", b.canvas, "RIDE IN VR", "VrIntroText",
            "Ride in VR: put the phone in a viewer and lean your head to steer.", {820, 420}, box);
  ui::MenuButton("FirtTime_VRMode", box, "GOT IT", kBottom, {0, 50}, {280, 72});
  menu->FirstTime_VR_Mode = vrIntro;

  lw::GameObject* bonus = Popup("FirstTime_Bouns", b.canvas, "", "BonusText",
                                "THANKS FOR DOWNLOADING!", {820, 420}, box);
  style::Picture("BonusCoin", box, "coin", kCentre, {0, 0}, {80, 80});
  ui::MenuButton("Download_Bouns", box, "COLLECT", kBottom, {0, 50}, {280, 72});
  menu->FirstTime_Bouns = bonus;

  lw::GameObject* offer = Popup("Reward_Offer", b.canvas, "", "OfferText",
                                "WATCH A VIDEO FOR 500 COINS?", {820, 420}, box);
  style::Picture("OfferCoin", box, "coin", kCentre, {0, 0}, {80, 80});
  ui::MenuButton("RewardOfferWatch", box, "WATCH", kBottom, {-150, 50}, {260, 72},
                 [menu] { menu->WatchRewardforCoins(); });
  ui::MenuButton(
      "RewardOfferClose", box, "LATER", kBottom, {150, 50}, {260, 72},
      [menu] { menu->DisableRewardOffer(); }, Tone::Secondary);
  menu->Reward_Offer = offer;
}

// The wallet bar on top of every screen: the balance (counting), the streak label and
// the coin button that opens the store.
void BuildWalletBar(MenuBuild& b) {
  style::WalletBar w = style::MakeWalletBar("WalletBar", b.canvas, kTopRight, {-24, -20}, {300, 64},
                                            "Btn_CoinBg", kCoinLabel);
  lw::GameObject* bar = w.bar;
  lw::RectTransform::Of(bar)->insideSafeArea = true;  // clear of a display cutout
  // Over every screen, under the popups and their dim (they hold the pointer).
  if (lw::GameObject* first = b.mainMenu->FirstTime_VR_Mode.get()) {
    bar->transform()->SetSiblingIndex(first->transform()->GetSiblingIndex());
  }
  // The coin button opens the store and, on release, punches the streak label.
  lw::Button* coinButton = style::MakeButton(w.plus, "+", Tone::Primary);
  ui::WireMenuButton(coinButton, {});
  auto* punchCall = coinButton->gameObject()->GetComponent<KiteButton>();
  punchCall->SelectedButtonType = ButtonType::KiteTweenScriptCall;
  punchCall->kiteActionScriptIDName = "atomPunch";
  lw::Text* label = w.balance;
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
      style::Label("CoinStreak", bar->transform(), " ", Role::Number, {0.5f, 0}, {60, -44},
                   {140, 40}, 28, lw::TextAnchor::MiddleCenter, style::kGold);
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
  auto press = [](const char* button) {
    return [button] { KiteButton::buttonDown.Raise(button); };
  };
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
      [b] {
        BuildGarage(*b);
        BuildBackdrop(*b);
      },
      [b] { BuildSettings(*b); },
      [b] {
        BuildQuitAndPopups(*b);
        BuildWalletBar(*b);
        WireBackKeyOverlays(*b);
      },
  };
}

MenuSceneDef MenuSceneFromProduct() {
  const ProductSettings& product = ProductConfig::Get();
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
  // The settings are read inside the lambda, so they are fetched when the steps are requested, not
  // when the scene is registered.
  return {"Menu", [] { return MenuSceneSteps(MenuSceneFromProduct()); }};
}

// The def is captured by value and copied again for each load, so a reload starts from the same
// values even if the caller has since changed its own copy.
lw::SceneDef MenuScene(MenuSceneDef def) {
  return {"Menu", [def] { return MenuSceneSteps(def); }};
}
