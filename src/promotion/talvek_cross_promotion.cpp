// TalvekCrossPromotion: the program-wide rotation, taps and their analytics.
#include "promotion/talvek_cross_promotion.h"

#include "platform/core/class_state.h"
#include "platform/core/log.h"
#include "platform/services/analytics.h"
#include "platform/services/os.h"
#include "promotion/promotion_rotation.h"

namespace {

// Class-wide state: each new engine starts it as a fresh program would.
const lw::ClassState kClassState{LW_CLASS_FIELD(TalvekCrossPromotion::Static),
                                 LW_CLASS_FIELD(TalvekCrossPromotion::menuCounter),
                                 LW_CLASS_FIELD(TalvekCrossPromotion::menuCrosscheckCounter),
                                 LW_CLASS_FIELD(TalvekCrossPromotion::popUpCounter),
                                 LW_CLASS_FIELD(TalvekCrossPromotion::popUpCrossCheckCounter)};

constexpr float kFirstStep = 5;
constexpr float kStep = 5;

// A bad index is logged and leaves the current picture in place. The negative test must come
// first, as the cast would turn -1 into a huge number.
void ShowPicture(const lw::Ref<lw::Image>& image, const std::vector<lw::Sprite>& pictures,
                 int index, const char* what) {
  if (index < 0 || static_cast<std::size_t>(index) >= pictures.size()) {
    lw::Log::Warning(std::string(what) + ": no picture " + std::to_string(index));
    return;
  }
  if (image) image->sprite = pictures[index];
}

}  // namespace

// The latest instance to wake takes over the reference.
void TalvekCrossPromotion::Awake() { Static = this; }

void TalvekCrossPromotion::Start() {
  InvokeRepeating("ShowMenuPromotion", kFirstStep, kStep, [this] { ShowMenuPromotion(); });
}

void TalvekCrossPromotion::ShowMenuPromotion() {
  // The step advances both counters by reference. They are static, so the next banner built goes
  // on from there.
  const int shown = promotion::RotationStep(GamesPackageName, menuCounter, menuCrosscheckCounter);
  ShowPicture(MenuPromotion, MenuPromtionImages, shown, "promotion banner");
}

void TalvekCrossPromotion::ShowMenuPopUpPromotion() {
  // The popup has its own pair of counters, so moving it on never shifts the banner's position or
  // the link a banner tap opens.
  const int shown = promotion::RotationStep(GamesPackageName, popUpCounter, popUpCrossCheckCounter);
  ShowPicture(MenuPopUpPromotion, MenuPopUpPromotionImages, shown, "promotion popup");
}

void TalvekCrossPromotion::OpenMenuUTMLink() {
  // The counter already points past the game on show, so the link is one entry back: counter 3
  // opens entry 2. Before the first step, at 0, entry 0 is used.
  const int i = promotion::LinkIndex(menuCounter, MenuUTMLink.size(), "promotion banner");
  // LinkIndex has already logged the missing entry.
  if (i < 0) return;
  lw::OS::OpenURL(MenuUTMLink[i]);
  // Reached only when there was a link to open, so taps without one are not counted.
  lw::Analytics::LogEvent("promotionlinkopen_on_main_menu");
}

// Finds its link as the banner does, but from the popup's counter, and sends no analytics event.
void TalvekCrossPromotion::OpenMenuPopUpUTMLink() {
  const int i = promotion::LinkIndex(popUpCounter, MenuPopUpUTMLink.size(), "promotion popup");
  if (i < 0) return;
  lw::OS::OpenURL(MenuPopUpUTMLink[i]);
}

bool TalvekCrossPromotion::IsAppInstalled(const std::string& bundleID) {
  return promotion::IsAppInstalled(bundleID);
}
