/*
 * Links a trigger to a task. The activation, contact and hub handlers each compare their own kind
 * with SelectionState and, on a match, call ProcessAction, which goes to RunNow at once or after
 * the delay. RunNow then calls either KiteEvent, for the built-in tasks, or the functions in
 * SceneAction. Target is shared along this path: contacts write it, AssaginTarget may replace it
 * just before a task uses it, and the tasks act on what it then holds.
 */
#include "framework/kite_action.h"

#include "framework/decimal_text.h"
#include "framework/kite_helper.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"

void KiteAction::OnValidate() {
  // Such an action would send the very name it answers to. The last test keeps the warning from
  // coming back on later activations, once the name has been replaced.
  if (SelectionState == ActionState::ScriptCall && selectedTask == TaskType::KiteActionScriptCall &&
      ScriptName != kDualScriptCallName) {
    ScriptName = kDualScriptCallName;
#ifndef NDEBUG
    lw::Log::Warning(name() + ": an action called by name cannot call by name");
#endif
  }
}

void KiteAction::OnEnable() {
  // Comes before the subscription, so ScriptName has its final value by the time calls can arrive.
  OnValidate();
  if (SelectionState == ActionState::OnActivate) ProcessAction();
  KiteEvents::Subscribe(KiteEvents::KiteActionCall, this, &KiteAction::OnKiteEvent);
}

void KiteAction::OnDisable() {
  if (SelectionState == ActionState::OnDeactivate) ProcessAction();
  KiteEvents::Unsubscribe(KiteEvents::KiteActionCall, this, &KiteAction::OnKiteEvent);
}

void KiteAction::OnTriggerEnter(lw::Collider* other) {
  if (other) Contact(other->gameObject(), ActionState::OnVolumeEnter);
}

void KiteAction::OnTriggerExit(lw::Collider* other) {
  if (other) Contact(other->gameObject(), ActionState::OnVolumeExit);
}

void KiteAction::OnCollisionEnter(const lw::Collision& collision) {
  Contact(collision.gameObject, ActionState::OnContactEnter);
}

void KiteAction::OnCollisionExit(const lw::Collision& collision) {
  Contact(collision.gameObject, ActionState::OnContactExit);
}

void KiteAction::Contact(lw::GameObject* other, ActionState kind) {
  if (!other) return;
  // A substring test that minds upper and lower case: "Bike" lets "Bike(Clone)" through but not
  // "bike". An empty otherObjectName lets every name through.
  if (SelectedObject == OtherObject::SpecifiedName &&
      other->name.find(otherObjectName) == std::string::npos) {
    return;
  }
  if (SelectedObject == OtherObject::SpecifiedTag &&
      other->tag.find(otherObjectName) == std::string::npos) {
    return;
  }
  // Set before the kind is checked, so an action with another trigger, such as a call by name, can
  // later work on the last body that touched it.
  Target = other;
  if (SelectionState == kind) ProcessAction();
}

void KiteAction::OnKiteEvent(const KiteSender& sender, const KiteEventArgs* args) {
  // The whole name has to match here, unlike the substring filter for contacts.
  if (SelectionState != ActionState::ScriptCall || !sender.Equals(ScriptName)) return;
  if (callDepth_ > 0) {
    // Its own task has called it again by name: stop the loop here.
    lw::Log::Warning(name() + ": action '" + ScriptName + "' called itself; ignored");
    return;
  }
  // Raised only while ProcessAction runs, so it catches calls that come back before that returns,
  // directly or by way of other actions.
  ++callDepth_;
  ProcessAction();
  --callDepth_;
}

void KiteAction::ProcessAction() {
  // With no delay the task is finished when this returns, and the callers rely on that order:
  // OnDisable, for one, runs it before it unsubscribes.
  if (DelayInAction == 0) {
    RunNow();
    return;
  }
  lw::Ref<KiteAction> self = this;
  StartCoroutine(KiteHelper::waitThenCallback(DelayInAction, [self] {
    // The action may be gone when the wait ends, so the reference is tested before use.
    if (self) self->RunNow();
  }));
}

void KiteAction::RunNow() {
  if (SelectionActionType == ActionType::GameEvents) {
    KiteEvent();
  } else if (SelectionActionType == ActionType::SceneEvents) {
    const auto calls = SceneAction;  // a call may change the list
    for (const auto& call : calls) {
      // Calling an empty std::function throws, so unfilled entries are skipped.
      if (call) call();
    }
  }
}

// Runs anew for each task on a target, so byName and byTag follow the scene as it is at that
// moment. A search that finds nothing empties Target, and the task is then skipped.
void KiteAction::AssaginTarget() {
  switch (findMethod) {
    case TargetFindMedhtod::thisObject:
      Target = gameObject();
      break;
    case TargetFindMedhtod::byName:
      Target = lw::GameObject::Find(value);
      break;
    case TargetFindMedhtod::byTag:
      Target = lw::GameObject::FindWithTag(value);
      break;
    case TargetFindMedhtod::byCollision:
    // Contact has already stored the object. Before the first contact Target is whatever was set
    // by hand, or empty.
    case TargetFindMedhtod::byTriggered:
      break;
  }
}

void KiteAction::KiteEvent() {
  // Tasks on a target find it first; an empty target does nothing.
  auto target = [this]() -> lw::GameObject* {
    AssaginTarget();
    return Target.get();
  };
  // Used by Translate and Rotate; the Set tasks make the same choice with their own isLocal
  // branches.
  const lw::Space space = isLocal ? lw::Space::World : lw::Space::Self;

  switch (selectedTask) {
    case TaskType::Activate:
      if (auto* t = target()) t->SetActive(true);
      break;
    case TaskType::Deactivate:
      if (auto* t = target()) t->SetActive(false);
      break;
    case TaskType::SendMessage:
      if (auto* t = target()) t->SendMessage(functionName);
      break;
    case TaskType::BroadCastMessage:
      if (auto* t = target()) t->BroadcastMessage(functionName);
      break;
    case TaskType::KiteActionScriptCall:
      KiteEvents::Raise(KiteEvents::KiteActionCall, ScriptName);
      break;
    case TaskType::DestroyThisObject:
      // Takes the action's own object, whatever findMethod says.
      lw::Engine::current().Destroy(gameObject());
      break;
    case TaskType::DestroyTarget:
      if (auto* t = target()) lw::Engine::current().Destroy(t);
      break;
    case TaskType::PlaySingleShotSound:
      // For the sound tasks value is the clip name, so no target search is made with it.
      KiteEvents::Raise(KiteEvents::PlaySingleShotSound, value);
      break;
    case TaskType::PlayLoopSound:
      KiteEvents::Raise(KiteEvents::PlayLoopSound, value);
      break;
    case TaskType::StopLoopSound:
      KiteEvents::Raise(KiteEvents::StopLoopSound, value);
      break;
    case TaskType::AddCoins:
    case TaskType::AddScore:
      // Text that does not parse raises no event at all, so a total is never changed by a made-up
      // 0. "25" raises the event with 25.
      if (const auto amount = ParseDecimalInt(value)) {
        KiteEvents::Raise(
            selectedTask == TaskType::AddCoins ? KiteEvents::AddCoins : KiteEvents::AddScore,
            *amount);
      } else {
        lw::Log::Warning(name() + ": '" + value + "' is not a whole number; nothing added");
      }
      break;
    case TaskType::SetPosition:
      if (auto* t = target()) {
        if (isLocal) {
          t->transform()->SetPosition(position);
        } else {
          t->transform()->SetLocalPosition(position);
        }
      }
      break;
    case TaskType::SetRotation:
      if (auto* t = target()) {
        if (isLocal) {
          t->transform()->SetEulerAngles(rotation);
        } else {
          t->transform()->SetLocalEulerAngles(rotation);
        }
      }
      break;
    case TaskType::SetScale:
      // Scale is local in both modes; isLocal has no say here. Its default is zero, so it has to
      // be filled in for this task and for SetTransfrom.
      if (auto* t = target()) t->transform()->SetLocalScale(Scale);
      break;
    case TaskType::SetTransfrom:
      if (auto* t = target()) {
        lw::Transform* tr = t->transform();
        if (isLocal) {
          tr->SetPosition(position);
          tr->SetEulerAngles(rotation);
        } else {
          tr->SetLocalPosition(position);
          tr->SetLocalEulerAngles(rotation);
        }
        tr->SetLocalScale(Scale);
      }
      break;
    case TaskType::Translate:
      // Adds to the present position, so repeated runs add up: position (0, 1, 0) run three times
      // moves the target by 3. SetPosition gives the same place each time.
      if (auto* t = target()) t->transform()->Translate(position, space);
      break;
    case TaskType::Rotate:
      if (auto* t = target()) t->transform()->Rotate(rotation, space);
      break;
    default:
      lw::Log::Warning(name() + ": unknown task " + std::to_string(static_cast<int>(selectedTask)));
      break;
  }
}
