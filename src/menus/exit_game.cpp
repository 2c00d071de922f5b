/*
 * Tells the quit panel's buttons apart by sender name and either leaves the game, goes back
 * through the event hub or opens a promoted link after logging it. A sender matching none of the
 * names does nothing.
 */
#include "menus/exit_game.h"

#include "framework/pref_keys.h"
#include "platform/core/engine.h"
#include "platform/services/analytics.h"
#include "platform/services/os.h"
#include "platform/store/store.h"

void ExitGame::OnButtonClick(const KiteSender& sender, const KiteEventArgs*) {
  if (sender.Equals("Btn_Yes_QuitPanel")) {
    // The stop event goes out before Quit, and only if the stored setting equals kSoundOn.
    if (lw::PlayerPrefs::GetInt(PrefKeys::BG, 0) == PrefKeys::kSoundOn) {
      KiteEvents::Raise(KiteEvents::StopLoopSound, "MainMenuMusic");
    }
    lw::Application::Quit();
  } else if (sender.Equals("Btn_No_QuitPanel")) {
    KiteEvents::Raise(KiteEvents::OnBackButtonPress);
    PlayerSingleShotSound("Click");
  } else if (sender.Equals("Quit_Promo_Game_01")) {
    lw::Analytics::LogEvent("OpenPromoLink1Quit");
    lw::OS::OpenURL(Quit_Promo_link1);
  } else if (sender.Equals("Quit_Promo_Game_02")) {
    lw::Analytics::LogEvent("OpenPromoLink2Quit");
    lw::OS::OpenURL(Quit_Promo_link2);
  }
}
