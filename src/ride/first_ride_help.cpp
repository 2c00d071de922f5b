// StartingHelp and Tutorial: the first-ride help panel and the tap-to-start panel.
#include "ride/first_ride_help.h"

#include "framework/pref_keys.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/store/store.h"

namespace {
constexpr float kHelpSeconds = 10;
}  // namespace

void StartingHelp::Start() {
  if (lw::PlayerPrefs::GetInt(PrefKeys::FirstHelp, 0) == PrefKeys::kOn) {
    gameObject()->SetActive(false);
    return;
  }
  StartCoroutine(ShowOnce(), "ShowOnce");
}

lw::Routine StartingHelp::ShowOnce() {
  co_await lw::Seconds(kHelpSeconds);
  // Only a full showing counts: a ride left earlier shows the help again next time.
  lw::PlayerPrefs::SetInt(PrefKeys::FirstHelp, PrefKeys::kOn);
  gameObject()->SetActive(false);
}

void Tutorial::OnEnable() {
  Kite::OnEnable();
  if (progressFill) progressFill->SetFillAmount(0);
}

void Tutorial::Start() {
  lw::Log::Info(std::string("GameStart") + (GameRestart ? "True" : "False"));
  if (GameRestart) {
    StartGame();
    return;
  }
  if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(true);
}

void Tutorial::Update() {
  if (!progressFill) return;
  if (progressFill->fillAmount() == 1) {
    progressFill->SetFillAmount(1.1f);  // kept at 1 by the image: StartGame hides the panel
    StartGame();
    return;
  }
  if (lw::Input::GetMouseButtonDown(0)) {
    progressFill->SetFillAmount(progressFill->fillAmount() + 1);
  }
}

void Tutorial::StartGame() {
  GameRestart = false;
  KiteEvents::Raise(KiteEvents::OnGameStart);
  gameObject()->SetActive(false);
}

void Tutorial::Check() {
  lw::PlayerPrefs::SetInt(PrefKeys::AlreadyShownCount,
                          lw::PlayerPrefs::GetInt(PrefKeys::AlreadyShownCount, 0) + 1);
}
