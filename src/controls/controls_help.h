// ControlsHelp: the words of the first-ride help. It explains the controls the rider has
// now: the keys (and a gamepad) when the keyboard drives, the on-screen controls of the
// steering mode (tilt, arrow buttons, steering wheel) and the throttle mode otherwise,
// and head tilt in VR. It follows a change of mode made on the pause panel while it is
// shown. The rows are a plain function of the situation, so they can be read without a
// scene. Depends on InputSystem, platform/ (core, input, store, ui).
#pragma once

#include <string>
#include <vector>

#include "controls/input_system.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"

namespace lw {
class GameObject;
}

// What the help explains.
struct ControlsSituation {
  bool vr = false;
  bool keyboard = false;
  SteerMode steer = SteerMode::Accelerometer;
  ThrottleMode throttle = ThrottleMode::Auto;
  bool gamepad = false;  // a gamepad is connected
  bool operator==(const ControlsSituation&) const = default;
};

// One line of the help: the control (a key, a button) and what it does.
struct HelpRow {
  std::string control;
  std::string action;
};

class ControlsHelp : public lw::Behaviour {
 public:
  static constexpr int kMaxRows = 7;

  // The phone screen's help: its box, one control and one action label per row, and the
  // tap line (with the tap-to-start indicator beside it).
  lw::Ref<lw::GameObject> phoneHelp;
  lw::Ref<lw::RectTransform> phoneBox;
  std::vector<lw::Ref<lw::Text>> controlTexts;
  std::vector<lw::Ref<lw::Text>> actionTexts;
  lw::Ref<lw::GameObject> tapLine;
  lw::Ref<lw::Text> tapText;
  // VR: the same help in each eye, one label per row ("control  action").
  lw::Ref<lw::GameObject> vrHelp;
  std::vector<lw::Ref<lw::Text>> vrTexts;  // kMaxRows per eye, left eye first
  std::vector<lw::Ref<lw::RectTransform>> vrBoxes;

  // The rider input's modes now (VR from the saved state; a gamepad from the names the
  // platform reports, as the VR choice panel counts them).
  static ControlsSituation Current();
  static std::vector<HelpRow> Rows(const ControlsSituation& s);
  // "TAP TO CLOSE" for touch, "CLICK TO CLOSE" with the keys, "" in VR (no touching).
  static std::string TapHint(const ControlsSituation& s);

  const ControlsSituation& shown() const { return shown_; }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Show(const ControlsSituation& s);
  ControlsSituation shown_;
  bool written_ = false;
};
