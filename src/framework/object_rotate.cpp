// ObjectRotate and AutoMoveAndRotate.
#include "framework/object_rotate.h"

#include "platform/core/time.h"

// Scaling by the frame time keeps the speed independent of frame rate: 90 degrees per second over
// 0.02 s turns 1.8 degrees.
void ObjectRotate::Update() { transform()->Rotate(speedVector * lw::Time::deltaTime(), space); }

void AutoMoveAndRotate::Start() {
  // Without this baseline the first real-time step would cover all the time since startup.
  m_LastRealTime = static_cast<float>(lw::Time::realtimeSinceStartup());
}

void AutoMoveAndRotate::Update() {
  float dt = lw::Time::deltaTime();
  if (ignoreTimescale) {
    const auto now = static_cast<float>(lw::Time::realtimeSinceStartup());
    dt = now - m_LastRealTime;
    m_LastRealTime = now;
  }
  transform()->Translate(moveUnitsPerSecond.value * dt, moveUnitsPerSecond.space);
  transform()->Rotate(rotateDegreesPerSecond.value * dt, rotateDegreesPerSecond.space);
}
