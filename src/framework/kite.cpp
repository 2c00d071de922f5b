/*
 * Turns simple calls from menu and scene behaviours into events on the hub, so callers need no
 * link to the code that plays sounds, shows videos or keeps scores. Button presses come the other
 * way: they reach OnButtonClick between OnEnable and OnDisable. Scene loads skip the hub and go
 * straight to the scene manager. The run values are shared by the whole class and registered
 * below, so a new engine does not inherit those of the last one.
 */
#include "framework/kite.h"

#include "platform/core/class_state.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody.h"

namespace {

// Class-wide state: each new engine starts it as a fresh program would.
const lw::ClassState kClassState{LW_CLASS_FIELD(Kite::GameRestart),
                                 LW_CLASS_FIELD(Kite::PlayerHealth),
                                 LW_CLASS_FIELD(Kite::Reverse),
                                 LW_CLASS_FIELD(Kite::BounsCoins),
                                 LW_CLASS_FIELD(Kite::waitTimeForGameEndUI),
                                 LW_CLASS_FIELD(Kite::PlayerTrans),
                                 LW_CLASS_FIELD(Kite::coinCount),
                                 LW_CLASS_FIELD(Kite::distance),
                                 LW_CLASS_FIELD(Kite::JumpCount),
                                 LW_CLASS_FIELD(Kite::StuntPlayTime),
                                 LW_CLASS_FIELD(Kite::isVideoADDAvailable)};

}  // namespace

lw::Transform* Kite::thisTrans() {
  if (!thisTrans_P) thisTrans_P = transform();
  return thisTrans_P.get();
}

lw::Rigidbody* Kite::rigidBody() {
  // As long as the cached reference is empty, each call searches again, so a body added later is
  // still found.
  if (!rigidBody_P) rigidBody_P = GetComponent<lw::Rigidbody>();
  return rigidBody_P.get();
}

void Kite::OnEnable() { KiteEvents::Subscribe(KiteButton::buttonDown, this, &Kite::OnButtonClick); }

void Kite::OnDisable() {
  // Must name the same event, object and method as OnEnable, so that the two stay a pair.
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
    // Cleared first so that a yes from an earlier query cannot pass for an answer to this one.
    isVideoADDAvailable = false;
    KiteEvents::Raise(KiteEvents::CheckIfVideoAvailable);
  }
  // Read straight after the raise, so a listener has to set the flag before it returns. Without
  // listeners this is whatever value the flag last had.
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
