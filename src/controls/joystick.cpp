// Joystick: the knob follows the pointer within MovementRange pixels of its rest position.
#include "controls/joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"

void Joystick::Awake() {
  m_StartPos = transform()->position();
  // A knob built with its scene sits at its screen place only after the first layout.
  const auto* rect = GetComponent<lw::RectTransform>();
  placedAtAwake_ = rect == nullptr || rect->canvas() != nullptr;
}

void Joystick::OnEnable() {
  m_UseX = axesToUse == Both || axesToUse == OnlyHorizontal;
  m_UseY = axesToUse == Both || axesToUse == OnlyVertical;
}

void Joystick::Start() {
  if (!placedAtAwake_) m_StartPos = transform()->position();
}

void Joystick::OnDrag(glm::vec2 position) {
  const float range = static_cast<float>(std::max(MovementRange, 0));
  // Whole pixels, truncated toward zero; the range is whole too, so the order is free.
  auto offset = [range](float delta) { return std::trunc(std::clamp(delta, -range, range)); };
  glm::vec3 delta{0};
  if (m_UseX) delta.x = offset(position.x - m_StartPos.x);
  if (m_UseY) delta.y = offset(position.y - m_StartPos.y);
  transform()->SetPosition(m_StartPos + delta);
}

void Joystick::OnPointerUp(glm::vec2) { transform()->SetPosition(m_StartPos); }
