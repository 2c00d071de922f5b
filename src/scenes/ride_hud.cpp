// The run-manager object of a ride scene with its screen: layout, labels, panels and the
// bindings of every button to the run manager and the rider input.
#include "scenes/ride_hud.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <string>
#include <utility>

#include "art/ui_style.h"
#include "controls/control_choice.h"
#include "controls/input_system.h"
#include "controls/lens_frame.h"
#include "framework/pref_keys.h"
#include "menus/settings_loader.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/store/store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_metrics.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_elements.h"
#include "promotion/rating_panel.h"
#include "rewards/reward_panels.h"
#include "ride/game_play_manager.h"
#include "scenes/ride_crash.h"
#include "scenes/scene_sounds.h"

namespace {

namespace ui = lw::ui_build;
using glm::vec2;
using glm::vec4;
using ui::AddImage;
using ui::Caption;
using ui::Dialog;
using ui::Icon;
using ui::kBottom;
using ui::kBottomLeft;
using ui::kBottomRight;
using ui::kCentre;
using ui::kLeft;
using ui::kRight;
using ui::kTop;
using ui::kTopLeft;
using ui::kTopRight;
using ui::kWhite;
using ui::Node;
using ui::OnClick;
using ui::Placed;

namespace style = art::style;
using lw::TextAnchor;
using style::Role;
using style::Tone;

constexpr vec4 kGold = style::kGold;

// A ride text: it never wraps and is sized to fit its box.
lw::Text* Text(const std::string& name, lw::Transform* parent, const std::string& text, Role role,
               int size, vec2 anchor, vec2 position, vec2 box,
               TextAnchor alignment = TextAnchor::MiddleCenter, vec4 colour = style::kInk,
               bool active = true) {
  lw::Text* label =
      style::Label(name, parent, text, role, anchor, position, box, size, alignment, colour);
  label->gameObject()->SetActive(active);
  return label;
}

// A picture that takes no pointer hits (icons, decorations).
lw::Image* Picture(const std::string& name, lw::Transform* parent, const std::string& sprite,
                   vec2 anchor, vec2 position, vec2 size, vec4 color = kWhite) {
  return style::Picture(name, parent, sprite, anchor, position, size, color);
}

// A button of the style: round for the on-screen controls, else a raised one.
lw::Button* Make(const std::string& name, lw::Transform* parent, vec2 anchor, vec2 position,
                 vec2 size, Tone tone, const ui::ButtonFace& face) {
  if (tone == Tone::Control)
    return style::RoundButton(name, parent, anchor, position, size.x, face, tone);
  return style::Button(name, parent, anchor, position, size, face, tone);
}

// An on-screen control: a see-through disc with its icon or caption.
lw::Button* Control(const std::string& name, lw::Transform* parent, vec2 anchor, vec2 position,
                    float diameter, const ui::ButtonFace& face) {
  return style::RoundButton(name, parent, anchor, position, diameter, face, Tone::Control);
}

// Held controls: down and up reach the rider input (throttle, brake, horn).
void OnHold(lw::Button* button, const lw::Ref<InputSystem>& input, void (InputSystem::*op)(bool)) {
  button->onPointerDown.AddListener([input, op] {
    if (InputSystem* i = input.get()) (i->*op)(true);
  });
  button->onPointerUp.AddListener([input, op] {
    if (InputSystem* i = input.get()) (i->*op)(false);
  });
}

lw::Prefab Weather(const std::string& name) {
  if (name.empty() || !lw::Prefabs::Has(name)) return {};
  return lw::Prefabs::Get(name);
}

// The phone interface: display, clock, pause button and the on-screen controls.
void BuildPhoneInterface(GamePlayManager* m, InputSystem* input, lw::Transform* canvas) {
  lw::GameObject* phone = Node("GameController", canvas);
  lw::RectTransform::Of(phone)->insideSafeArea = true;  // clear of a display cutout
  lw::Transform* p = phone->transform();
  m->gameControllerGO = phone;

  // The controls first, so the display and the pause button draw over them.
  lw::GameObject* controls = Node("Controls", p);
  lw::Transform* c = controls->transform();
  input->controlsParent = controls;
  const lw::Ref<InputSystem> rider = input;

  // Tilt steering: brake at the left, throttle at the right, both large.
  lw::GameObject* side = Node("ThrottleSide", c, false);
  input->throttleSide = side;
  OnHold(Control("BrakeSide", side->transform(), kBottomLeft, {40, 40}, 210, Icon("brake")), rider,
         &InputSystem::Brake);
  OnHold(Control("GasSide", side->transform(), kBottomRight, {-40, 40}, 210, Icon("throttle")),
         rider, &InputSystem::Throttle);

  // Button and wheel steering: throttle and brake together at the right edge.
  lw::GameObject* right = Node("ThrottleRight", c, false);
  input->throttleRight = right;
  OnHold(Control("GasRight", right->transform(), kBottomRight, {-40, 40}, 180, Icon("throttle")),
         rider, &InputSystem::Throttle);
  OnHold(Make("BrakeRight", right->transform(), kBottomRight, {-240, 40}, {180, 180}, Tone::Control,
              Icon("brake")),
         rider, &InputSystem::Brake);

  lw::GameObject* buttons = Node("SteerButtons", c, false);
  input->steerButtons = buttons;
  const struct {
    const char* name;
    float x, value, turn;
  } steer[] = {{"SteerLeft", 40, -1, 180}, {"SteerRight", 240, 1, 0}};
  for (const auto& s : steer) {
    lw::Button* b =
        Control(s.name, buttons->transform(), kBottomLeft, {s.x, 40}, 180, Icon("arrow", s.turn));
    b->gameObject()->AddComponent<SteerHoldButton>()->value = s.value;
  }

  lw::GameObject* wheelSet = Node("SteeringWheel", c, false);
  input->steeringWheel = wheelSet;
  // A light wheel on a see-through disc, as the round controls are: a dark wheel was
  // lost on the dark road.
  lw::GameObject* disc =
      Placed("SteeringWheelDisc", wheelSet->transform(), kBottomLeft, {40, 30}, {300, 300});
  lw::RectTransform::Of(disc)->pivot = kCentre;
  lw::RectTransform::Of(disc)->anchoredPosition = {190, 180};
  AddImage(disc, style::kRoundSprite, style::kControl, false);
  lw::GameObject* wheel =
      Placed("SteeringWheelKnob", wheelSet->transform(), kBottomLeft, {40, 30}, {300, 300});
  lw::RectTransform::Of(wheel)->pivot = kCentre;  // turns about its middle
  lw::RectTransform::Of(wheel)->anchoredPosition = {190, 180};
  AddImage(wheel, "steer", style::kInk * vec4(1, 1, 1, 0.65f));
  wheel->AddComponent<SteeringWheelControl>();

  // Horn and wheelie go with every steering mode, between the thumbs' controls.
  OnHold(Make("HornButton", c, kBottom, {-70, 40}, {110, 110}, Tone::Control, Caption("HORN")),
         rider, &InputSystem::Horn);
  OnClick(Make("WheelieButton", c, kBottom, {70, 40}, {110, 110}, Tone::Control, Caption("LIFT")),
          rider, [](InputSystem& i) { i.StartWheelie(); });

  // Score (coins), speed and distance at the top left.
  lw::GameObject* display = Node("Display", p);
  lw::Transform* d = display->transform();
  m->displayGO = display;
  lw::GameObject* scoreBox = style::Box("ScoreBox", d, kTopLeft, {20, -20}, {260, 64}, 0.9f);
  Picture("Coin", scoreBox->transform(), "coin", kLeft, {12, 1}, {44, 44});
  m->score3Text = Text("Score", scoreBox->transform(), "0", Role::Number, 40, kRight, {-18, 1},
                       {180, 50}, TextAnchor::MiddleRight, kGold);
  lw::GameObject* speedBox = style::Box("SpeedBox", d, kTopLeft, {20, -94}, {260, 56}, 0.9f);
  m->currentSpeedText =
      Text("Speed", speedBox->transform(), "0 KMH", Role::Number, 34, kCentre, {0, 1}, {236, 44});
  lw::GameObject* distanceBox = style::Box("DistanceBox", d, kTopLeft, {20, -160}, {260, 56}, 0.9f);
  m->distanceText = Text("Distance", distanceBox->transform(), "0.00 KM", Role::Number, 34, kCentre,
                         {0, 1}, {236, 44});

  // The ride clock at the top centre.
  lw::GameObject* clock = style::Box("TimeTrial", p, kTop, {0, -20}, {220, 64}, 0.9f);
  Picture("ClockIcon", clock->transform(), "clock", kLeft, {14, 1}, {42, 42});
  m->timeTrialMenu = clock;
  m->timeCountText = Text("Time", clock->transform(), "00:00", Role::Number, 40, kRight, {-18, 1},
                          {140, 50}, TextAnchor::MiddleRight);

  lw::Button* pause = style::RoundButton("PauseButton", p, kTopRight, {-20, -20}, 96, Caption("II"),
                                         Tone::Secondary);
  m->pauseBTn = pause->gameObject();
  OnClick(pause, lw::Ref<GamePlayManager>(m), [](GamePlayManager& g) { g.Pause(); });

  // The arrow keys ride the bike on a keyboard: they must not wander over the ride's own
  // buttons (only the panels are navigated).
  for (lw::Button* b : phone->GetComponentsInChildren<lw::Button>(true)) {
    b->navigation.mode = lw::Navigation::Mode::None;
  }
}

// One eye's overlay, kept on that eye's lens circle (a square of 560 units across).
lw::Transform* LensEye(const std::string& name, int eye, lw::Transform* parent) {
  lw::GameObject* frame = Node(name, parent);
  frame->AddComponent<LensFrame>()->eye = eye;
  return frame->transform();
}

// The VR interface: the same display in each eye; the clock shows only here in VR.
void BuildVrInterface(GamePlayManager* m, lw::Transform* canvas) {
  lw::GameObject* vr = Node("VrGameController", canvas, false);
  m->vrGameControllerGO = vr;
  for (int e = 0; e < 2; ++e) {
    lw::Transform* eye = LensEye(e == 0 ? "LeftEye" : "RightEye", e, vr->transform());
    // Low in the lens and inside its circle (corners included), at the same place in both
    // eyes so the two images fuse; the bike and the view ahead stay clear above it.
    lw::GameObject* box = style::Box("Display", eye, kCentre, {0, -168}, {280, 136}, 0.85f);
    Picture("Coin", box->transform(), "coin", kTopLeft, {14, -10}, {36, 36});
    lw::Text* score = Text("Score", box->transform(), "0", Role::Number, 34, kTopRight, {-14, -8},
                           {180, 40}, TextAnchor::MiddleRight, kGold);
    lw::Text* speed =
        Text("Speed", box->transform(), "0 KMH", Role::Number, 32, kCentre, {0, 0}, {250, 40});
    lw::Text* time = Text("Time", box->transform(), "00:00", Role::Number, 30, {0.5f, 0}, {0, 12},
                          {250, 36}, TextAnchor::MiddleCenter, style::kInk, false);
    if (e == 0) {
      m->score4Text = score;
      m->currentSpeedText1 = speed;
      m->timeCountText1 = time;
    } else {
      m->score5Text = score;
      m->currentSpeedText2 = speed;
      m->timeCountText2 = time;
    }
  }
}

// The pause panel with the control choice, and the choice's icons.
void BuildPauseMenu(GamePlayManager* m, InputSystem* input, lw::Transform* canvas) {
  const lw::Ref<GamePlayManager> run = m;
  Dialog pause = style::MakeDialog("PauseMenu", canvas, {720, 640}, "PAUSED");
  m->pauseMenu = pause.root;
  OnClick(
      Make("ResumeButton", pause.box, kTop, {0, -110}, {340, 72}, Tone::Primary, Caption("RESUME")),
      run, [](GamePlayManager& g) { g.Pause(); });
  OnClick(
      Make("RetryButton", pause.box, kTop, {0, -196}, {340, 72}, Tone::Secondary, Caption("RETRY")),
      run, [](GamePlayManager& g) { g.Retry(); });
  OnClick(
      Make("MenuButton", pause.box, kTop, {0, -282}, {340, 72}, Tone::Secondary, Caption("MENU")),
      run, [](GamePlayManager& g) { g.MenuMethod(); });

  Text("ControlsTitle", pause.box, "CONTROLS", Role::Caption, 26, kTop, {0, -370}, {400, 36},
       TextAnchor::MiddleCenter, style::kInkMuted);
  m->Control_On = lw::Sprite{"Control_On"};
  m->Control_Off = lw::Sprite{"Control_Off"};
  // Each choice is a button with a check mark in its corner: the mark is the image the
  // run manager switches between Control_On and Control_Off.
  auto choice = [&](const char* name, const ui::ButtonFace& face, float x) {
    lw::Button* b = Make(name, pause.box, kTop, {x, -450}, {90, 90}, Tone::Secondary, face);
    // One size for the four captions, so the row reads as one choice.
    if (lw::Transform* caption = b->transform()->Find("Caption"))
      caption->gameObject()->GetComponent<lw::Text>()->fontSize = 16;
    return std::pair{
        b, Picture("Check", b->transform(), "Control_Off", kTopRight, {10, 10}, {34, 34})};
  };
  const struct {
    const char* name;
    ui::ButtonFace face;
    float x;
  } choices[] = {{"TiltIcon", Caption("TILT", "arrow", 30), -150},
                 {"ArrowIcon", Caption("ARROWS", "arrow"), -50},
                 {"SteeringIcon", Caption("WHEEL", "steer"), 50}};
  // One choice of four: the three steering modes or the keys (a desktop with a mouse, a
  // phone with a keyboard).
  auto* controlChoice = pause.root->AddComponent<ControlChoice>();
  controlChoice->run = m;
  controlChoice->rider = input;
  const lw::Ref<ControlChoice> picker = controlChoice;
  lw::Image* icons[3] = {};
  for (int type = 0; type < 3; ++type) {
    auto [b, check] = choice(choices[type].name, choices[type].face, choices[type].x);
    icons[type] = check;
    OnClick(b, picker, [type](ControlChoice& c) { c.PickSteering(type); });
  }
  m->TiltImg = icons[0];
  m->ArrowImg = icons[1];
  m->SteeringImg = icons[2];
  auto [keys, keysCheck] = choice("KeysToggle", Caption("KEYS", "keys"), 150);
  keysCheck->sprite = input->useKeyboard ? m->Control_On : m->Control_Off;
  controlChoice->keysMark = keysCheck;
  OnClick(keys, picker, [](ControlChoice& c) { c.ToggleKeys(); });

  // A phone has no recentre key: the tilt it is held at now becomes straight ahead (here
  // and on the VR ride, whose pause is this panel too).
  OnClick(Make("RecenterButton", pause.box, kTop, {0, -560}, {340, 64}, Tone::Secondary,
               Caption("RECENTER TILT")),
          pause.root, [](lw::GameObject&) { lw::Input::RecentreTilt(); });
}

// Retry and menu side by side at the bottom of a result box.
void ResultButtons(GamePlayManager* m, lw::Transform* box) {
  const lw::Ref<GamePlayManager> run = m;
  OnClick(
      Make("RetryButton", box, {0.5f, 0}, {-130, 40}, {240, 72}, Tone::Primary, Caption("RETRY")),
      run, [](GamePlayManager& g) { g.Retry(); });
  OnClick(
      Make("MenuButton", box, {0.5f, 0}, {130, 40}, {240, 72}, Tone::Secondary, Caption("MENU")),
      run, [](GamePlayManager& g) { g.MenuMethod(); });
}

constexpr float kCoinSide = 44, kCoinGap = 12, kTotalWidth = 170;

// Keeps a coin and the number beside it centred as a pair, however long the number is.
class CoinPairCentred final : public lw::Behaviour {
 public:
  lw::Ref<lw::RectTransform> coin;

 protected:
  void LateUpdate() override {
    auto* label = GetComponent<lw::Text>();
    if (!label || !coin) return;
    const lw::TextStyle look{.px = label->fontSize, .wrap = false, .display = true};
    const float number = std::min(lw::TextMetrics::Measure(label->text, look, 1e4f).x, kTotalWidth);
    const float left = -(kCoinSide + kCoinGap + number) / 2;
    coin->anchoredPosition.x = left + kCoinSide / 2;
    lw::RectTransform::Of(gameObject())->anchoredPosition.x =
        left + kCoinSide + kCoinGap + kTotalWidth / 2;
  }
};

// The wallet line of a result box: a coin and the total, centred together.
lw::Text* WalletLine(lw::Transform* box, float y) {
  lw::Image* coin = Picture("WalletCoin", box, "coin", kCentre, {-60, y}, {kCoinSide, kCoinSide});
  lw::Text* total = Text("Total", box, "0", Role::Number, 42, kCentre, {56, y}, {kTotalWidth, 50},
                         TextAnchor::MiddleLeft, kGold);
  total->gameObject()->AddComponent<CoinPairCentred>()->coin =
      lw::RectTransform::Of(coin->gameObject());
  return total;
}

// A message panel with a close button (no video ready, no network).
lw::GameObject* MessagePanel(const std::string& name, const std::string& closeName,
                             lw::Transform* canvas, const std::string& message) {
  Dialog d = style::MakeDialog(name, canvas, {560, 300}, "SORRY");
  Text("Message", d.box, message, Role::Caption, 30, kCentre, {0, 10}, {500, 60});
  lw::Button* close =
      Make(closeName, d.box, {0.5f, 0}, {0, 36}, {220, 68}, Tone::Primary, Caption("OK"));
  OnClick(close, d.root, [](lw::GameObject& panel) { panel.SetActive(false); });
  return d.root;
}

}  // namespace

RideHud BuildRideHud(const RideHudTuning& tuning) {
  lw::Engine& engine = lw::Engine::current();
  style::RegisterLook();  // once per program; the pictures the screen names
  engine.BeginBuild();

  lw::GameObject* root = lw::NewGameObject("GamePlayManager");
  lw::Transform* r = root->transform();
  auto* m = root->AddComponent<GamePlayManager>();
  m->garageName = tuning.garageName;
  m->checkpointTime = tuning.checkpointTime;
  m->ChanceTime = tuning.ChanceTime;
  m->GameplayUTMLink = tuning.GameplayUTMLink;
  m->timeDownSound = SceneSound("TimeDown", "ClockTick");
  m->windSound = SceneSound("Wind", "Wind", tuning.windClipSeconds);
  m->coinCollect = SceneSound("CoinCollect", "Coin", 0, tuning.coinLevel);
  m->rainGo = Weather(tuning.rainPrefab);
  m->snowGo = Weather(tuning.snowPrefab);
  auto* input = root->AddComponent<InputSystem>();
  input->useKeyboard = tuning.useKeyboard;

  lw::GameObject* canvasGo = lw::NewGameObject("RideCanvas", r);
  auto* canvas = canvasGo->AddComponent<lw::Canvas>();
  canvas->referenceResolution = {tuning.referenceWidth, tuning.referenceHeight};
  canvas->matchWidthOrHeight = 0.5f;
  // A wide phone keeps the HUD's full height; the counters move out to the corners.
  canvas->screenMatchMode = lw::ScreenMatchMode::Expand;
  lw::Transform* ui = canvasGo->transform();

  // Later siblings draw over earlier ones: the ride first, then what covers it.
  BuildPhoneInterface(m, input, ui);
  BuildVrInterface(m, ui);

  // The crash tint: over the whole screen, or in VR over the lens pictures themselves (the
  // black around them stays black). The view mode is chosen when the ride is built. It
  // flashes, then stays faint, so the fall shows through it.
  constexpr vec4 kCrashTint{0.85f, 0.05f, 0.05f, 0.45f};
  lw::GameObject* health = Node("HealthImage", ui, false);
  if (lw::PlayerPrefs::GetInt(PrefKeys::VrMode, 0) == 1) {
    health->AddComponent<LensTint>()->color = kCrashTint;
  } else {
    AddImage(health, "", kCrashTint, false);
  }
  health->AddComponent<CrashFlash>()->peak = kCrashTint.w;
  m->healthImage = health;

  // Result of a run that earned nothing.
  Dialog fail = style::MakeDialog("EndDialog", ui, {600, 400}, "NO COINS THIS RIDE");
  m->endDialog = fail.root;
  m->score2Text =
      Text("Earned", fail.box, "YOU EARNED : 0", Role::Heading, 36, kCentre, {0, 60}, {540, 50});
  m->score1Text = WalletLine(fail.box, -10);
  ResultButtons(m, fail.box);

  // The VR result: both eyes; the run restarts by itself.
  lw::GameObject* vrEnd = Node("EndDialogVR", ui, false);
  m->endDialog_VR = vrEnd;
  for (int e = 0; e < 2; ++e) {
    lw::Transform* eye = LensEye(e == 0 ? "LeftEye" : "RightEye", e, vrEnd->transform());
    lw::GameObject* box = style::Box("Box", eye, kCentre, {0, 0}, {400, 120});
    Text("Message", box->transform(), "RIDE OVER", Role::Title, 52, kCentre, {0, 0}, {360, 80});
  }

  // Revive offer: the countdown ring round the rider's badge, watch and decline.
  Dialog revive = style::MakeDialog("ReviveDialog", ui, {560, 520}, "CONTINUE?");
  m->RevieDialouge = revive.root;
  lw::GameObject* ringGo = Placed("LifeChance", revive.box, kCentre, {0, 50}, {200, 200});
  lw::Image* ring = AddImage(ringGo, "ring", style::kPrimary, false);
  ring->fillMethod = lw::FillMethod::Radial360;
  ring->filled = true;
  ring->fillOrigin = 2;  // runs down from the top
  m->LifeChance = ring;
  Picture("Badge", ringGo->transform(), "heart", kCentre, {0, 0}, {100, 100},
          {0.9f, 0.2f, 0.25f, 1});
  // Watching asks the run manager for a "liferevive" video.
  OnClick(Make("ReviveWatch", revive.box, {0.5f, 0}, {0, 120}, {360, 76}, Tone::Primary,
               Caption("WATCH VIDEO")),
          m, [](GamePlayManager& run) { run.LifeRewardVideoCall(); });
  // Declining only hides the offer: its countdown ends the run by itself.
  lw::Button* decline = Make("ReviveDecline", revive.box, {0.5f, 0}, {0, 36}, {260, 60},
                             Tone::Secondary, Caption("NO THANKS"));
  OnClick(decline, revive.root, [](lw::GameObject& offer) { offer.SetActive(false); });

  // Double-coin offer, then the finish panel of a run that earned coins.
  lw::GameObject* doubleCoin = Node("DoubleCoin", ui, false);
  m->DoubleCoin = doubleCoin;
  Dialog offer = style::MakeDialog("Dialog", doubleCoin->transform(), {600, 460},
                                   "DOUBLE YOUR COINS?", true, kGold);
  Picture("SingleCoin", offer.box, "coin", kCentre, {-170, 70}, {44, 44});
  lw::Text* single = Text("SingleScore", offer.box, "0", Role::Number, 44, kCentre, {-66, 70},
                          {140, 50}, TextAnchor::MiddleLeft, kGold);
  Picture("Arrow", offer.box, "arrow", kCentre, {20, 70}, {50, 50});
  Picture("DoubleCoinIcon", offer.box, "coin", kCentre, {80, 70}, {44, 44});
  lw::Text* twice = Text("DoubleScore", offer.box, "0", Role::Number, 44, kCentre, {184, 70},
                         {140, 50}, TextAnchor::MiddleLeft, kGold);
  lw::Button* watch = Make("DoubleWatch", offer.box, {0.5f, 0}, {0, 120}, {360, 76}, Tone::Primary,
                           Caption("WATCH VIDEO"));
  lw::Button* cancel = Make("DoubleCancel", offer.box, {0.5f, 0}, {0, 36}, {260, 60},
                            Tone::Secondary, Caption("NO THANKS"));

  Dialog finish = style::MakeDialog("FinishMenu", ui, {600, 440}, "RIDE COMPLETE", false, kGold);
  lw::GameObject* best = Placed("TopScore", finish.box, kTop, {0, -94}, {200, 50}, false);
  AddImage(best, style::kButtonSprite, kGold, false);
  style::AddText(best, "NEW BEST!", Role::Heading, 28, TextAnchor::MiddleCenter, style::kInkDark);
  lw::Text* earned =
      Text("Earned", finish.box, "YOU EARNED : 0", Role::Heading, 36, kCentre, {0, 40}, {540, 50});
  lw::Text* total = WalletLine(finish.box, -20);
  ResultButtons(m, finish.box);

  // Every third result waits behind the rating panel, which shows it when it closes.
  if (tuning.ratingPanel) m->RateUsDialouge = promotion::BuildRatingPanel(ui);

  // The pause panel covers everything of the ride (it can open over a result).
  BuildPauseMenu(m, input, ui);
  m->RewardErrorDialouge =
      MessagePanel("RewardErrorDialog", "RewardErrorClose", ui, "NO VIDEO AVAILABLE");
  m->WifiErrorDialouge =
      MessagePanel("WifiErrorDialog", "WifiErrorClose", ui, "NO INTERNET CONNECTION");

  // The double-coin offer's behaviour on its panel; it shares the message panels.
  rewards::DoubleCoinParts offerParts;
  offerParts.panel = doubleCoin;
  offerParts.dialog = offer.root;
  offerParts.rewardError = m->RewardErrorDialouge.get();
  offerParts.wifiError = m->WifiErrorDialouge.get();
  offerParts.finishMenu = finish.root;
  offerParts.topScore = best;
  offerParts.singleScore = single;
  offerParts.doubleScore = twice;
  offerParts.gameCompleteScore = earned;
  offerParts.gameCompleteTotalScore = total;
  offerParts.watch = watch;
  offerParts.cancel = cancel;
  rewards::AttachDoubleCoinOffer(offerParts);

  // Ride music: enabled by the run start when music is on; its loader applies the stored
  // music volume, as the menu's does.
  lw::GameObject* music = lw::NewGameObject("AudioGamePlay", r);
  auto* musicSource = music->AddComponent<lw::AudioSource>();
  musicSource->clip = SceneSound("RideMusic", "GamePlayBgMusic", 0, tuning.musicLevel);
  musicSource->loop = true;
  musicSource->SetEnabled(false);
  music->AddComponent<SettingsLoader>()->musicSource = musicSource;
  m->audioGamePlay = music;

  engine.EndBuild();
  RideHud hud;
  hud.root = root;
  hud.manager = m;
  hud.input = input;
  hud.canvas = canvas;
  hud.doubleCoinDialog = offer.root;
  hud.finishMenu = finish.root;
  return hud;
}
