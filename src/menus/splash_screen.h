// The first scene's loader: keeps the screen awake and loads the next scene in build
// order, with an optional bar that is full at progress 0.9.
// Depends on framework/extensions.h (Remap) and platform (scenes, UI, screen).
#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_elements.h"

class SplashScreen : public lw::Behaviour {
 public:
  lw::Ref<lw::Image> LoadingBar;  // optional
  std::shared_ptr<lw::AsyncOperation> async;
  bool isLoaded = false;  // the load has been started
  int updates = 0;

  void loadMenuLevel();  // starts the load of build index + 1, once

 protected:
  void Start() override;
  void Update() override;
};
