// MenuBackdrop: the menu's turning bike behind the main menu and the garage.
#include "menus/menu_backdrop.h"

#include <glm/gtc/quaternion.hpp>

#include "art/bike_visual.h"
#include "art/menu_stage.h"
#include "framework/pref_keys.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/store/store.h"
#include "platform/window/screen.h"

void MenuBackdrop::Start() {
  // LateUpdate turns the camera from this saved rotation, so its per-frame turns don't add up.
  if (stageCamera) heading_ = stageCamera->transform()->localRotation();
}

void MenuBackdrop::ShowBike(int bike) {
  if (!turntable) return;
  if (bike_) {
    // Deactivated first, so the old bike can't show beside the new one whenever Destroy takes
    // effect.
    bike_->SetActive(false);
    lw::Destroy(bike_.get());
  }
  bike_ = art::BuildBikeVisual(bike, turntable.get());
  shownBike_ = bike;
}

void MenuBackdrop::LateUpdate() {
  lw::Camera* camera = stageCamera.get();
  if (!camera) return;
  bool shown = false, bikeHidden = false;
  for (const auto& screen : showWith) shown = shown || (screen && screen->activeInHierarchy());
  for (const auto& screen : skyOnly) {
    bikeHidden = bikeHidden || (screen && screen->activeInHierarchy());
  }
  camera->SetEnabled(shown);
  if (!shown) return;

  int chosen = lw::PlayerPrefs::GetInt(PrefKeys::CurrentCar, 0);
  if (chosen < 0 || chosen >= art::kBikeStyleCount) chosen = 0;
  // Rebuilds only on a change; shownBike_ starts at -1, which no valid index equals, so the first
  // shown frame builds a bike.
  if (chosen != shownBike_) ShowBike(chosen);
  // Runs after ShowBike, so a bike built this frame is hidden too when a sky-only screen is up.
  if (bike_) bike_->SetActive(!bikeHidden);
  if (floor) floor->SetActive(!bikeHidden);
  if (turntable) {
    // At 12 degrees a second, a frame of 0.05 s turns it 0.6 degrees, and a full circle takes 30
    // s.
    turntable->Rotate({0, turnSpeed * lw::Time::deltaTime(), 0}, lw::Space::World);
  }
  const float aspect = static_cast<float>(lw::Screen::width()) /
                       static_cast<float>(std::max(1, lw::Screen::height()));
  // Beside the buttons when the bike shows.
  const float turn = bikeHidden ? 0 : art::StageCameraTurn(aspect);
  camera->transform()->SetLocalRotation(glm::angleAxis(glm::radians(turn), glm::vec3(0, 1, 0)) *
                                        heading_);
}
