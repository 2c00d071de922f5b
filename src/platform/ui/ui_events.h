// UI events: the pointer, selection and submit handler interfaces a behaviour may
// implement, the data they receive, and the event system (the current selection and the
// keyboard/gamepad navigation settings the game can reach).
//
// A behaviour takes UI events by also deriving from the handler interfaces it wants:
//   class Joystick : public lw::Behaviour, public lw::IDragHandler, public lw::IPointerUpHandler
// The UI system sends each event to the first object, from the hit object up through its
// parents, with an enabled behaviour implementing that interface. A press goes to the
// topmost raycast target under the pointer (see ui_system.h for the routing rules).
// Depends on core/, GLM.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/object.h"

namespace lw {

class GameObject;

// One pointer: a finger (its finger id) or the mouse (id kMousePointerId).
inline constexpr int kMousePointerId = -1;
inline constexpr float kDragThreshold = 10.0f;  // pixels before a press becomes a drag

struct PointerEventData {
  int pointerId = kMousePointerId;
  glm::vec2 position{0.0f};       // screen pixels, origin bottom left
  glm::vec2 delta{0.0f};          // moved since the last event of this pointer
  glm::vec2 pressPosition{0.0f};  // where it went down
  bool dragging = false;
  bool eligibleForClick = false;
  GameObject* pointerPress = nullptr;  // the object that took the down (valid during the call)
  GameObject* pointerDrag = nullptr;   // the object that takes drags
  GameObject* hit = nullptr;           // the topmost raycast target under the pointer now
};

// Data of navigation-driven events (submit, select, deselect).
struct BaseEventData {
  GameObject* selected = nullptr;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

// Sent to the object that took the down, wherever the pointer is released.
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

// Down and up on the same object (the pointer may have moved, not dragged elsewhere).
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};

// Every move of a pressed pointer once it has moved kDragThreshold pixels.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& eventData) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect(const BaseEventData& eventData) = 0;
};

class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect(const BaseEventData& eventData) = 0;
};

// Enter (or gamepad A) while the object is selected.
class ISubmitHandler {
 public:
  virtual ~ISubmitHandler() = default;
  virtual void OnSubmit(const BaseEventData& eventData) = 0;
};

// The current selection and navigation switches. The UI system owns one and makes it
// current; current() is null when no UI system runs.
//
// Navigation: the arrow keys (the gamepad d-pad arrives as arrows) move the selection to
// the nearest active, interactable selectable in that direction (or along a selectable's
// explicit links); a held arrow repeats after 0.5 s every 0.1 s of real time. With
// nothing selected, the first arrow selects firstSelected (when usable) or the top-left
// selectable of the topmost canvas. Enter / keypad Enter (gamepad A) submits the
// selection; with nothing selected it selects and submits firstSelected (the screen's
// default) when a finger at its centre would reach it (no popup over it). A press with the pointer
// selects what it pressed, or clears the selection when it pressed no selectable. The selection
// made by keys draws a highlight frame.
class EventSystem {
 public:
  static EventSystem* current();

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  // Deselects the old one and selects `go` (null clears). Sends Deselect/Select.
  void SetSelectedGameObject(GameObject* go);
  // True when the selection came from keys or gamepad (draws the highlight).
  bool selectionFromNavigation() const { return fromNavigation_; }

  Ref<GameObject> firstSelected;  // the first arrow's choice, and Enter's when nothing is
  bool sendNavigationEvents = true;

  // True when a pointer (any, or the given one) is over a raycast target this frame.
  bool IsPointerOverGameObject() const { return pointerOverAny_; }
  // True while any pointer is pressed on a UI object.
  bool IsPointerPressingUi() const { return pressingUi_; }

 private:
  friend class UiSystem;
  Ref<GameObject> selected_;
  bool fromNavigation_ = false;
  bool pointerOverAny_ = false;
  bool pressingUi_ = false;
};

}  // namespace lw
