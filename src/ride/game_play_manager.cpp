// GamePlayManager: run start, ride clock, pause, retry and menu, scoring, the revive
// countdown and the run's end with its payment and result panels.
#include "ride/game_play_manager.h"

#include <cstdio>

#include "framework/pref_keys.h"
#include "framework/pref_values.h"
#include "framework/rain_sound_play.h"
#include "menus/coin_sum.h"
#include "platform/audio/audio.h"
#include "platform/core/class_state.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/services/analytics.h"
#include "platform/services/os.h"
#include "platform/store/store.h"
#include "platform/window/screen.h"
#include "rewards/ad_manager.h"
#include "rewards/rewarded_run.h"
#include "ride/bike_controller.h"
#include "ride/bike_engine_volume.h"
#include "ride/collision_controller.h"
#include "ride/rider_controls.h"

namespace {

// Class-wide state: each new engine starts it as a fresh program would.
const lw::ClassState kClassState{LW_CLASS_FIELD(GamePlayManager::_Instance),
                                 LW_CLASS_FIELD(GamePlayManager::Static),
                                 LW_CLASS_FIELD(GamePlayManager::isPaused),
                                 LW_CLASS_FIELD(GamePlayManager::trafficRideMode),
                                 LW_CLASS_FIELD(GamePlayManager::levelFailAd),
                                 LW_CLASS_FIELD(GamePlayManager::canPlayRainSound),
                                 LW_CLASS_FIELD(GamePlayManager::isRateusShow),
                                 LW_CLASS_FIELD(GamePlayManager::IsRevive),
                                 LW_CLASS_FIELD(GamePlayManager::CurrentScore),
                                 LW_CLASS_FIELD(GamePlayManager::counter)};

// Tiny but not zero. It lies below kStoppedClock, so PauseForTheSystem sees a paused clock as
// standing still.
constexpr float kPausedTimeScale = 0.00000000001f;
constexpr int kRideFrameRate = 60;
constexpr int kPausedFrameRate = 25;
// Splits both the waiting time and the fill of the revive countdown, so the two run out together.
constexpr int kCountdownTicks = 50;
constexpr float kStoppedClock = 1e-6f;  // at or below this time scale the clock stands still

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

void SetText(const lw::Ref<lw::Text>& label, const std::string& text) {
  if (label) label->text = text;
}

void SetSprite(const lw::Ref<lw::Image>& image, const lw::Sprite& sprite) {
  if (image) image->sprite = sprite;
}

// Drive types 0 and 2 show the clock panel and run the clock and the weather effect.
bool ShowsClock(int driveType) { return driveType == 0 || driveType == 2; }
// Not the exact opposite of ShowsClock: a type outside 0 to 3 satisfies neither, so RunStart hides
// its panel yet goes on to the weather and the clock.
bool SkipsClock(int driveType) { return driveType == 1 || driveType == 3; }

// Prefers the rider input on the owner's own object and falls back to the one that started last.
// The result can be null, so callers test it before use.
RiderControls* RiderInput(const lw::Behaviour* owner) {
  if (auto* own = owner->GetComponent<RiderControls>()) return own;
  return RiderControls::live.get();
}

// The rewarded offers' way to the run: the class-wide coins, and the live run manager.
class RunForRewards final : public RewardedRun {
 public:
  int Coins() const override { return GamePlayManager::CurrentScore; }
  // Replaces the class-wide number only; the score labels and the stored balance are not touched
  // here.
  void SetCoins(int coins) const override { GamePlayManager::CurrentScore = coins; }
  void ReviveGiven() const override {
    if (GamePlayManager* run = GamePlayManager::Instance()) run->LifeReviveGiven();
  }
  void ReviveVideoFailed() const override {
    if (GamePlayManager* run = GamePlayManager::Instance()) run->ShowRewardedVideoErrorDialouge();
  }
};

// Holds no state and lives as long as the program, so the pointer handed over in Awake stays valid
// across scene loads.
const RunForRewards kRunForRewards;

}  // namespace

// Searches the scene only while the cached reference is empty. Callers must still expect null when
// no manager is found.
GamePlayManager* GamePlayManager::Instance() {
  if (!_Instance) _Instance = lw::FindObjectOfType<GamePlayManager>();
  return _Instance.get();
}

void GamePlayManager::Awake() {
  RewardedRun::Set(&kRunForRewards);
  lw::Log::Info(std::string("isPaused: ") + TrueFalse(isPaused));
  // Writes the stored choice back unchanged, which also brings SteerMode into line with it and
  // marks the matching icon. With nothing stored, the choice is 0, the tilt.
  ControllerTypeSet(lw::PlayerPrefs::GetInt(PrefKeys::ControllerType, 0));
}

void GamePlayManager::Start() { StartCoroutine(RunStart(), "RunStart"); }

// Quitting the program, or any other scene switch, on the rating panel.
void GamePlayManager::OnDestroy() { PayEndedRun(); }

// Runs in three stages split by two end-of-frame waits: the scene and interface first, then the
// sound sources and score labels, then the bike, the weather and the clock. Methods called before
// a stage has run find its references empty, which is why they test them.
lw::Routine GamePlayManager::RunStart() {
  lw::Log::Info(std::string("Status at Start: ") + TrueFalse(isPaused));
  lw::Analytics::LogEvent("GamePlayStart");
  Static = this;
  lw::Time::SetVSyncCount(0);
  lw::Time::SetTargetFrameRate(kRideFrameRate);
  lw::Screen::SetNeverSleep(true);
  if (lw::PlayerPrefs::GetInt(PrefKeys::VrMode, 0) == 1) {
    SetActive(gameControllerGO, false);
    SetActive(vrGameControllerGO, true);
    if (timeCountText1) timeCountText1->gameObject()->SetActive(true);
    if (timeCountText2) timeCountText2->gameObject()->SetActive(true);
  } else {
    SetActive(gameControllerGO, true);
  }
  lw::AudioListener::SetVolume(1);
  canPlayRainSound = false;
  // A BG value of 0, which is also the default, enables the music source. Other values leave the
  // source as the scene set it.
  if (lw::PlayerPrefs::GetInt(PrefKeys::BG, 0) == 0 && audioGamePlay) {
    if (auto* music = audioGamePlay->GetComponent<lw::AudioSource>()) music->SetEnabled(true);
  }
  lw::Time::SetTimeScale(1);
  // Reset for each run so that NonVrGameEndShow can open the end dialog once again.
  levelFailAd = false;
  const int driveType = lw::PlayerPrefs::GetInt(PrefKeys::SelectedDriveType, 0);
  if (ShowsClock(driveType)) {
    SetText(timeCountText, std::to_string(checkpointTime) + " s");
    SetActive(timeTrialMenu, true);
    trafficRideMode = false;
  } else {
    SetActive(timeTrialMenu, false);
  }
  if (auto* input = GetComponent<RiderControls>()) input->UpdateSettings();
  co_await lw::EndOfFrame();

  const float fxVolume = PrefKeys::ReadFloat(PrefKeys::FXVolume);
  // All three sources share the volume read once above, so a later change of the stored FXVolume
  // does not reach them from here.
  auto addSource = [&](const lw::AudioClip& clip, bool loop) {
    auto* source = gameObject()->AddComponent<lw::AudioSource>();
    source->playOnAwake = false;
    source->loop = loop;
    source->spatialBlend = 0;
    source->volume = fxVolume;
    source->clip = clip;
    return source;
  };
  audioSourceWind = addSource(nullptr, false);
  audioSourceCoin = addSource(nullptr, false);
  audioSourceTime = addSource(timeDownSound, true);
  WriteScoreLabels();
  co_await lw::EndOfFrame();

  // Until this lookup SetEngineVolume does nothing, because it has no bike to act on.
  bikeController = lw::FindObjectOfType<BikeController>();
  // Types 1 and 3 leave before particleSystemManage, so their runs do not advance the weather
  // counter either.
  if (SkipsClock(driveType)) co_return;
  particleSystemManage();
  // RideClock loops without an exit, so nothing placed after this line would run.
  co_await RideClock();
}

lw::Routine GamePlayManager::RideClock() {
  // The counter grows every half second, so the clock shows two of its seconds per
  // second of riding.
  while (true) {
    co_await lw::Seconds(0.5f);
    checkpointTime++;
    char clock[32];
    // A counter of 75, reached after 37.5 seconds of riding, shows as 01:15. Minutes are not
    // wrapped into hours, and even the largest int fits the buffer.
    std::snprintf(clock, sizeof clock, "%02d:%02d", checkpointTime / 60, checkpointTime % 60);
    SetText(timeCountText, clock);
    SetText(timeCountText1, clock);
    SetText(timeCountText2, clock);
  }
}

void GamePlayManager::Update() {
  // Pause toggles, so the same key also resumes a paused ride.
  if (lw::Input::GetKeyDown(lw::KeyCode::Escape)) Pause();
}

void GamePlayManager::OnApplicationPause(bool paused) {
  if (paused) PauseForTheSystem();
}

void GamePlayManager::OnApplicationFocus(bool focused) {
  if (!focused) PauseForTheSystem();
}

// Both system callbacks end here, and one interruption may trigger both. The second call finds
// isPaused set and returns, where a plain Pause would resume the ride. Getting the focus back does
// not resume it; the player has to.
void GamePlayManager::PauseForTheSystem() {
  // Pause toggles: a paused ride stays paused. An ended run and a clock stopped by
  // something else (a video break) are left as they are.
  if (isPaused || runEnded_ || lw::Time::timeScale() <= kStoppedClock) return;
  lw::Log::Info("the app was hidden, lost the focus or was covered: pausing the ride");
  Pause();
}

// The counter is class-wide and survives scene loads. From 0, the first counted run sets it to 1
// and gets no weather; the second reads 1, resets it to 0 and gets the effect, so the pattern
// repeats every two runs.
void GamePlayManager::particleSystemManage() {
  const int c = counter;
  counter = c + 1;
  if (c != 1) {
    canPlayRainSound = false;
    return;
  }
  counter = 0;
  // Set before the scene is examined, so the flag is true on every second counted run, even in a
  // scene without an effect.
  canPlayRainSound = true;
  const std::string& scene = lw::SceneManager::GetActiveScene().name();
  if (scene == "Level1" && rainGo) {
    // The rain's sound is framework code below the ride: it is handed the run's switch.
    lw::GameObject* rain = lw::Instantiate(rainGo);
    if (auto* sound = rain ? rain->GetComponentInChildren<RainSoundPlay>(true) : nullptr) {
      sound->canPlayRainSound = canPlayRainSound;
    }
  } else if (scene == "Level3" && snowGo) {
    lw::Instantiate(snowGo);
  }
}

// Flips the flag first and then applies everything that depends on it. Each setting changed on
// pausing has its counterpart in the resume branch, so a new one needs adding to both.
void GamePlayManager::Pause() {
  lw::Log::Info(std::string("before status change: ") + TrueFalse(isPaused));
  isPaused = !isPaused;
  lw::Log::Info(std::string("after status change: ") + TrueFalse(isPaused));
  if (isPaused) {
    lw::Time::SetVSyncCount(0);
    lw::Time::SetTargetFrameRate(kPausedFrameRate);
    SetEngineVolume(0);
    SetActive(pauseMenu, true);
    lw::AudioListener::SetVolume(0);
    lw::Time::SetTimeScale(kPausedTimeScale);
    lw::Analytics::LogEvent("GamePause");
  } else {
    lw::Log::Info("Resume function call");
    lw::Log::Info(std::string("at resume status:  ") + TrueFalse(isPaused));
    lw::Time::SetVSyncCount(0);
    lw::Time::SetTargetFrameRate(kRideFrameRate);
    lw::Analytics::LogEvent("GameResume");
    SetEngineVolume(PrefKeys::ReadFloat(PrefKeys::FXVolume) - 0.25f);
    SetActive(pauseMenu, false);
    lw::Time::SetTimeScale(1);
    lw::AudioListener::SetVolume(1);
    // ControllerTypeSet only stores a choice and marks its icon; a choice made during the pause
    // reaches the rider input through this reload.
    SelectSteerMode();
  }
}

void GamePlayManager::Retry() {
  // Must come before CurrentScore is cleared, or an ended run would be paid 0 coins. OnDestroy
  // repeats the call when the scene goes, and runPaid_ keeps that from paying twice.
  PayEndedRun();
  isPaused = false;
  lw::Time::SetVSyncCount(0);
  lw::Time::SetTargetFrameRate(kRideFrameRate);
  IsRevive = false;
  CurrentScore = 0;
  lw::Time::SetTimeScale(1);
  lw::AudioListener::SetVolume(1);
  lw::SceneManager::LoadScene(lw::SceneManager::GetActiveScene().name());
}

// Clears the class-wide run state by hand, since those fields outlive the scene and the next ride
// would otherwise start with the old score or still paused.
void GamePlayManager::MenuMethod() {
  PayEndedRun();
  IsRevive = false;
  isPaused = false;
  CurrentScore = 0;
  lw::Time::SetTimeScale(1);
  lw::AudioListener::SetVolume(1);
  lw::SceneManager::LoadSceneAsync(garageName);
}

// The amount itself selects the sound: exactly 5 or exactly 100. Other amounts are added silently.
// The sources are empty until RunStart has created them, and points scored before that still
// count.
void GamePlayManager::AddScore(int Score) {
  if (Score == 5) {
    if (audioSourceCoin) audioSourceCoin->PlayOneShot(coinCollect);
  } else if (Score == 100) {
    if (audioSourceWind) audioSourceWind->PlayOneShot(windSound);
  }
  CurrentScore = Coins::CoinSum(CurrentScore, Score);
  WriteScoreLabels();
}

void GamePlayManager::WriteScoreLabels() {
  const std::string score = std::to_string(CurrentScore);
  SetText(score3Text, score);
  SetText(score4Text, score);
  SetText(score5Text, score);
}

void GamePlayManager::EndGame() {
  // A run ends once: a second end (the crash key while down, a late countdown) would
  // count another rating prompt and pay the run again.
  if (runEnded_) {
    lw::Log::Info("EndGame: the run has already ended");
    return;
  }
  runEnded_ = true;
  // Closes the revive offer, so a reward arriving from now on is refused by LifeReviveGiven.
  reviveOpen_ = false;
  if (lw::PlayerPrefs::GetInt(PrefKeys::VrMode, 0) == 1) {
    lw::Analytics::LogEvent("GamePlay-VR");
    lw::AudioListener::SetVolume(0);
    PayRun();
    SetActive(endDialog_VR, true);
    // The coins are already paid at this point, so the Retry that follows finds runPaid_ set and
    // only restarts.
    Invoke("Retry", 2, [this] { Retry(); });
    return;
  }
  // Counts non-VR run ends across scene loads. The first and second end show the result directly;
  // the third brings up the rating panel and sets the count back to 0, unless RateUsDone is 1.
  isRateusShow++;
  lw::AudioListener::SetVolume(0);
  if (isRateusShow != 3 || lw::PlayerPrefs::GetInt(PrefKeys::RateUsDone, 0) == 1) {
    NonVrGameEndShow();
  } else {
    isRateusShow = 0;
    if (RateUsDialouge) {
      RateUsDialouge->SetActive(true);  // it shows the result when it closes
    } else {
      // Without a rating panel nobody would show the result or pay the run.
      NonVrGameEndShow();
    }
  }
  lw::Analytics::LogEvent("GamePlayEnd-NonVR");
}

// The flag belongs to this manager object, so a reloaded scene starts unpaid. The score is taken
// as it stands now; later changes to CurrentScore are not added by another call.
void GamePlayManager::PayRun() {
  if (runPaid_) return;
  runPaid_ = true;
  Coins::AddToStoredBalance(CurrentScore);
}

void GamePlayManager::PayEndedRun() {
  // The rating panel holds the payment back until it closes; a run that has ended has
  // earned its coins however the player leaves it (a run left before its end is forfeit).
  if (runEnded_ && !runPaid_) {
    lw::Log::Info("leaving an ended run before its result: paying its " +
                  std::to_string(CurrentScore) + " coins");
    PayRun();
  }
}

void GamePlayManager::NonVrGameEndShow() {
  // Paying comes first so that the total read on the next line already includes this run's coins.
  // If the run was paid before, the call adds nothing.
  PayRun();
  SetText(score1Text, std::to_string(lw::PlayerPrefs::GetInt(PrefKeys::TotalCurrency, 0)));
  SetText(score2Text, "YOU EARNED : " + std::to_string(CurrentScore));
  SetActive(healthImage, false);
  if (RiderControls* input = RiderInput(this)) input->HideControls();
  SetActive(pauseMenu, false);
  SetActive(pauseBTn, false);
  SetActive(timeTrialMenu, false);
  SetActive(displayGO, false);
  // A run with coins gets the DoubleCoin panel, and a run with none gets the end dialog.
  // levelFailAd keeps a repeated call from opening that dialog again.
  if (CurrentScore >= 1) {
    SetActive(DoubleCoin, true);
  } else if (!levelFailAd) {
    levelFailAd = true;
    SetActive(endDialog, true);
  }
}

void GamePlayManager::ReviveOption() {
  // With the defaults, a fill of 1 gives steps of 0.02 and a ChanceTime of 3 gives ticks of 0.06
  // seconds. Both must be set before FillTimer starts, as it only reads them.
  tempfill = fillvalue / kCountdownTicks;
  tempfilltime = ChanceTime / kCountdownTicks;
  reviveOpen_ = true;
  SetActive(RevieDialouge, true);
  StartCoroutine(FillTimer(), "FillTimer");
  lw::Analytics::LogEvent("ReviveOptionOffer");
}

// Each tick takes 0.06 off ChanceTime and 0.02 off the fill. After about 50 ticks the time is used
// up, and the next tick closes the offer and ends the run, give or take a tick for float rounding.
// ChanceTime and fillvalue are consumed and not restored here.
lw::Routine GamePlayManager::FillTimer() {
  while (!IsRevive) {
    co_await lw::Seconds(tempfilltime);
    // A revive granted during the wait ends the countdown without another tick.
    if (IsRevive) break;
    if (ChanceTime > 0) {
      ChanceTime -= tempfilltime;
      fillvalue -= tempfill;
      if (LifeChance) LifeChance->SetFillAmount(fillvalue);
    } else {
      SetActive(RevieDialouge, false);
      // Ends the loop as well: without it the countdown would keep ticking and call EndGame again.
      IsRevive = true;
      EndGame();
    }
  }
}

void GamePlayManager::LifeReviveGiven() {
  // A reward that arrives after the offer closed (countdown over, run ended) must not
  // bring a finished run back.
  if (!reviveOpen_) {
    lw::Log::Info("LifeReviveGiven: no revive offer is open");
    return;
  }
  // Cleared before anything else, so a second reward for the same offer is ignored.
  reviveOpen_ = false;
  IsRevive = true;
  StopCoroutine("FillTimer");
  SetActive(RevieDialouge, false);
  if (CollisionController* crash = CollisionController::Static.get()) {
    crash->maxDead = 1;
    crash->ReSpawnPlayer();
  } else {
    lw::Log::Warning("LifeReviveGiven: no crash handling in the scene");
  }
  lw::Analytics::LogEvent("ReviveLifeGiven");
}

// The value is stored even when it is outside 0 to 2; only the icons are then left as they were.
// For 1 the arrow icon gets Control_On, and the tilt and steering icons get Control_Off.
void GamePlayManager::ControllerTypeSet(int typeValue) {
  lw::PlayerPrefs::SetInt(PrefKeys::ControllerType, typeValue);
  lw::PlayerPrefs::SetInt(PrefKeys::SteerMode, typeValue);
  if (typeValue < 0 || typeValue > 2) return;
  SetSprite(TiltImg, typeValue == 0 ? Control_On : Control_Off);
  SetSprite(ArrowImg, typeValue == 1 ? Control_On : Control_Off);
  SetSprite(SteeringImg, typeValue == 2 ? Control_On : Control_Off);
}

void GamePlayManager::SelectSteerMode() {
  if (RiderControls* input = RiderInput(this)) input->UpdateSettings();
}

void GamePlayManager::SetUseKeyboard() {
  StartCoroutine(UseKeyboardAtEndOfFrame(), "SetUseKeyboard");
}

lw::Routine GamePlayManager::UseKeyboardAtEndOfFrame() {
  // Waiting lets settings stored later in the same frame be picked up by the reload.
  co_await lw::EndOfFrame();
  if (RiderControls* input = RiderInput(this)) input->UpdateSettings();
}

void GamePlayManager::CheckpointTime(int timeAdd) {
  (void)timeAdd;
  // RideClock keeps running and counts on from 0; the labels change at its next half-second step.
  checkpointTime = 0;
  if (audioSourceTime) audioSourceTime->Stop();
}

void GamePlayManager::openURL(int id) {
  // With two links only 0 and 1 pass, and an empty list refuses every id.
  if (id < 0 || id >= static_cast<int>(GameplayUTMLink.size())) {
    lw::Log::Warning("openURL: no link " + std::to_string(id) + " (" +
                     std::to_string(GameplayUTMLink.size()) + " set)");
    return;
  }
  lw::OS::OpenURL(GameplayUTMLink[id]);
}

void GamePlayManager::LifeRewardVideoCall() {
  AdManager* ads = AdManager::Instance();
  // Without an ad manager the system's own network state decides. Being offline is tested first,
  // so it shows the network panel and not the missing-video one.
  if (!(ads ? ads->NetworkStatsCheck() : lw::OS::internetReachable())) {
    SetActive(WifiErrorDialouge, true);
    return;
  }
  // Covers a missing ad manager too, which keeps the call below from using a null pointer.
  if (!ads || !AdManager::isVideoAvailableToShow) {
    ShowRewardedVideoErrorDialouge();
    return;
  }
  // Asking for the video neither stops the countdown nor grants anything; the revive happens only
  // if LifeReviveGiven is called while the offer is still open.
  ads->RewardedAdShowMultiple("liferevive");
  lw::Analytics::LogEvent("WatchVideoCallliferevive");
}

void GamePlayManager::ShowRewardedVideoErrorDialouge() { SetActive(RewardErrorDialouge, true); }

void GamePlayManager::SetEngineVolume(float volume) {
  if (bikeController) SetBikeEngineVolume(bikeController->gameObject(), volume);
}
