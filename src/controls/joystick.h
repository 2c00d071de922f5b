// Joystick: an on-screen knob dragged within a square around its rest position. It moves
// only itself (its axis names are kept for a consumer that may read them later). It takes
// the UI's pointer events (drag, release; a press does nothing); the position overloads
// are the same steps for callers without an event. Positions are screen pixels, which is
// what a knob's world x/y are under a canvas. Depends on platform/ (core, ui).
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/core/component.h"
#include "platform/ui/ui_events.h"

class Joystick : public lw::Behaviour,
                 public lw::IPointerDownHandler,
                 public lw::IDragHandler,
                 public lw::IPointerUpHandler {
 public:
  enum AxisOption { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };

  int MovementRange = 100;  // pixels the knob may move from rest on each axis
  AxisOption axesToUse = Both;
  std::string horizontalAxisName = "Horizontal";
  std::string verticalAxisName = "Vertical";
  glm::vec3 m_StartPos{0};
  bool m_UseX = false;
  bool m_UseY = false;

  void OnPointerDown(glm::vec2) {}  // a press alone does not move the knob
  // Moves the knob toward the pointer at screen position p, clamped to the range.
  void OnDrag(glm::vec2 position);
  void OnPointerUp(glm::vec2 position);  // back to the rest position

  void OnPointerDown(const lw::PointerEventData&) override {}
  void OnDrag(const lw::PointerEventData& eventData) override { OnDrag(eventData.position); }
  void OnPointerUp(const lw::PointerEventData& eventData) override {
    OnPointerUp(eventData.position);
  }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;

 private:
  bool placedAtAwake_ = true;  // false: under a canvas not laid out yet when created
};
