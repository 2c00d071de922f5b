// Joystick: an on-screen knob dragged within a square around its rest position. It moves
// only itself (its axis names are kept for a consumer that may read them later). The UI
// layer forwards pointer events to OnPointerDown/OnDrag/OnPointerUp. Depends on platform/.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/core/component.h"

class Joystick : public lw::Behaviour {
 public:
  enum AxisOption { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };

  int MovementRange = 100;  // pixels the knob may move from rest on each axis
  AxisOption axesToUse = Both;
  std::string horizontalAxisName = "Horizontal";
  std::string verticalAxisName = "Vertical";
  glm::vec3 m_StartPos{0};
  bool m_UseX = false;
  bool m_UseY = false;

  void OnPointerDown(glm::vec2 position) {}  // a press alone does not move the knob
  // Moves the knob toward the pointer at screen position p, clamped to the range.
  void OnDrag(glm::vec2 position);
  void OnPointerUp(glm::vec2 position);  // back to the rest position

 protected:
  void Awake() override;
  void OnEnable() override;
};
