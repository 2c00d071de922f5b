// The run-manager object of a ride scene with its screen: layout, labels, panels and the
// bindings of every button to the run manager and the rider input.
#include "scenes/ride_hud.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <string>
#include <utility>

#include "art/sprites.h"
#include "controls/input_system.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/store/store.h"
#include "platform/ui/ui_elements.h"
#include "rewards/reward_panels.h"
#include "ride/game_play_manager.h"
#include "scenes/scene_sounds.h"

namespace {

using glm::vec2;
using glm::vec4;

// Looks: dark translucent panels, warm buttons, white text.
constexpr vec4 kPanelColor{0.08f, 0.1f, 0.14f, 0.92f};
constexpr vec4 kDimColor{0, 0, 0, 0.6f};
constexpr vec4 kPrimary{1.0f, 0.62f, 0.1f, 1};
constexpr vec4 kSecondary{0.32f, 0.36f, 0.42f, 1};
constexpr vec4 kControlColor{0.08f, 0.1f, 0.14f, 0.55f};  // see-through over the road
constexpr vec4 kWhite{1, 1, 1, 1};
constexpr vec4 kGold{1.0f, 0.84f, 0.2f, 1};

// Anchor points of a parent rect.
constexpr vec2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1};
constexpr vec2 kLeft{0, 0.5f}, kCentre{0.5f, 0.5f}, kRight{1, 0.5f};
constexpr vec2 kBottomLeft{0, 0}, kBottom{0.5f, 0}, kBottomRight{1, 0};

// An object with a rect transform stretched over its parent.
lw::GameObject* Node(const std::string& name, lw::Transform* parent, bool active = true) {
  lw::GameObject* go = lw::NewGameObject(name, parent);
  lw::RectTransform::Of(go);
  go->SetActive(active);
  return go;
}

// An object of a fixed size at one anchor point of its parent.
lw::GameObject* Placed(const std::string& name, lw::Transform* parent, vec2 anchor, vec2 position,
                       vec2 size, bool active = true) {
  lw::GameObject* go = Node(name, parent, active);
  lw::RectTransform::Of(go)->Place(anchor, position, size);
  return go;
}

lw::Image* AddImage(lw::GameObject* go, const std::string& sprite, vec4 color,
                    bool raycastTarget = true) {
  auto* image = go->AddComponent<lw::Image>();
  image->sprite = lw::Sprite{sprite};
  image->color = color;
  image->raycastTarget = raycastTarget;
  return image;
}

// A picture that takes no pointer hits (icons, decorations).
lw::Image* Picture(const std::string& name, lw::Transform* parent, const std::string& sprite,
                   vec2 anchor, vec2 position, vec2 size, vec4 color = kWhite) {
  return AddImage(Placed(name, parent, anchor, position, size), sprite, color, false);
}

lw::Text* AddText(lw::GameObject* go, const std::string& text, int fontSize,
                  lw::TextAnchor alignment = lw::TextAnchor::MiddleCenter, vec4 color = kWhite) {
  auto* label = go->AddComponent<lw::Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->alignment = alignment;
  label->color = color;
  label->raycastTarget = false;
  label->wrap = false;
  return label;
}

lw::Text* Label(const std::string& name, lw::Transform* parent, const std::string& text,
                int fontSize, vec2 anchor, vec2 position, vec2 size,
                lw::TextAnchor alignment = lw::TextAnchor::MiddleCenter, vec4 color = kWhite,
                bool active = true) {
  return AddText(Placed(name, parent, anchor, position, size, active), text, fontSize, alignment,
                 color);
}

// A button with its background picture and, optionally, an icon and a caption: a wide
// button puts the icon at its left, a square one the icon above the caption. An icon
// turned by `iconTurn` degrees reuses one picture for both directions (arrows).
struct Face {
  std::string caption;
  std::string icon;
  float iconTurn = 0;
};

Face Icon(std::string icon, float turn = 0) { return Face{{}, std::move(icon), turn}; }
Face Caption(std::string caption, std::string icon = {}, float turn = 0) {
  return Face{std::move(caption), std::move(icon), turn};
}

lw::Button* MakeButton(const std::string& name, lw::Transform* parent, vec2 anchor, vec2 position,
                       vec2 size, const std::string& sprite, vec4 color, const Face& face = {}) {
  lw::GameObject* go = Placed(name, parent, anchor, position, size);
  AddImage(go, sprite, color);
  auto* button = go->AddComponent<lw::Button>();
  lw::Transform* t = go->transform();
  const bool wide = size.x > size.y * 1.5f;
  const bool both = !face.icon.empty() && !face.caption.empty();
  if (!face.icon.empty()) {
    const float side = std::min(size.x, size.y) * (both && !wide ? 0.5f : 0.62f);
    lw::Image* icon = !both ? Picture("Icon", t, face.icon, kCentre, {0, 0}, {side, side})
                      : wide
                          ? Picture("Icon", t, face.icon, kLeft, {size.y * 0.2f, 0}, {side, side})
                          : Picture("Icon", t, face.icon, kTop, {0, -size.y * 0.1f}, {side, side});
    icon->transform()->SetLocalEulerAngles({0, 0, face.iconTurn});
  }
  if (!face.caption.empty()) {
    lw::GameObject* text = Node("Caption", t);
    if (both) {
      lw::RectTransform::Of(text)->Stretch(wide ? vec4{size.y * 0.8f, 0, 0, 0}
                                                : vec4{0, 0, 0, size.y * 0.62f});
    }
    // Fits the caption's width as well as the button's height.
    const float byHeight = (both && !wide ? 0.26f : 0.42f) * size.y;
    const float byWidth = 1.3f * size.x / static_cast<float>(face.caption.size() + 1);
    AddText(text, face.caption, static_cast<int>(std::min(byHeight, byWidth)),
            lw::TextAnchor::MiddleCenter);
  }
  return button;
}

// A full-screen panel: a dimmed backdrop that holds the pointer, and a centred box.
struct Dialog {
  lw::GameObject* root;
  lw::Transform* box;
};

Dialog MakeDialog(const std::string& name, lw::Transform* parent, vec2 size,
                  const std::string& title, vec4 titleColor = kWhite, bool active = false) {
  lw::GameObject* root = Node(name, parent, active);
  AddImage(root, "", kDimColor);
  lw::GameObject* box = Placed("Box", root->transform(), kCentre, {0, 0}, size);
  AddImage(box, "panel", kPanelColor);
  Label("Title", box->transform(), title, 44, kTop, {0, -24}, {size.x - 40, 60},
        lw::TextAnchor::MiddleCenter, titleColor);
  return {root, box->transform()};
}

// The operations the screen calls, reached through handles: a button outliving its target
// (or pressed during a scene switch) does nothing.
template <class T, class F>
void OnClick(lw::Button* button, const lw::Ref<T>& target, F call) {
  button->onClick.AddListener([target, call] {
    if (T* t = target.get()) call(*t);
  });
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
  OnHold(MakeButton("BrakeSide", side->transform(), kBottomLeft, {40, 40}, {210, 210}, "circle",
                    kControlColor, Icon("brake")),
         rider, &InputSystem::Brake);
  OnHold(MakeButton("GasSide", side->transform(), kBottomRight, {-40, 40}, {210, 210}, "circle",
                    kControlColor, Icon("throttle")),
         rider, &InputSystem::Throttle);

  // Button and wheel steering: throttle and brake together at the right edge.
  lw::GameObject* right = Node("ThrottleRight", c, false);
  input->throttleRight = right;
  OnHold(MakeButton("GasRight", right->transform(), kBottomRight, {-40, 40}, {180, 180}, "circle",
                    kControlColor, Icon("throttle")),
         rider, &InputSystem::Throttle);
  OnHold(MakeButton("BrakeRight", right->transform(), kBottomRight, {-240, 40}, {180, 180},
                    "circle", kControlColor, Icon("brake")),
         rider, &InputSystem::Brake);

  lw::GameObject* buttons = Node("SteerButtons", c, false);
  input->steerButtons = buttons;
  const struct {
    const char* name;
    float x, value, turn;
  } steer[] = {{"SteerLeft", 40, -1, 180}, {"SteerRight", 240, 1, 0}};
  for (const auto& s : steer) {
    lw::Button* b = MakeButton(s.name, buttons->transform(), kBottomLeft, {s.x, 40}, {180, 180},
                               "circle", kControlColor, Icon("arrow", s.turn));
    b->gameObject()->AddComponent<SteerHoldButton>()->value = s.value;
  }

  lw::GameObject* wheelSet = Node("SteeringWheel", c, false);
  input->steeringWheel = wheelSet;
  lw::GameObject* wheel =
      Placed("SteeringWheelKnob", wheelSet->transform(), kBottomLeft, {40, 30}, {300, 300});
  lw::RectTransform::Of(wheel)->pivot = kCentre;  // turns about its middle
  lw::RectTransform::Of(wheel)->anchoredPosition = {190, 180};
  AddImage(wheel, "steer", kControlColor);
  wheel->AddComponent<SteeringWheelControl>();

  // Horn and wheelie go with every steering mode, between the thumbs' controls.
  OnHold(MakeButton("HornButton", c, kBottom, {-70, 40}, {110, 110}, "circle", kControlColor,
                    Caption("HORN")),
         rider, &InputSystem::Horn);
  OnClick(MakeButton("WheelieButton", c, kBottom, {70, 40}, {110, 110}, "circle", kControlColor,
                     Caption("LIFT")),
          rider, [](InputSystem& i) { i.StartWheelie(); });

  // Score (coins), speed and distance at the top left.
  lw::GameObject* display = Node("Display", p);
  lw::Transform* d = display->transform();
  m->displayGO = display;
  lw::GameObject* scoreBox = Placed("ScoreBox", d, kTopLeft, {20, -20}, {260, 64});
  AddImage(scoreBox, "panel", kPanelColor, false);
  Picture("Coin", scoreBox->transform(), "coin", kLeft, {10, 0}, {44, 44});
  m->score3Text = Label("Score", scoreBox->transform(), "0", 36, kRight, {-16, 0}, {180, 56},
                        lw::TextAnchor::MiddleRight, kGold);
  lw::GameObject* speedBox = Placed("SpeedBox", d, kTopLeft, {20, -94}, {260, 56});
  AddImage(speedBox, "panel", kPanelColor, false);
  m->currentSpeedText =
      Label("Speed", speedBox->transform(), "0 KMH", 32, kCentre, {0, 0}, {240, 50});
  lw::GameObject* distanceBox = Placed("DistanceBox", d, kTopLeft, {20, -160}, {260, 56});
  AddImage(distanceBox, "panel", kPanelColor, false);
  m->distanceText =
      Label("Distance", distanceBox->transform(), "0.00 KM", 32, kCentre, {0, 0}, {240, 50});

  // The ride clock at the top centre.
  lw::GameObject* clock = Placed("TimeTrial", p, kTop, {0, -20}, {220, 64});
  AddImage(clock, "panel", kPanelColor, false);
  Picture("ClockIcon", clock->transform(), "clock", kLeft, {12, 0}, {44, 44});
  m->timeTrialMenu = clock;
  m->timeCountText = Label("Time", clock->transform(), "00:00", 36, kRight, {-16, 0}, {140, 56},
                           lw::TextAnchor::MiddleRight);

  lw::Button* pause = MakeButton("PauseButton", p, kTopRight, {-20, -20}, {96, 96}, "circle",
                                 kSecondary, Caption("II"));
  m->pauseBTn = pause->gameObject();
  OnClick(pause, lw::Ref<GamePlayManager>(m), [](GamePlayManager& g) { g.Pause(); });

  // The arrow keys ride the bike on a keyboard: they must not wander over the ride's own
  // buttons (only the panels are navigated).
  for (lw::Button* b : phone->GetComponentsInChildren<lw::Button>(true)) {
    b->navigation.mode = lw::Navigation::Mode::None;
  }
}

// The VR interface: the same display in each half of the screen; the clock shows only
// here in VR.
void BuildVrInterface(GamePlayManager* m, lw::Transform* canvas) {
  lw::GameObject* vr = Node("VrGameController", canvas, false);
  m->vrGameControllerGO = vr;
  const struct {
    const char* name;
    float from, to;
  } eyes[] = {{"LeftEye", 0, 0.5f}, {"RightEye", 0.5f, 1}};
  for (int e = 0; e < 2; ++e) {
    lw::GameObject* eye = Node(eyes[e].name, vr->transform());
    lw::RectTransform::Of(eye)->SetAnchors({eyes[e].from, 0}, {eyes[e].to, 1});
    lw::RectTransform::Of(eye)->sizeDelta = {0, 0};
    // Kept toward the middle of each eye, where a viewer's lens shows it sharp.
    lw::GameObject* box = Placed("Display", eye->transform(), kCentre, {0, -150}, {300, 140});
    AddImage(box, "panel", kPanelColor, false);
    Picture("Coin", box->transform(), "coin", kTopLeft, {12, -8}, {36, 36});
    lw::Text* score = Label("Score", box->transform(), "0", 30, kTopRight, {-12, -6}, {200, 40},
                            lw::TextAnchor::MiddleRight, kGold);
    lw::Text* speed = Label("Speed", box->transform(), "0 KMH", 28, kCentre, {0, 0}, {280, 40});
    lw::Text* time = Label("Time", box->transform(), "00:00", 28, {0.5f, 0}, {0, 8}, {280, 40},
                           lw::TextAnchor::MiddleCenter, kWhite, false);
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
  Dialog pause = MakeDialog("PauseMenu", canvas, {600, 560}, "PAUSED");
  m->pauseMenu = pause.root;
  OnClick(MakeButton("ResumeButton", pause.box, kTop, {0, -110}, {340, 72}, "button", kPrimary,
                     Caption("RESUME")),
          run, [](GamePlayManager& g) { g.Pause(); });
  OnClick(MakeButton("RetryButton", pause.box, kTop, {0, -196}, {340, 72}, "button", kSecondary,
                     Caption("RETRY")),
          run, [](GamePlayManager& g) { g.Retry(); });
  OnClick(MakeButton("MenuButton", pause.box, kTop, {0, -282}, {340, 72}, "button", kSecondary,
                     Caption("MENU")),
          run, [](GamePlayManager& g) { g.MenuMethod(); });

  Label("ControlsTitle", pause.box, "CONTROLS", 28, kTop, {0, -370}, {400, 36});
  m->Control_On = lw::Sprite{"Control_On"};
  m->Control_Off = lw::Sprite{"Control_Off"};
  // Each choice is a button with a check mark in its corner: the mark is the image the
  // run manager switches between Control_On and Control_Off.
  auto choice = [&](const char* name, const Face& face, float x) {
    lw::Button* b =
        MakeButton(name, pause.box, kTop, {x, -450}, {90, 90}, "button", kSecondary, face);
    return std::pair{
        b, Picture("Check", b->transform(), "Control_Off", kTopRight, {10, 10}, {34, 34})};
  };
  const struct {
    const char* name;
    Face face;
    float x;
  } choices[] = {{"TiltIcon", Caption("TILT", "arrow", 30), -150},
                 {"ArrowIcon", Caption("ARROWS", "arrow"), -50},
                 {"SteeringIcon", Caption("WHEEL", "steer"), 50}};
  lw::Image* icons[3] = {};
  for (int type = 0; type < 3; ++type) {
    auto [b, check] = choice(choices[type].name, choices[type].face, choices[type].x);
    icons[type] = check;
    OnClick(b, run, [type](GamePlayManager& g) { g.ControllerTypeSet(type); });
  }
  m->TiltImg = icons[0];
  m->ArrowImg = icons[1];
  m->SteeringImg = icons[2];

  // Keys or the on-screen controls (a desktop with a mouse, a phone with a keyboard).
  auto [keys, keysCheck] = choice("KeysToggle", Caption("KEYS"), 150);
  keysCheck->sprite = input->useKeyboard ? m->Control_On : m->Control_Off;
  const lw::Ref<InputSystem> rider = input;
  const lw::Ref<lw::Image> mark = keysCheck;
  const lw::Sprite on = m->Control_On, off = m->Control_Off;
  keys->onClick.AddListener([run, rider, mark, on, off] {
    if (!run || !rider) return;
    rider->useKeyboard = !rider->useKeyboard;
    if (mark) mark->sprite = rider->useKeyboard ? on : off;
    run->SetUseKeyboard();
  });
}

// Retry and menu side by side at the bottom of a result box.
void ResultButtons(GamePlayManager* m, lw::Transform* box) {
  const lw::Ref<GamePlayManager> run = m;
  OnClick(MakeButton("RetryButton", box, {0.5f, 0}, {-130, 40}, {240, 72}, "button", kPrimary,
                     Caption("RETRY")),
          run, [](GamePlayManager& g) { g.Retry(); });
  OnClick(MakeButton("MenuButton", box, {0.5f, 0}, {130, 40}, {240, 72}, "button", kSecondary,
                     Caption("MENU")),
          run, [](GamePlayManager& g) { g.MenuMethod(); });
}

// The wallet line of a result box: a coin and the total.
lw::Text* WalletLine(lw::Transform* box, float y) {
  Picture("WalletCoin", box, "coin", kCentre, {-90, y}, {44, 44});
  return Label("Total", box, "0", 36, kCentre, {30, y}, {200, 50}, lw::TextAnchor::MiddleLeft,
               kGold);
}

// A message panel with a close button (no video ready, no network).
lw::GameObject* MessagePanel(const std::string& name, const std::string& closeName,
                             lw::Transform* canvas, const std::string& message) {
  Dialog d = MakeDialog(name, canvas, {560, 300}, "SORRY");
  Label("Message", d.box, message, 30, kCentre, {0, 10}, {500, 60});
  lw::Button* close = MakeButton(closeName, d.box, {0.5f, 0}, {0, 36}, {220, 68}, "button",
                                 kPrimary, Caption("OK"));
  const lw::Ref<lw::GameObject> panel = d.root;
  close->onClick.AddListener([panel] {
    if (panel) panel->SetActive(false);
  });
  return d.root;
}

}  // namespace

RideHud BuildRideHud(const RideHudTuning& tuning) {
  lw::Engine& engine = lw::Engine::Current();
  art::RegisterSprites();  // once per program; the pictures the screen names
  engine.BeginBuild();

  lw::GameObject* root = lw::NewGameObject("GamePlayManager");
  lw::Transform* r = root->transform();
  auto* m = root->AddComponent<GamePlayManager>();
  m->garageName = tuning.garageName;
  m->checkpointTime = tuning.checkpointTime;
  m->ChanceTime = tuning.ChanceTime;
  m->GameplayUTMLink = tuning.GameplayUTMLink;
  m->timeDownSound = scenes::SceneSound("TimeDown", "ClockTick");
  m->windSound = scenes::SceneSound("Wind", "Wind", tuning.windClipSeconds);
  m->coinCollect = scenes::SceneSound("CoinCollect", "Coin");
  m->rainGo = Weather(tuning.rainPrefab);
  m->snowGo = Weather(tuning.snowPrefab);
  auto* input = root->AddComponent<InputSystem>();
  input->useKeyboard = tuning.useKeyboard;

  lw::GameObject* canvasGo = lw::NewGameObject("RideCanvas", r);
  auto* canvas = canvasGo->AddComponent<lw::Canvas>();
  canvas->referenceResolution = {tuning.referenceWidth, tuning.referenceHeight};
  canvas->matchWidthOrHeight = 0.5f;
  lw::Transform* ui = canvasGo->transform();

  // Later siblings draw over earlier ones: the ride first, then what covers it.
  BuildPhoneInterface(m, input, ui);
  BuildVrInterface(m, ui);

  lw::GameObject* health = Node("HealthImage", ui, false);
  AddImage(health, "", {0.85f, 0.05f, 0.05f, 0.45f}, false);
  m->healthImage = health;

  // Result of a run that earned nothing.
  Dialog fail = MakeDialog("EndDialog", ui, {600, 400}, "NO COINS THIS RIDE");
  m->endDialog = fail.root;
  m->score2Text = Label("Earned", fail.box, "YOU EARNED : 0", 34, kCentre, {0, 60}, {540, 50});
  m->score1Text = WalletLine(fail.box, -10);
  ResultButtons(m, fail.box);

  // The VR result: both eyes; the run restarts by itself.
  lw::GameObject* vrEnd = Node("EndDialogVR", ui, false);
  m->endDialog_VR = vrEnd;
  for (const auto& [name, x] : {std::pair{"LeftEye", 0.25f}, std::pair{"RightEye", 0.75f}}) {
    lw::GameObject* box = Placed(name, vrEnd->transform(), {x, 0.5f}, {0, 0}, {420, 160});
    AddImage(box, "panel", kPanelColor, false);
    Label("Message", box->transform(), "RIDE OVER", 44, kCentre, {0, 0}, {400, 80});
  }

  // Revive offer: the countdown ring round the rider's badge, watch and decline.
  Dialog revive = MakeDialog("ReviveDialog", ui, {560, 520}, "CONTINUE?");
  m->RevieDialouge = revive.root;
  lw::GameObject* ringGo = Placed("LifeChance", revive.box, kCentre, {0, 50}, {200, 200});
  lw::Image* ring = AddImage(ringGo, "ring", kPrimary, false);
  ring->fillMethod = lw::FillMethod::Radial360;
  ring->filled = true;
  ring->fillOrigin = 2;  // runs down from the top
  m->LifeChance = ring;
  Picture("Badge", ringGo->transform(), "heart", kCentre, {0, 0}, {100, 100},
          {0.9f, 0.2f, 0.25f, 1});
  const lw::Ref<GamePlayManager> run = m;
  rewards::WireReviveWatch(MakeButton("ReviveWatch", revive.box, {0.5f, 0}, {0, 120}, {360, 76},
                                      "button", kPrimary, Caption("WATCH VIDEO")),
                           m);
  // Declining only hides the offer: its countdown ends the run by itself.
  lw::Button* decline = MakeButton("ReviveDecline", revive.box, {0.5f, 0}, {0, 36}, {260, 60},
                                   "button", kSecondary, Caption("NO THANKS"));
  const lw::Ref<lw::GameObject> reviveRoot = revive.root;
  decline->onClick.AddListener([reviveRoot] {
    if (reviveRoot) reviveRoot->SetActive(false);
  });

  // Double-coin offer, then the finish panel of a run that earned coins.
  lw::GameObject* doubleCoin = Node("DoubleCoin", ui, false);
  m->DoubleCoin = doubleCoin;
  Dialog offer =
      MakeDialog("Dialog", doubleCoin->transform(), {600, 460}, "DOUBLE YOUR COINS?", kGold, true);
  Picture("SingleCoin", offer.box, "coin", kCentre, {-170, 70}, {44, 44});
  lw::Text* single = Label("SingleScore", offer.box, "0", 40, kCentre, {-80, 70}, {140, 50},
                           lw::TextAnchor::MiddleLeft, kGold);
  Picture("Arrow", offer.box, "arrow", kCentre, {20, 70}, {50, 50});
  Picture("DoubleCoinIcon", offer.box, "coin", kCentre, {80, 70}, {44, 44});
  lw::Text* twice = Label("DoubleScore", offer.box, "0", 40, kCentre, {170, 70}, {140, 50},
                          lw::TextAnchor::MiddleLeft, kGold);
  lw::Button* watch = MakeButton("DoubleWatch", offer.box, {0.5f, 0}, {0, 120}, {360, 76}, "button",
                                 kPrimary, Caption("WATCH VIDEO"));
  lw::Button* cancel = MakeButton("DoubleCancel", offer.box, {0.5f, 0}, {0, 36}, {260, 60},
                                  "button", kSecondary, Caption("NO THANKS"));

  Dialog finish = MakeDialog("FinishMenu", ui, {600, 440}, "RIDE COMPLETE", kGold);
  lw::GameObject* best = Placed("TopScore", finish.box, kTop, {0, -94}, {200, 50}, false);
  AddImage(best, "panel", kGold, false);
  AddText(best, "NEW BEST!", 26, lw::TextAnchor::MiddleCenter, {0.1f, 0.1f, 0.1f, 1});
  lw::Text* earned = Label("Earned", finish.box, "YOU EARNED : 0", 34, kCentre, {0, 40}, {540, 50});
  lw::Text* total = WalletLine(finish.box, -20);
  ResultButtons(m, finish.box);

  lw::GameObject* rateUs = Node("RateUsDialog", ui, false);
  if (tuning.ratingPanel) m->RateUsDialouge = rateUs;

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

  // Ride music: enabled by the run start when music is on.
  lw::GameObject* music = lw::NewGameObject("AudioGamePlay", r);
  auto* musicSource = music->AddComponent<lw::AudioSource>();
  musicSource->clip = scenes::SceneSound("RideMusic", "GamePlayBgMusic");
  musicSource->loop = true;
  musicSource->SetEnabled(false);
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
