// The run-manager object of a ride scene: GamePlayManager and the rider input
// (InputSystem) on one object, and under it the ride's screen as real UI — a canvas with
// rect transforms, texts, images with sprites and buttons:
//   GameController    phone interface: score, speed and distance display, the clock
//                     panel, the pause button and the on-screen controls (Controls:
//                     ThrottleSide, ThrottleRight, SteerButtons, SteeringWheel, horn and
//                     wheelie), shown by the rider input's steering mode
//   VrGameController  one display per eye, on that eye's lens (LensFrame)
//   HealthImage       the crash overlay: the whole screen, or in VR the lens pictures
//   result panels     EndDialog (zero score), EndDialogVR, ReviveDialog (countdown ring),
//                     DoubleCoin (offer) and FinishMenu, RewardErrorDialog, WifiErrorDialog
//   PauseMenu         resume, retry, menu and the control-choice icons
// Buttons by object name (scripts press them; no name contains another): PauseButton,
// ResumeButton, RetryButton, MenuButton, ReviveWatch, ReviveDecline, DoubleWatch,
// DoubleCancel, TiltIcon, ArrowIcon, SteeringIcon (the control choice), KeysToggle,
// RewardErrorClose, WifiErrorClose; the controls GasSide, BrakeSide, GasRight, BrakeRight,
// SteerLeft, SteerRight, HornButton, WheelieButton and the wheel SteeringWheelKnob.
// The revive watch button and the double-coin offer are wired by the rewarded offers'
// builders. The back key pauses (the run manager reads it); the arrow keys, which ride
// the bike, navigate only the panels. The ride scene builders call BuildRideHud once per
// scene. Depends on platform/core, ui, audio; art/ (sprites), ride/, controls/, rewards/.
#pragma once

#include <string>
#include <vector>

#include "platform/core/game_object.h"

namespace lw {
class Canvas;
}
class GamePlayManager;
class InputSystem;

// Scene values of the run manager; a ride scene states only what differs.
struct RideHudTuning {
  std::string garageName = "Menu";  // leaving a ride returns to the menu scene
  int checkpointTime = 0;           // the ride clock's start count
  float ChanceTime = 3;             // seconds of the revive countdown
  std::vector<std::string> GameplayUTMLink{};
  bool useKeyboard = false;  // rider input: keys drive and the on-screen controls hide
  // Build the rating panel and hand it to the run manager (it asks on every third run end).
  bool ratingPanel = true;
  // Weather templates by prefab name; empty or unregistered names make no effect.
  std::string rainPrefab{};
  std::string snowPrefab{};
  // The close-pass whoosh: this long a stretch of the riding-wind loop.
  float windClipSeconds = 0.8f;
  // The ride music's level in its clip, under the stored music volume: the engine plays
  // at "FXVolume" - 0.25 (0.05 on a first run), and must stand above music at 0.3.
  float musicLevel = 0.1f;
  // The coin pickup's level in its clip: a magnet brings many coins at once, whose sounds
  // are laid over each other.
  float coinLevel = 0.3f;
  // The canvas: a landscape phone screen, scaled to the real one.
  float referenceWidth = 1280;
  float referenceHeight = 720;
};

// What the builder made.
struct RideHud {
  lw::GameObject* root = nullptr;  // the run-manager object (rider input goes here too)
  GamePlayManager* manager = nullptr;
  InputSystem* input = nullptr;  // on the same object, with its control sets under Controls
  lw::Canvas* canvas = nullptr;  // the ride's screen
  // Parts of the double-coin offer (its behaviour, TalvekDoubleCoin, is on DoubleCoin).
  lw::GameObject* doubleCoinDialog = nullptr;  // the offer dialog inside DoubleCoin
  lw::GameObject* finishMenu = nullptr;        // the finish panel of a run with coins
};

// Builds the run-manager object in the scene being built (inside its own build, so the
// fields are set before Awake). Panels that start hidden are made inactive.
RideHud BuildRideHud(const RideHudTuning& tuning = {});
