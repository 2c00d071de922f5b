// The run-manager object of a ride scene with its panels, labels and buttons.
#include "scenes/ride_hud.h"

#include "controls/input_system.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_elements.h"
#include "ride/game_play_manager.h"

namespace {

lw::GameObject* Panel(const std::string& name, lw::Transform* parent, bool active = true) {
  lw::GameObject* go = lw::NewGameObject(name, parent);
  go->SetActive(active);
  return go;
}

lw::Text* Label(const std::string& name, lw::Transform* parent, const std::string& text,
                bool active = true) {
  lw::GameObject* go = Panel(name, parent, active);
  auto* label = go->AddComponent<lw::Text>();
  label->text = text;
  return label;
}

lw::Image* Picture(const std::string& name, lw::Transform* parent, const std::string& sprite) {
  auto* image = Panel(name, parent)->AddComponent<lw::Image>();
  image->sprite = lw::Sprite{sprite};
  return image;
}

// Buttons are plain named objects here; the UI layer gives them their pointer events.
lw::GameObject* Button(const std::string& name, lw::Transform* parent) {
  lw::GameObject* go = Panel(name, parent);
  go->AddComponent<lw::Image>()->sprite = lw::Sprite{name};
  return go;
}

lw::Prefab Weather(const std::string& name) {
  if (name.empty() || !lw::Prefabs::Has(name)) return {};
  return lw::Prefabs::Get(name);
}

}  // namespace

RideHud BuildRideHud(const RideHudTuning& tuning) {
  lw::Engine& engine = lw::Engine::Current();
  engine.BeginBuild();

  lw::GameObject* root = lw::NewGameObject("GamePlayManager");
  lw::Transform* r = root->transform();
  auto* m = root->AddComponent<GamePlayManager>();
  m->garageName = tuning.garageName;
  m->checkpointTime = tuning.checkpointTime;
  m->ChanceTime = tuning.ChanceTime;
  m->GameplayUTMLink = tuning.GameplayUTMLink;
  m->Control_On = lw::Sprite{"Control_On"};
  m->Control_Off = lw::Sprite{"Control_Off"};
  m->timeDownSound = lw::MakeClip("TimeDown", tuning.timeDownClipSeconds);
  m->windSound = lw::MakeClip("Wind", tuning.windClipSeconds);
  m->coinCollect = lw::MakeClip("CoinCollect", tuning.coinClipSeconds);
  m->rainGo = Weather(tuning.rainPrefab);
  m->snowGo = Weather(tuning.snowPrefab);

  // The phone ride interface: pause button, score/speed/distance display, clock panel and
  // the on-screen controls of the rider input.
  lw::GameObject* phone = Panel("GameController", r);
  lw::Transform* p = phone->transform();
  m->gameControllerGO = phone;
  m->pauseBTn = Button("PauseButton", p);
  lw::GameObject* display = Panel("Display", p);
  m->displayGO = display;
  m->score3Text = Label("Score", display->transform(), "0");
  m->currentSpeedText = Label("Speed", display->transform(), "0 KMH");
  m->distanceText = Label("Distance", display->transform(), "0.0 KM");
  lw::GameObject* clock = Panel("TimeTrial", p);
  m->timeTrialMenu = clock;
  m->timeCountText = Label("Time", clock->transform(), "00:00");

  lw::GameObject* controls = Panel("Controls", p);
  lw::Transform* c = controls->transform();
  auto* input = root->AddComponent<InputSystem>();
  input->useKeyboard = tuning.useKeyboard;
  input->controlsParent = controls;
  input->throttleRight = Panel("ThrottleRight", c, false);
  input->throttleSide = Panel("ThrottleSide", c, false);
  input->steerButtons = Panel("SteerButtons", c, false);
  input->steeringWheel = Panel("SteeringWheel", c, false);

  // The VR interface: one display per eye; the clock labels show only in VR.
  lw::GameObject* vr = Panel("VrGameController", r, false);
  m->vrGameControllerGO = vr;
  lw::GameObject* left = Panel("LeftEye", vr->transform());
  m->score4Text = Label("Score", left->transform(), "0");
  m->currentSpeedText1 = Label("Speed", left->transform(), "0 KMH");
  m->timeCountText1 = Label("Time", left->transform(), "00:00", false);
  lw::GameObject* right = Panel("RightEye", vr->transform());
  m->score5Text = Label("Score", right->transform(), "0");
  m->currentSpeedText2 = Label("Speed", right->transform(), "0 KMH");
  m->timeCountText2 = Label("Time", right->transform(), "00:00", false);

  lw::GameObject* health = Panel("HealthImage", r, false);
  health->AddComponent<lw::Image>()->sprite = lw::Sprite{"CrashOverlay"};
  m->healthImage = health;

  // Pause panel, with the in-ride control choice icons.
  lw::GameObject* pause = Panel("PauseMenu", r, false);
  lw::Transform* pp = pause->transform();
  m->pauseMenu = pause;
  Button("ResumeButton", pp);
  Button("RetryButton", pp);
  Button("MenuButton", pp);
  m->TiltImg = Picture("TiltIcon", pp, "Control_Off");
  m->ArrowImg = Picture("ArrowIcon", pp, "Control_Off");
  m->SteeringImg = Picture("SteeringIcon", pp, "Control_Off");

  // Result of a run that earned nothing.
  lw::GameObject* fail = Panel("EndDialog", r, false);
  m->endDialog = fail;
  m->score1Text = Label("TotalCoins", fail->transform(), "0");
  m->score2Text = Label("Earned", fail->transform(), "YOU EARNED : 0");
  Button("RetryButton", fail->transform());
  Button("MenuButton", fail->transform());

  lw::GameObject* vrEnd = Panel("EndDialogVR", r, false);
  m->endDialog_VR = vrEnd;
  Label("Message", vrEnd->transform(), "RIDE OVER");

  // Revive offer: countdown ring, watch and decline.
  lw::GameObject* revive = Panel("ReviveDialog", r, false);
  m->RevieDialouge = revive;
  auto* ring = Picture("LifeChance", revive->transform(), "LifeChance");
  ring->fillMethod = lw::FillMethod::Radial360;
  ring->filled = true;
  m->LifeChance = ring;
  Button("ReviveWatch", revive->transform());
  Button("ReviveDecline", revive->transform());

  lw::GameObject* doubleCoin = Panel("DoubleCoin", r, false);
  m->DoubleCoin = doubleCoin;
  Button("DoubleWatch", doubleCoin->transform());
  Button("DoubleCancel", doubleCoin->transform());

  lw::GameObject* rewardError = Panel("RewardErrorDialog", r, false);
  Label("Message", rewardError->transform(), "NO VIDEO AVAILABLE");
  m->RewardErrorDialouge = rewardError;
  lw::GameObject* wifiError = Panel("WifiErrorDialog", r, false);
  Label("Message", wifiError->transform(), "NO INTERNET CONNECTION");
  m->WifiErrorDialouge = wifiError;
  lw::GameObject* rateUs = Panel("RateUsDialog", r, false);
  if (tuning.ratingPanel) m->RateUsDialouge = rateUs;

  // Ride music: enabled by the run start when music is on.
  lw::GameObject* music = Panel("AudioGamePlay", r);
  auto* musicSource = music->AddComponent<lw::AudioSource>();
  musicSource->clip = lw::MakeClip("RideMusic", tuning.musicClipSeconds);
  musicSource->loop = true;
  musicSource->SetEnabled(false);
  m->audioGamePlay = music;

  engine.EndBuild();
  return RideHud{root, m, input};
}
