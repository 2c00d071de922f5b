// The start screen: reports "GameSplash" and loads the menu scene with a 0..100 bar and a
// floored percentage. Depends on platform (scenes, UI, analytics).
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/ui/ui_elements.h"

class StartScreen : public lw::Behaviour {
 public:
  std::string levelName = "Menu";  // the scene to load
  lw::Ref<lw::Slider> LoadingBar;  // 0 to 100
  lw::Ref<lw::Text> LoadingPerctange;

 protected:
  void Start() override;

 private:
  lw::Routine LoadLevel();
};
