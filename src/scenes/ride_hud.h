// The run-manager object of a ride scene: GamePlayManager with every panel, label, icon
// and clip it references, as plain UI objects (texts, images, panels) under one root, plus
// the ride's buttons as plain named objects (PauseButton, ResumeButton, RetryButton,
// MenuButton, ReviveWatch, ReviveDecline, DoubleWatch, DoubleCancel). The ride scene
// builders call BuildRideHud once per scene. The rider input sits on the same object,
// with its on-screen control sets (shown by its mode) under GameController/Controls. Depends on
// platform/core, ui, audio; ride/game_play_manager.h.
#pragma once

#include <string>
#include <vector>

#include "platform/core/game_object.h"

class GamePlayManager;
class InputSystem;

// Scene values of the run manager; a ride scene states only what differs.
struct RideHudTuning {
  std::string garageName = "Menu";  // leaving a ride returns to the menu scene
  int checkpointTime = 0;           // the ride clock's start count
  float ChanceTime = 3;             // seconds of the revive countdown
  std::vector<std::string> GameplayUTMLink;
  bool useKeyboard = false;  // rider input: keys drive and the on-screen controls hide
  // Hand the rating panel to the run manager. Off until the panel can close itself, since
  // a panel that never closes would hold back the payment of every third run.
  bool ratingPanel = false;
  // Weather templates by prefab name; empty or unregistered names make no effect.
  std::string rainPrefab;
  std::string snowPrefab;
  // Sound lengths (the clips are synthesized elsewhere; these name and time them).
  float coinClipSeconds = 0.3f;
  float windClipSeconds = 0.8f;
  float timeDownClipSeconds = 1.0f;
  float musicClipSeconds = 60.0f;
};

// What the builder made.
struct RideHud {
  lw::GameObject* root = nullptr;  // the run-manager object (rider input goes here too)
  GamePlayManager* manager = nullptr;
  InputSystem* input = nullptr;  // on the same object, with its control sets under Controls
};

// Builds the run-manager object in the scene being built (inside its own build, so the
// fields are set before Awake). Panels that start hidden are made inactive.
RideHud BuildRideHud(const RideHudTuning& tuning = {});
