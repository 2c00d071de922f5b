// The UI system: an engine system that, every frame, lays out the rect transforms under
// each canvas against the screen size, routes pointer input from lw::Input to the UI,
// runs keyboard/gamepad navigation and submit, and offers the press path scripts and
// tests use. It draws nothing itself: the renderer's UI pass draws CollectUiDrawList
// (ui_draw.h), and headless runs (null renderer) have working layout, hits, presses and
// navigation without drawing.
//
// In its Dispatch phase (after the input poll and the clock update, so handlers see this
// frame's input and time):
//   1. layout of every canvas for Screen::width() x Screen::height()
//   2. pointers: touches when any finger is on the screen, else the mouse (pointer
//      kMousePointerId, primary button). A pointer going down hits the topmost raycast
//      target under it (canvases by sorting order, then later siblings and children over
//      earlier ones): an active Graphic with raycastTarget, inside its rect and every
//      RectMask2D above it, not below a CanvasGroup that blocks no raycasts. Down goes to
//      the first IPointerDownHandler from the hit upwards; that object (or, without one,
//      the click handler) is the press target. Moves past kDragThreshold begin a drag on
//      the first IDragHandler from the hit upwards; a drag handler other than the press
//      target cancels the click (the press target gets its up at once). Up goes to the
//      press target; a click follows when the up lands on the same click handler.
//      Every enabled handler on that one object gets the event. Selectables that are
//      not interactable (interactable off, or a CanvasGroup above says so) ignore it.
//      Once the mouse has moved (past its first reported place), the selectable under it (the
//      topmost hit, no button held, no finger down) is hovered: it draws in its highlighted tint,
//      and a selectable whose graphic is clear gets a faint frame.
//   3. navigation and submit (see EventSystem in ui_events.h).
//   4. text input: asked of the input back-end (Input::SetTextInputActive) while the
//      selected object holds an InputField being edited, turned off otherwise.
// This header leaves out the element classes (ui_elements.h) so that app code that also
// includes the renderer's headers stays clear of their names. Main thread only. Depends
// on core/, input/, window/screen.h (screen size) and the ui/ headers.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/object.h"
#include "platform/ui/ui_events.h"

namespace lw {

class Button;
class GameObject;

class UiSystem final : public EngineSystem {
 public:
  UiSystem();
  ~UiSystem() override;  // uninstalls itself
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // The one whose EventSystem is current (the last made), or null.
  static UiSystem* current();

  void Dispatch() override;
  void OnSceneLoaded() override;

  EventSystem& eventSystem() { return events_; }

  // Lays out every canvas now (the frame does this itself; for builders and tests).
  void Layout();

  // The topmost raycast target at a screen point, or null.
  GameObject* Raycast(glm::vec2 screenPoint);

  // The active, interactable buttons whose object has this name, topmost first.
  static std::vector<Button*> FindPressableButtons(std::string_view objectName);
  // Presses (down, up, click) the topmost such button. False when there is none.
  static bool PressButton(std::string_view objectName);

  // What a finger at the centre of such a button would do (a script's `press`): the UI's
  // own ray cast at the centre of each, topmost first, must hit that button (itself or a
  // child of it); the first that it hits gets pointer down (which selects it), up and
  // click through the current UI system's pointer path. A button that a panel or another
  // button covers is not pressed.
  struct TapResult {
    bool found = false;    // an active, interactable button has that name
    bool pressed = false;  // and one of them was hit and pressed
    std::string hit;       // when not pressed: the object the ray cast hit ("" for none)
  };
  static TapResult TapButton(std::string_view objectName);

 private:
  struct PointerState {
    PointerEventData data;
    bool down = false;
    Ref<GameObject> press;      // press target
    Ref<GameObject> drag;       // drag target
    Ref<GameObject> clickRoot;  // click handler found at the down
    Ref<GameObject> downHit;
  };

  void RoutePointers();
  void PointerDown(PointerState& p, glm::vec2 position);
  void PointerMove(PointerState& p, glm::vec2 position);
  void PointerUp(PointerState& p, glm::vec2 position, bool canceled);
  void Tap(glm::vec2 position);  // a pointer down and up at one point, now
  void Navigate();
  void MoveSelection(glm::vec2 direction);
  void UpdateTextInput();
  void SetHovered(GameObject* go);
  bool Reaches(GameObject* go);  // a finger at its centre would hit it

  EventSystem events_;
  std::map<int, PointerState> pointers_;
  int mouseChanges_ = 0;  // position changes seen, up to 2: hover follows a moved mouse
  glm::vec2 lastMouse_{0.0f};
  Ref<GameObject> hovered_;
  int repeatKey_ = -1;
  double repeatAt_ = 0;
};

}  // namespace lw
