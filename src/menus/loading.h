// A loading screen: each time its object becomes active it fades in a black overlay,
// fades the music out as the load goes and loads the configured scene (next in build
// order, by name, or by a name kept in the store), with a progress ball and percentage.
// Depends on framework/pref_keys.h, framework (Remap, sound system) and platform.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_elements.h"

class Loading : public lw::Behaviour {
 public:
  enum class loadingType : int {
    NextLevel = 0,
    LoadFromStringValue = 1,
    LoadFromPlayerPrefence = 2
  };

  lw::Ref<lw::Image> progressBallImage;
  std::string value = "GamePlay";  // a scene name, or the store key that holds one
  loadingType currentType = loadingType::NextLevel;
  lw::Ref<lw::Text> loadinTextCount;
  std::shared_ptr<lw::AsyncOperation> async;
  lw::Ref<lw::AudioSource> bgMusic;  // faded out as the load goes
  float startingVolume = 0;
  lw::Ref<lw::Image> fadeBlack;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  lw::Routine loadLevel();
};
