// GamePlayModeSelection: the VR choice panel (phone screen or VR split view, "VrMode")
// and, in VR mode, the gamepad dialogue (head tilt or gamepad). Tick marks and button
// tints show the choice. The next button loads the ride on the phone screen, or opens
// the gamepad dialogue in VR mode, whose own next button loads the ride.
// Depends on menus/level_selection.h, garage_links.h, framework/pref_keys.h, platform/input, ui.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "framework/kite.h"
#include "menus/level_selection.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/ui_elements.h"

class GamePlayModeSelection : public lw::Behaviour {
 public:
  // The live instance, published when its object is created; the back navigation and the
  // coin store reach gameModeGo and GamePadDialogue through it.
  static inline lw::Ref<GamePlayModeSelection> Static;

  lw::Ref<LevelSelection> lvlSelection;  // loads the ride
  lw::Ref<lw::GameObject> gameModeGo;    // the VR choice panel itself
  lw::Ref<lw::GameObject> vrTickBtn;
  lw::Ref<lw::GameObject> nonVrTickBtn;
  lw::Ref<lw::GameObject> headTickBtn;
  lw::Ref<lw::GameObject> gamepadTickBtn;
  lw::Ref<lw::GameObject> noGamePadConnect;  // notice: gamepad chosen, none connected
  lw::Ref<lw::Image> vrBtn;
  lw::Ref<lw::Image> nonVrBtn;
  lw::Ref<lw::Image> headTiltBtn;
  lw::Ref<lw::Image> gamePadVrBtn;
  glm::vec4 colorSelected{1, 1, 1, 1};
  glm::vec4 colorUnSelected{0.5f, 0.5f, 0.5f, 1};
  lw::Ref<lw::GameObject> GamePadDialogue;
  static inline bool gamePadConnectCheck = false;  // the last check found a gamepad
  lw::Ref<lw::Text> gamePadStatusText;

  void vrGameModeBtnClick();     // "VrMode" = 1
  void nonVrGameModeBtnClick();  // "VrMode" = 0
  // VR mode: opens the gamepad dialogue with head tilt preselected; else loads the ride.
  void nextBtnClick();
  void PlayWithOutGamePad();  // head tilt
  // Gamepad, when one is connected; otherwise shows the no-gamepad notice.
  void PlayWithGamePad();
  void nextBtnClick2();  // loads the ride
  // Decides from the joystick names whether a gamepad is connected.
  void GamePadStatusCheck();
  // The rule of GamePadStatusCheck on a given list of names: the status line's text, and
  // the new gamePadConnectCheck (unchanged when `connected` comes back empty).
  struct GamePadStatus {
    std::string text;
    std::optional<bool> connected;
  };
  static GamePadStatus GamePadStatusFor(const std::vector<std::string>& joystickNames);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  static void Tint(const lw::Ref<lw::Image>& image, const glm::vec4& colour);
  void SetStatus(const std::string& text);
};
