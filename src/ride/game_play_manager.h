// GamePlayManager: the run manager of a ride scene. Owns the run's state (score, pause and
// revive flags, counters that outlive one run), starts the run (frame-rate cap, ride
// interface for VR or phone, ride clock, weather effect), pauses and resumes it, restarts
// it or leaves to the menu, runs the revive countdown and ends the run with the result
// panels, paying the run's coins into the wallet. Sits on the same object as InputSystem.
// Depends on platform/core, ui, audio, store, services; BikeController and RiderControls
// (the bike and the rider input), CollisionController (revive).
#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_elements.h"

class BikeController;

class GamePlayManager : public lw::Behaviour {
 public:
  // Run state; lives for the whole program, reset by the operations that start, restart
  // or leave a run.
  static inline lw::Ref<GamePlayManager> _Instance;
  static inline lw::Ref<GamePlayManager> Static;
  static inline bool isPaused = false;
  static inline bool trafficRideMode = true;
  static inline bool levelFailAd = false;
  static inline bool canPlayRainSound = false;
  static inline int isRateusShow = 0;
  static inline bool IsRevive = false;
  static inline int CurrentScore = 0;
  static inline int counter = 0;

  lw::Ref<lw::Image> SteeringImg;
  lw::Ref<lw::Image> ArrowImg;
  lw::Ref<lw::Image> TiltImg;
  lw::Sprite Control_On;
  lw::Sprite Control_Off;
  std::vector<std::string> GameplayUTMLink;
  lw::Ref<lw::GameObject> RateUsDialouge;
  std::string garageName = "Garage";
  lw::Ref<lw::GameObject> gameControllerGO;
  lw::Ref<lw::GameObject> vrGameControllerGO;
  lw::Ref<lw::GameObject> pauseMenu;
  lw::Ref<lw::GameObject> pauseBTn;
  lw::Ref<lw::GameObject> endDialog;
  lw::Ref<lw::GameObject> endDialog_VR;
  lw::Ref<lw::Text> score1Text;
  lw::Ref<lw::Text> score2Text;
  lw::Ref<lw::Text> score3Text;
  lw::Ref<lw::Text> score4Text;
  lw::Ref<lw::Text> score5Text;
  lw::Ref<lw::Text> timeCountText;
  lw::Ref<lw::Text> timeCountText1;
  lw::Ref<lw::Text> timeCountText2;
  lw::Ref<lw::Text> currentSpeedText;
  lw::Ref<lw::Text> currentSpeedText1;
  lw::Ref<lw::Text> currentSpeedText2;
  lw::AudioClip timeDownSound;
  lw::AudioClip windSound;
  lw::AudioClip coinCollect;
  lw::Ref<lw::AudioSource> audioSourceTime;
  lw::Ref<lw::AudioSource> audioSourceWind;
  lw::Ref<lw::AudioSource> audioSourceCoin;
  lw::Ref<lw::GameObject> audioGamePlay;
  int checkpointTime = 0;
  lw::Ref<BikeController> bikeController;
  lw::Ref<lw::GameObject> healthImage;
  lw::Ref<lw::GameObject> timeTrialMenu;
  lw::Ref<lw::GameObject> displayGO;
  lw::Ref<lw::GameObject> RevieDialouge;
  lw::Ref<lw::GameObject> DoubleCoin;
  lw::Ref<lw::GameObject> RewardErrorDialouge;
  lw::Ref<lw::GameObject> WifiErrorDialouge;
  lw::Ref<lw::Image> LifeChance;
  lw::Ref<lw::Text> distanceText;
  float ChanceTime = 3;
  float tempfilltime = 0;
  float tempfill = 0;
  float fillvalue = 1;
  lw::Prefab snowGo;
  lw::Prefab rainGo;

  // The live run manager: the cached one, else the scene's (cached from then on).
  static GamePlayManager* Instance();

  // Adds to CurrentScore (5 plays the coin sound, 100 the wind sound) and shows it.
  void AddScore(int Score);
  // Toggles between paused (time scale 0.00000000001, 25 fps) and running.
  void Pause();
  // Restarts the ride scene with a fresh run. An ended run not yet paid is paid first.
  void Retry();
  // Leaves to the menu scene (garageName), asynchronously; pays an ended run as Retry does.
  void MenuMethod();
  // Ends the run: pays and shows the result (VR: restarts 2 s later). Once per run.
  void EndGame();
  // Pays the run's coins into "TotalCurrency" and shows the non-VR result.
  void NonVrGameEndShow();
  // Opens the revive offer and starts its countdown.
  void ReviveOption();
  // The revive video's reward: respawns the rider with one more crash allowed.
  void LifeReviveGiven();
  // Stores the control choice ("ControllerType", "SteerMode") and marks its icon.
  void ControllerTypeSet(int typeValue);
  // Makes the rider input reload its settings.
  void SelectSteerMode();
  // Reloads the rider input's settings at the end of this frame.
  void SetUseKeyboard();
  // Resets the ride clock and stops the clock sound; the argument is not used.
  void CheckpointTime(int timeAdd);
  // Opens GameplayUTMLink[id]; an id out of range is logged and ignored.
  void openURL(int id);
  // Counts run starts; every second one makes the scene's weather effect.
  void particleSystemManage();
  // The revive panel's watch button: no network shows WifiErrorDialouge, no video ready
  // RewardErrorDialouge; otherwise a "liferevive" video is asked for. The countdown runs on.
  void LifeRewardVideoCall();
  void ShowRewardedVideoErrorDialouge();  // shows RewardErrorDialouge

  // The revive countdown: ticks of tempfilltime until ChanceTime runs out or IsRevive.
  lw::Routine FillTimer();
  // Hidden by the system, out of focus or covered (a tall screen's turn-your-phone
  // cover): a running ride pauses as on the back key; a paused or ended one stays so.
  void PauseForTheSystem();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  // Hidden by the system or out of focus: a running ride pauses as on the back key.
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

 private:
  lw::Routine RunStart();
  lw::Routine RideClock();
  lw::Routine UseKeyboardAtEndOfFrame();
  void WriteScoreLabels();
  void PayRun();       // adds CurrentScore to "TotalCurrency", once per run
  void PayEndedRun();  // PayRun for a run that has ended, when the player leaves it
  void SetEngineVolume(float volume);

  bool runEnded_ = false;    // EndGame ran for this run
  bool runPaid_ = false;     // this run's coins reached the wallet
  bool reviveOpen_ = false;  // the revive offer is up and can still be granted
};
