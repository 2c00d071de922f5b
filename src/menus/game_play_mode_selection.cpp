// GamePlayModeSelection: the VR choice panel and the gamepad dialogue.
#include "menus/game_play_mode_selection.h"

#include "framework/pref_keys.h"
#include "menus/garage_links.h"
#include "platform/core/class_state.h"
#include "platform/input/input.h"
#include "platform/store/store.h"

namespace {

// Class-wide state: each new engine starts it as a fresh program would.
const lw::ClassState kClassState{LW_CLASS_FIELD(GamePlayModeSelection::Static),
                                 LW_CLASS_FIELD(GamePlayModeSelection::gamePadConnectCheck)};
constexpr int kVrChoiceMenu = 13;
constexpr int kGamePadMenu = 14;
constexpr const char* kConnected = "GAMEPAD CONNECTED";
constexpr const char* kDisconnected = "Gamepad DisConnected";
constexpr const char* kNotConnected = "GAMEPAD NOT CONNECTED";

// Only a stored 1 means VR; an absent key reads as 0 and takes the non-VR path.
bool VrModeOn() { return lw::PlayerPrefs::GetInt(PrefKeys::VrMode, 0) == 1; }
}  // namespace

void GamePlayModeSelection::Tint(const lw::Ref<lw::Image>& image, const glm::vec4& colour) {
  if (image) image->color = colour;
}

void GamePlayModeSelection::SetStatus(const std::string& text) {
  if (gamePadStatusText) gamePadStatusText->text = text;
}

void GamePlayModeSelection::Awake() { Static = this; }

// Repaints the panel from the stored choice each time it is enabled. In VR mode it also polls for
// a gamepad, so the status text and the connection flag are up to date before the dialogue opens.
void GamePlayModeSelection::OnEnable() {
  if (VrModeOn()) {
    SetActive(vrTickBtn, true);
    SetActive(nonVrTickBtn, false);
    Tint(vrBtn, colorSelected);
    GamePadStatusCheck();
  } else {
    SetActive(vrTickBtn, false);
    SetActive(nonVrTickBtn, true);
    Tint(nonVrBtn, colorSelected);
    // The flag belongs to the class, not to this object, so a value left by an earlier panel would
    // otherwise persist.
    gamePadConnectCheck = false;
  }
}

// Only stores and paints the choice; nextBtnClick reads it back from the store to decide where to
// go.
void GamePlayModeSelection::vrGameModeBtnClick() {
  lw::PlayerPrefs::SetInt(PrefKeys::VrMode, 1);
  SetActive(vrTickBtn, true);
  SetActive(nonVrTickBtn, false);
  Tint(vrBtn, colorSelected);
  Tint(nonVrBtn, colorUnSelected);
  Kite::PlayerSingleShotSound("Click");
}

void GamePlayModeSelection::nonVrGameModeBtnClick() {
  lw::PlayerPrefs::SetInt(PrefKeys::VrMode, 0);
  SetActive(vrTickBtn, false);
  SetActive(nonVrTickBtn, true);
  Tint(vrBtn, colorUnSelected);
  Tint(nonVrBtn, colorSelected);
  Kite::PlayerSingleShotSound("Click");
}

// VR leads to the gamepad dialogue, whose own next button is nextBtnClick2; without VR the
// dialogue is skipped and the level selection starts loading directly.
void GamePlayModeSelection::nextBtnClick() {
  if (VrModeOn()) {
    // If the dialogue is already open, its tween is requested through the event hub and the panels
    // are not swapped again.
    if (GamePadDialogue && GamePadDialogue->activeSelf()) {
      KiteEvents::Raise(KiteEvents::PlayMenuTween, "GamePadStatusPanel");
    } else {
      SetActive(GamePadDialogue, true);
      SetActive(gameModeGo, false);
    }
    garage_links::SetMenus(kGamePadMenu, kVrChoiceMenu);
    // Head tilt is preselected on every pass, the same state PlayWithOutGamePad sets, so a gamepad
    // has to be chosen anew each time.
    Tint(headTiltBtn, colorSelected);
    Tint(gamePadVrBtn, colorUnSelected);
    SetActive(gamepadTickBtn, false);
    SetActive(headTickBtn, true);
  } else if (lvlSelection) {
    lvlSelection->LoadingGame();
  }
  Kite::PlayerSingleShotSound("Click");
}

void GamePlayModeSelection::PlayWithOutGamePad() {
  SetActive(headTickBtn, true);
  SetActive(gamepadTickBtn, false);
  Kite::PlayerSingleShotSound("Click");
  Tint(headTiltBtn, colorSelected);
  Tint(gamePadVrBtn, colorUnSelected);
}

// Polls again because a pad may have been plugged in or removed since the panel opened. Without
// one, the current tick and tint stay as they are and the notice appears.
void GamePlayModeSelection::PlayWithGamePad() {
  GamePadStatusCheck();
  if (gamePadConnectCheck) {
    SetActive(headTickBtn, false);
    SetActive(gamepadTickBtn, true);
    Tint(headTiltBtn, colorUnSelected);
    Tint(gamePadVrBtn, colorSelected);
  } else {
    SetActive(noGamePadConnect, true);
    // Must follow GamePadStatusCheck, which writes its own text to the same label.
    SetStatus(kNotConnected);
  }
  Kite::PlayerSingleShotSound("Click");
}

void GamePlayModeSelection::nextBtnClick2() {
  if (lvlSelection) lvlSelection->LoadingGame();
}

GamePlayModeSelection::GamePadStatus GamePlayModeSelection::GamePadStatusFor(
    const std::vector<std::string>& joystickNames) {
  if (joystickNames.empty()) return {kDisconnected, std::nullopt};
  if (joystickNames.size() == 1) {
    // The phone's own touch-input device reports itself as a joystick.
    const std::string& name = joystickNames.front();
    if (name == "UINPUT-FPC" || name == "uinput-fpc" || name.empty()) return {kDisconnected, false};
    return {kConnected, true};
  }
  return {kConnected, true};
}

void GamePlayModeSelection::GamePadStatusCheck() {
  const GamePadStatus status = GamePadStatusFor(lw::Input::GetJoystickNames());
  // The optional is read only when it holds a value; otherwise the flag keeps its previous state
  // while the text still changes.
  if (status.connected) gamePadConnectCheck = *status.connected;
  SetStatus(status.text);
}
