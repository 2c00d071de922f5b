// MenuBackdrop: the 3D backdrop of the main menu and the garage (the stage of
// art/menu_stage.h). Its camera draws only while a screen it lies behind is shown, so the
// opaque screens cost nothing; it turns the bike slowly, shows the bike chosen in the
// garage ("CurrentCar"; a stored index out of range shows bike 0), shows only the sky
// behind screens with bikes of their own, and keeps the bike beside the main menu's
// buttons on a wide screen (in the middle on a tall one). Depends on platform/core,
// platform/render, platform/window (Screen), framework (PrefKeys), art (bike_visual.h,
// menu_stage.h).
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/render/scene_visuals.h"

class MenuBackdrop : public lw::Behaviour {
 public:
  lw::Ref<lw::Camera> stageCamera;
  lw::Ref<lw::Transform> turntable;
  lw::Ref<lw::GameObject> floor;
  std::vector<lw::Ref<lw::GameObject>> showWith;  // the screens it lies behind
  std::vector<lw::Ref<lw::GameObject>> skyOnly;   // of those, the ones showing bikes
  float turnSpeed = 12;                           // degrees a second

  int shownBike() const { return shownBike_; }  // -1: none built yet

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  void ShowBike(int bike);

  int shownBike_ = -1;
  lw::Ref<lw::GameObject> bike_;
  glm::quat heading_{1, 0, 0, 0};  // the camera's turn as built
};
