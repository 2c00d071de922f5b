// KiteButton: the configurable button. It sits on a UI button object and takes part in
// the class-wide broadcast: every press (`buttonDown`) and release (`buttonUp`) of any
// button is sent with the button's scene-object name. Menu controllers (derived from Kite)
// listen to presses; every active button listens to releases and, when the released
// name contains its own object's name, runs its own action (SelectedButtonType) after
// DelayInAction seconds of game time, with a "Click" first. Keyboard or gamepad submit
// runs the action without the broadcast.
//
// The pages the link types open are product settings (framework/product_config.h).
// Depends on kite_events.h, platform/core, platform/ui (pointer and submit events),
// platform/store, platform/services (product links, app id, opening links).
#pragma once

#include <string>

#include "framework/kite_events.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/ui_events.h"

// What a KiteButton does on release (stored as an integer by scenes).
enum class ButtonType : int {
  EventGenerator = 0,              // nothing beyond the click
  TargetActiveDeactiveParent = 1,  // activate ObjectToActivate, deactivate ObjectToDeActivate
  TargetActiveOnly = 2,            // activate ObjectToActivate
  ScriptActive = 3,                // enable `behaviour`
  ScriptDisable = 4,               // disable `behaviour`
  SetPlayerPrefence = 5,           // text levelToLoad under key stringValue
  SetPlayerPrefenceInt = 6,        // integer parsed from levelToLoad under key stringValue
  OpenUrl = 7,                     // developer page, then OpenMoreGames
  ApplicationQuit = 8,             // quit, then log "Exit"
  LoadNextLevel = 9,               // load build index + 1, asynchronously
  LoadLevel = 10,                  // load the scene named levelToLoad, asynchronously
  LoadedLevel = 11,                // reload the current scene by name
  GamePaused = 12,                 // MuteSound, time scale 0
  Gameresumed = 13,                // playSound, time scale 1
  FbLike = 14,                     // social page
  StopMusic = 15,                  // MuteSound
  StartMusic = 16,                 // playSound
  PramoteGame = 17,                // a promoted game's store page
  OpenReview = 18,                 // this game's store page: the store prefix + app id
  KiteActionScriptCall = 19,       // KiteActionCall with kiteActionScriptIDName
  KiteTweenScriptCall = 20,        // KiteTweenCall with kiteActionScriptIDName
};

class KiteButton : public lw::Behaviour,
                   public lw::IPointerDownHandler,
                   public lw::IPointerUpHandler,
                   public lw::ISubmitHandler {
 public:
  static KiteEvent buttonDown;  // text: the pressed button's object name
  static KiteEvent buttonUp;    // text: the released button's object name

  ButtonType SelectedButtonType = ButtonType::EventGenerator;
  lw::Ref<lw::GameObject> ObjectToActivate;
  lw::Ref<lw::GameObject> ObjectToDeActivate;
  lw::Ref<lw::Behaviour> behaviour;
  std::string stringValue = "PlayerIndex";  // saved-state key for types 5 and 6
  float DelayInAction = 0;                  // seconds of game time from release to action
  std::string levelToLoad;                  // scene for type 10, value for types 5 and 6
  std::string kiteActionScriptIDName;       // sent by types 19 and 20

  // Raise buttonDown / buttonUp with this object's name while it is active.
  void OnPointerDown(const lw::PointerEventData& eventData) override;
  void OnPointerUp(const lw::PointerEventData& eventData) override;
  // Submit on the selected element: onButtonDown with its name, no broadcast.
  void OnSubmit(const lw::BaseEventData& eventData) override;

  // buttonUp handler: when this object is active and the sender's text contains its
  // name, schedules ButtonAction after DelayInAction (one run per release).
  void onButtonDown(const KiteSender& sender, const KiteEventArgs* args);
  // "Click", then the action of SelectedButtonType.
  void ButtonAction();

  // The product's pages; an address the product leaves empty is logged, not opened.
  void OpenUrl();   // developer page, then OpenMoreGames
  void FbLike();    // social page
  void GameLink();  // the promoted game's store page

  // Authoring check: logs missing references the selected type needs. Debug builds run it
  // when the button starts.
  void OnValidate();

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
};
