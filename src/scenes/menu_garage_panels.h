// The menu panels of the choices before a ride: the bike garage (a turning 3D preview of
// each bike with its price and lock), the game-mode panel, the location panel (location
// cards), the VR choice panel, the gamepad dialogue of VR mode and the control panel,
// plus the location screen's two loading screens. The Menu scene calls
// BuildGaragePanels inside its build and wires the returned objects into MainMenu and
// MenuBackButton. The bikes and their specs come from the ride's bike tuning
// (DefaultBikeTunings).
//
// Button object names (each bound to the operation in brackets):
//   garage        Bike_0 … Bike_5 (CarSelection::SelectCar(i)), Btn_Back_CarGarage
//   game modes    Mode_0 … Mode_3 (SelectMode(i)), ModeNext (LoadLevelSelectionPanel),
//                 Btn_Back_ModeSelection; the toggle RealisticControl (GameMode options)
//   locations     Location_0 … Location_3 (SelectLocation(i)), Btn_Back_LocationSelection
//   VR choice     ChooseVR, ChoosePhone, VRPanelNext (nextBtnClick), Btn_Back_GameMode,
//                 ControlsOpen (shows the control panel)
//   gamepad       ChooseHeadTilt, ChooseGamePad, GamePadNext (nextBtnClick2)
//   controls      Throttle_0, Throttle_1, Steer_0 … Steer_2, ControlsClose
// The back buttons only carry their names: MenuBackButton reacts to them.
//
// The panels are built active and hide themselves as soon as they are created, so the
// creation steps of the garage, mode and location classes run with the menu scene (bike
// 0 and location 0 owned, "GameMode" reset to 0). The VR choice panel hides itself before
// its behaviour is created: GamePlayModeSelection::Static is published when that panel
// is first shown. Call this inside the scene's build (scene steps run in one) and do not
// deactivate the panels before the build ends; afterwards show them only by the menu's
// own rules.
// Depends on platform/core, platform/ui, art/bike_visual.h, scenes/bike_prefabs.h and the
// garage, location and mode classes of src/menus.
#pragma once

#include <string>
#include <vector>

namespace lw {
class GameObject;
class Transform;
class Scrollbar;
}  // namespace lw

class CarSelection;
class GameModeSelection;
class LevelSelection;
class GamePlayModeSelection;
class controlSelection;
class GameMode;

// What the panels show and cost; the defaults are the game's own.
struct GaragePanelsDef {
  // The bikes' tuning carries no price, so the garage keeps its own list (bike 0 free).
  std::vector<int> bikePrices = {0, 2000, 4000, 7000, 10000, 15000};
  std::vector<std::string> modeNames = {"One Way", "Two Way", "Classic", "Endless"};
  std::vector<std::string> locationNames = {"Rainy City", "Desert Road", "Snow Pass",
                                            "Night Highway"};
  std::vector<int> locationPrices = {0, 3000, 6000, 10000};
  // A line under each location's picture.
  std::vector<std::string> locationBlurbs = {"Wet streets at dusk", "Sun, sand and long straights",
                                             "Pines and snow up the pass",
                                             "Trucks and lights all night"};
  float previewTurnSpeed = 40;  // degrees per second of each bike preview's turn
};

// What was built. Raw pointers valid while the scene lives; keep handles, not these.
struct GaragePanels {
  lw::GameObject* garagePanel = nullptr;      // MainMenu.CarSelectionPanel ("CarGaragePanel")
  lw::GameObject* modePanel = nullptr;        // MainMenu.GameModeSelectionPanel
  lw::GameObject* locationPanel = nullptr;    // MainMenu.LocationSelectionPanel
  lw::GameObject* vrPanel = nullptr;          // GamePlayModeSelection.gameModeGo
  lw::GameObject* gamePadDialogue = nullptr;  // GamePlayModeSelection.GamePadDialogue
  lw::GameObject* controlPanel = nullptr;     // child of the VR choice panel
  lw::GameObject* vrLoading = nullptr;        // LevelSelection.VRLoading
  lw::GameObject* nonVrLoading = nullptr;     // LevelSelection.NonVRLoading
  // For MenuBackButton: CarSelectionScroll, GameModeScroll, LevelTypeScroll.
  lw::Scrollbar* carSelectionScroll = nullptr;
  lw::Scrollbar* gameModeScroll = nullptr;
  lw::Scrollbar* levelTypeScroll = nullptr;
  CarSelection* carSelection = nullptr;
  GameModeSelection* gameModeSelection = nullptr;
  LevelSelection* levelSelection = nullptr;
  GamePlayModeSelection* gamePlayModeSelection = nullptr;
  controlSelection* controls = nullptr;
  GameMode* gameModeOptions = nullptr;  // on the mode panel, with the realistic-control toggle
};

// Builds the panels under `parent` (the menu's canvas). `coinStorePanel` is the coin store
// the garage and the location panel open when coins are short (may be null in tests).
GaragePanels BuildGaragePanels(lw::Transform* parent, lw::GameObject* coinStorePanel,
                               const GaragePanelsDef& def = {});
