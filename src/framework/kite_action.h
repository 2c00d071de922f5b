// KiteAction: performs one task (TaskType) on a target object when something happens to
// its own object — it becomes active or inactive, a body enters or leaves its trigger
// volume, a collision starts or ends — or when it is called by name through the hub event
// KiteActionCall. The task runs at once or after DelayInAction seconds of game time; it is
// either a game task or the scene-bound calls in SceneAction.
//
// Contacts pass a filter (anyone, name contains, tag contains otherObjectName); every
// contact that passes becomes the Target, whatever the trigger. For the placement tasks,
// isLocal true means world space and false the target's local space.
// Depends on kite_events.h, kite_helper.h, platform/core, platform/physics (contacts).
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "framework/kite_events.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

enum class ActionState : int {
  OnActivate = 0,
  OnDeactivate = 1,
  OnVolumeEnter = 2,
  OnVolumeExit = 3,
  OnContactEnter = 4,
  OnContactExit = 5,
  ScriptCall = 6,  // called by name through KiteActionCall
};

enum class ActionType : int { GameEvents = 0, SceneEvents = 1 };

enum class OtherObject : int { AnyOne = 0, SpecifiedName = 1, SpecifiedTag = 2 };

enum class TargetFindMedhtod : int {
  thisObject = 0,
  byCollision = 1,
  byTriggered = 2,
  byTag = 3,   // an active object tagged `value`
  byName = 4,  // the active object named `value`
};

enum class TaskType : int {
  Activate = 0,
  Deactivate = 1,
  SendMessage = 2,       // named message functionName to the target's behaviours
  BroadCastMessage = 3,  // ... and to those of everything under it
  KiteActionScriptCall = 4,
  DestroyThisObject = 5,
  DestroyTarget = 6,
  PlaySingleShotSound = 7,
  PlayLoopSound = 8,
  StopLoopSound = 9,
  AddCoins = 10,  // integer parsed from value
  AddScore = 11,
  SetPosition = 12,
  SetRotation = 13,
  SetScale = 14,
  SetTransfrom = 15,
  Translate = 16,
  Rotate = 17,
};

class KiteAction : public lw::Behaviour {
 public:
  static constexpr const char* kDualScriptCallName = "Dual Script Call Wont Work";

  lw::Ref<lw::GameObject> Target;
  ActionState SelectionState = ActionState::OnActivate;
  ActionType SelectionActionType = ActionType::GameEvents;
  OtherObject SelectedObject = OtherObject::AnyOne;
  std::string ScriptName = "Empty";  // answered to, and sent by task KiteActionScriptCall
  TaskType selectedTask = TaskType::Activate;
  float DelayInAction = 0;
  TargetFindMedhtod findMethod = TargetFindMedhtod::thisObject;
  std::string value;  // tag or name to find, sound name, or number for AddCoins/AddScore
  std::string functionName;
  std::string otherObjectName;
  std::vector<std::function<void()>> SceneAction;
  bool isLocal = false;  // true: world space (the name says the opposite)
  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};  // Euler degrees
  glm::vec3 Scale{0.0f};

  // Runs the task (or the scene calls) now, or after DelayInAction.
  void ProcessAction();
  // Performs selectedTask.
  void KiteEvent();
  // Finds Target by findMethod (contact methods keep what the contact set).
  void AssaginTarget();
  // KiteActionCall handler: runs when called by name and the text equals ScriptName.
  void OnKiteEvent(const KiteSender& sender, const KiteEventArgs* args);

  // Authoring check: an action called by name may not itself call by name; its ScriptName
  // becomes kDualScriptCallName. Run on every activation, in every build.
  void OnValidate();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(lw::Collider* other) override;
  void OnTriggerExit(lw::Collider* other) override;
  void OnCollisionEnter(const lw::Collision& collision) override;
  void OnCollisionExit(const lw::Collision& collision) override;

 private:
  void RunNow();
  void Contact(lw::GameObject* other, ActionState kind);

  int callDepth_ = 0;  // nested calls by name into this action
};
