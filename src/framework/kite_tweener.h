// KiteTweener: moves or scales its object from tweenBegin to tweenFinish over
// timetoFinishTween seconds of game time along an easing curve, after delayTime. One
// tweener per animated object and property. It starts when its object becomes active
// (PlayTweenOnStart), by name through the hub event KiteTweenCall, reversed by the menu
// tween holder, or directly (beginTween). A position tween on a UI object moves its
// anchored position; elsewhere it moves the world position.
//
// Scene set-up: set the fields, then call ValidateSettings() once (what the authoring tool
// does when settings change): it picks up the UI placement and derives UI and scale end
// points from where the object stands.
//
// Once started a tweener keeps running: after the end it re-applies the finish value every
// frame until it is switched off or restarted. Starts closer than TweenRepeatDelay seconds
// of scene time are ignored (so is a start in the first 0.1 s of a scene).
// Depends on equations.h, kite_events.h, platform/core, platform/ui (RectTransform).
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "framework/equations.h"
#include "framework/kite_events.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"

enum class TweenerType : int { Position = 0, Scale = 1, UIPosition = 2 };

class KiteTweener : public lw::Behaviour {
 public:
  TweenerType selectedType = TweenerType::Position;
  std::string ScriptName = "ScriptName";  // KiteTweenCall starts it with exactly this text
  bool PlayTweenOnStart = true;           // start on activation; at run time also the running flag
  glm::vec3 tweenBegin{0.0f};
  glm::vec3 tweenFinish{0.0f};
  float startTime = 0;  // game time of the last accepted start
  float timetoFinishTween = 1.0f;
  float delayTime = 0;
  Ease ease = Ease::EaseOutBounce;
  lw::Ref<lw::Transform> thisTransfrom;  // taken on activation
  int enabledCount = 0;                  // activations so far
  bool UseSlidersForPosition = true;     // position: finish here, begin here × (OutX, OutY)
  float OutX = 1.0f;
  float OutY = 1.0f;
  bool useScaleAmount = true;  // scale, second activation: current × ScaleAmount → original
  float ScaleAmount = 1.0f;
  bool loopTween = false;                 // restart at every finish, for ever
  int tweenRepeatCount = 0;               // extra runs after the first
  int tweenRepeat = 0;                    // extra runs left; reset on every activation
  bool canDisableScript = false;          // switch off after finishing when tweenRepeatCount is 0
  glm::vec3 originalScale{0.0f};          // local scale at the end of every activation
  bool canSendMessageOnComplete = false;  // completion calls pending
  std::vector<std::function<void()>> SceneAction;  // run once when the tween completes
  lw::Ref<lw::RectTransform> rect;  // present: position tweens move the anchored position
  float lastTime = 0;               // scene time of the last accepted start
  float TweenRepeatDelay = 0.1f;    // minimum scene time between accepted starts

  // Starts or restarts the clock (ignored within TweenRepeatDelay of the last start).
  void beginTween();
  // Swaps begin and finish, drops the delay, and starts.
  void RevereTween();
  // KiteTweenCall handler: starts when the sender's text equals ScriptName.
  void PlayTween(const KiteSender& sender, const KiteEventArgs* args);
  // Prepares the end points on activation and starts when PlayTweenOnStart.
  void StartTween();
  // Takes the UI placement and derives UI and scale end points (see the file comment).
  void ValidateSettings();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  lw::Transform* Placement() const;
  void Apply(const glm::vec3& value);
};
