// The VR view's overlays, kept on the viewer's lenses.
//
// LensFrame keeps a screen overlay on one eye's lens. Its rect is a square of `size`
// canvas units centred on the eye's lens centre, scaled so that it spans exactly the lens
// circle, whatever the screen: children laid out inside the circle of diameter `size` are
// seen, centred, through the viewer's lens, and never fall on the black around it. The
// eye comes from the live ModeManager's eye cameras (their viewports and lens strengths;
// the halves of the screen with the usual strengths without one). Its parent spans the
// whole screen.
//
// LensTint colours the lens pictures themselves while it is active (the shared lens
// material's "_Tint"): exactly the lens circles, nothing around them. It clears the
// colour when it goes, so the next ride's lenses start clear.
//
// Depends on ModeManager, NewLensCorrection, platform/core, render, ui.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"

class LensFrame : public lw::Behaviour {
 public:
  int eye = 0;       // 0: left (camera1), 1: right (camera2)
  float size = 560;  // the lens circle's diameter in the children's units

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void Fit();
};

class LensTint : public lw::Behaviour {
 public:
  glm::vec4 color{0, 0, 0, 0};  // laid over the pictures by its alpha

 protected:
  void OnEnable() override;
  void LateUpdate() override;
  void OnDisable() override;
};
