// Kite, the base behaviour of the menu controllers and some scene behaviours. While
// active it receives every button press through KiteButton::buttonDown (OnButtonClick),
// and it offers shortcuts that ask for sounds, video offers, scene loads and leaderboard
// calls through the event hub. It also holds a few class-wide run values.
//
// A derived class that has activation steps of its own overrides OnEnable/OnDisable and
// calls Kite::OnEnable() / Kite::OnDisable() from them, or it receives no presses:
//   void OnEnable() override { Kite::OnEnable(); ... }
// Depends on kite_events.h, kite_button.h, platform/core and platform/physics (Rigidbody).
#pragma once

#include <string>

#include "framework/kite_button.h"
#include "framework/kite_events.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace lw {
class Rigidbody;
}

class Kite : public lw::Behaviour {
 public:
  // Class-wide run values.
  static inline bool GameRestart = false;  // cleared by the first-ride help
  static inline float PlayerHealth = 0;
  static inline bool Reverse = false;
  static inline int BounsCoins = 0;
  static inline int waitTimeForGameEndUI = 2;
  static inline lw::Ref<lw::Transform> PlayerTrans;
  static inline int coinCount = 0;
  static inline float distance = 0;
  static inline float JumpCount = 0;
  static inline float StuntPlayTime = 0;
  static inline bool isVideoADDAvailable = false;  // the answer slot of IsVideoAdAvailable

  // Read and write coinCount, distance, JumpCount and StuntPlayTime.
  static int& CoinCount() { return coinCount; }
  static float& DistanceCount() { return distance; }
  static float& jumpCount() { return JumpCount; }
  static float& stuntPlayTime() { return StuntPlayTime; }

  lw::Transform* thisTrans();  // this object's placement, cached on first use
  lw::Rigidbody* rigidBody();  // this object's rigid body, cached on first use

  // Handler of KiteButton::buttonDown while active; sender is the pressed button's name.
  virtual void OnButtonClick(const KiteSender& sender, const KiteEventArgs* args) {}

  // Raise PlaySingleShotSound, PlayLoopSound, StopLoopSound with the name.
  static void PlayerSingleShotSound(const std::string& clipName);
  static void PlayLoopSpound(const std::string& clipName);
  static void StopLoopSpound(const std::string& clipName);
  // With listeners on CheckIfVideoAvailable: clears isVideoADDAvailable and raises it (a
  // listener that can show a video sets the flag). Returns isVideoADDAvailable.
  static bool IsVideoAdAvailable();
  void ShowVideoReWard();                               // raises showVideo with this object's name
  void showADD();                                       // raises showAdd with this object's name
  static void LoadScene(const std::string& sceneName);  // asynchronous
  static void LoadScene(int sceneNumber);               // by build index, asynchronous
  static void SubmitScoreToLeaderBoard(int score);      // raises silentScoreSubmit
  static void ShowLeaderBoard();                        // raises displayLeaderBoard

 protected:
  // Subscribe / unsubscribe OnButtonClick; overrides call these base steps.
  void OnEnable() override;
  void OnDisable() override;

  lw::Ref<lw::Transform> thisTrans_P;
  lw::Ref<lw::Rigidbody> rigidBody_P;
};
