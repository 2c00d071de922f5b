// takeScreenShot: numbered screen captures on G and H.
#include "framework/take_screen_shot.h"

#include "framework/pref_keys.h"
#include "platform/input/input.h"
#include "platform/render/screenshot.h"
#include "platform/services/os.h"
#include "platform/store/store.h"
#include "platform/window/screen.h"

void takeScreenShot::Update() {
  // Two separate tests, so pressing both keys in one frame makes two captures with successive
  // numbers.
  if (lw::Input::GetKeyDown(lw::KeyCode::G)) Capture("_ScreenShot-", 1);
  if (lw::Input::GetKeyDown(lw::KeyCode::H)) Capture("_HIGH_ScreenShot-", kHighSuperSize);
}

void takeScreenShot::Capture(const std::string& kind, int superSize) {
  // Both kinds put the screen's size in the name: on a 1920x1080 screen an H capture is still
  // labelled 1920X1080.
  resolution = std::to_string(lw::Screen::width()) + "X" + std::to_string(lw::Screen::height());
  const int number = lw::PlayerPrefs::GetInt(PrefKeys::number, 0);
  lw::ScreenCapture::CaptureScreenshot(
      lw::OS::productName() + kind + resolution + "-" + std::to_string(number) + ".png", superSize);
  // Advanced only after the name is built; G and H share the count, so a G capture numbered 4 is
  // followed by 5 on either key.
  lw::PlayerPrefs::SetInt(PrefKeys::number, number + 1);
}
