// The full-screen break the local provider shows for a rewarded video: a dark screen with
// a card (picture, title, caption), a countdown "Reward in N" and a close control (the
// button "VideoBreakClose"). It counts on the unscaled clock and holds game time at 0 while
// it is up (a time scale the game sets meanwhile is put back when it ends). Ends once:
// earned when the countdown runs out, not earned when closed or removed early.
// Depends on core/, ui/ and services/config.h.
#pragma once

#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/services/config.h"
#include "platform/ui/ui_elements.h"

namespace lw {

inline constexpr const char* kVideoBreakName = "VideoBreak";
inline constexpr const char* kVideoBreakCloseName = "VideoBreakClose";

class VideoBreak : public Behaviour {
 public:
  float remaining = 5;  // seconds left of the countdown
  Ref<Text> countdown;
  std::function<void(bool earned)> onEnd;

  // Builds the break (kept across scene loads) and starts it.
  static VideoBreak* Show(const VideoCard& card, float seconds,
                          std::function<void(bool earned)> onEnd);
  static VideoBreak* current();  // the break on screen, if any

  void Close();  // the close control: ends without the reward

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void End(bool earned);
  void WriteCountdown();

  bool ended_ = false;
  float savedTimeScale_ = 1;
  bool suspended_ = false;  // game time is held at 0 by this break
};

}  // namespace lw
