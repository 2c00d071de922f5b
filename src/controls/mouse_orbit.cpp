// MouseOrbit: yaw and pitch around the target, turned by itself and by dragging.
#include "controls/mouse_orbit.h"

#include <algorithm>

#include "platform/core/class_state.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"

namespace {

// Class-wide state: each new engine starts it as a fresh program would.
const lw::ClassState kClassState{LW_CLASS_FIELD(MouseOrbit::useTouch)};

}  // namespace

void MouseOrbit::Awake() {
  const glm::vec3 angles = transform()->eulerAngles();
  // The angles cross over: yaw x is the turn about the y axis, pitch y the turn about the x axis.
  x = angles.y;
  y = angles.x;
  if (auto* body = GetComponent<lw::Rigidbody>()) {
    body->constraints = body->constraints | lw::RigidbodyConstraints::FreezeRotation;
  }
}

void MouseOrbit::LateUpdate() {
  if (target) {
    // Dragging needs both flags, while the automatic turn at the end stops only when canDrag is
    // set and AutoRotate is not.
    if (AutoRotate && canDrag) {
      if (useTouch) {
        if (lw::Input::touchCount() == 1) {
          touch = lw::Input::GetTouch(0);
          x += touch.deltaPosition.x * xSpeed * 0.02f;
          y -= touch.deltaPosition.y * ySpeed * 0.02f;
        }
      } else {
        x += lw::Input::GetAxis(lw::kAxisMouseX) * xSpeed * 0.02f;
        y -= lw::Input::GetAxis(lw::kAxisMouseY) * ySpeed * 0.02f;
      }
    }
    // A full turn comes off before the clamp, so with the default limits 365 becomes 5 instead of
    // stopping at 80.
    if (y < -360) y += 360;
    if (y > 360) y -= 360;
    y = std::clamp(y, yMinLimit, yMaxLimit);
    const glm::quat rotation = lw::QuatFromEuler({y, x, 0});
    transform()->SetRotation(rotation);
    transform()->SetPosition(rotation * glm::vec3(0, 0, -distance) + target->position());
  }
  // Added after the pose is written, so it shows in the next frame; the yaw advances even without
  // a target.
  if (!canDrag || AutoRotate) x += rotatespeed;
}
