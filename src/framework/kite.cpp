/*
 * Turns simple calls from derived behaviours into events on the hub or asynchronous scene loads,
 * so that they need not know who plays a sound or shows a video. Button presses travel the other
 * way, from the hub to OnButtonClick, between OnEnable and OnDisable.
 */
#include "framework/kite.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody.h"

lw::Transform* Kite::thisTrans() {
  if (!thisTrans_P) thisTrans_P = transform();
  return thisTrans_P.get();
}

lw::Rigidbody* Kite::rigidBody() {
  // Without a rigid body the cache stays empty, so the lookup is repeated at each call and null is
  // returned.
  if (!rigidBody_P) rigidBody_P = GetComponent<lw::Rigidbody>();
  return rigidBody_P.get();
}

void Kite::OnEnable() { KiteEvents::Subscribe(KiteButton::buttonDown, this, &Kite::OnButtonClick); }

void Kite::OnDisable() {
  KiteEvents::Unsubscribe(KiteButton::buttonDown, this, &Kite::OnButtonClick);
}

void Kite::PlayerSingleShotSound(const std::string& clipName) {
  KiteEvents::Raise(KiteEvents::PlaySingleShotSound, clipName);
}

void Kite::PlayLoopSpound(const std::string& clipName) {
  KiteEvents::Raise(KiteEvents::PlayLoopSound, clipName);
}

void Kite::StopLoopSpound(const std::string& clipName) {
  KiteEvents::Raise(KiteEvents::StopLoopSound, clipName);
}

bool Kite::IsVideoAdAvailable() {
  if (KiteEvents::HasListeners(KiteEvents::CheckIfVideoAvailable)) {
    // Clearing first keeps an earlier yes from counting again. The flag is read right after Raise,
    // so a listener must set it before returning.
    isVideoADDAvailable = false;
    KiteEvents::Raise(KiteEvents::CheckIfVideoAvailable);
  }
  return isVideoADDAvailable;
}

void Kite::ShowVideoReWard() { KiteEvents::Raise(KiteEvents::showVideo, name()); }

void Kite::showADD() { KiteEvents::Raise(KiteEvents::showAdd, name()); }

void Kite::LoadScene(const std::string& sceneName) { lw::SceneManager::LoadSceneAsync(sceneName); }

void Kite::LoadScene(int sceneNumber) { lw::SceneManager::LoadSceneAsync(sceneNumber); }

void Kite::SubmitScoreToLeaderBoard(int score) {
  KiteEvents::Raise(KiteEvents::silentScoreSubmit, score);
}

void Kite::ShowLeaderBoard() { KiteEvents::Raise(KiteEvents::displayLeaderBoard); }
