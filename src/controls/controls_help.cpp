// ControlsHelp: the first-ride help's rows for each control mode.
#include "controls/controls_help.h"

#include <algorithm>

#include "framework/pref_keys.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/store/store.h"

namespace {

// An empty text also hides the label's object, and a later text shows it again, so a row can go
// unused and come back when the mode changes.
void SetText(const lw::Ref<lw::Text>& label, const std::string& text) {
  if (label) label->text = text;
  if (label) label->gameObject()->SetActive(!text.empty());
}

// One empty name or the system's own virtual pad is no gamepad; two names always are.
bool GamepadConnected() {
  const std::vector<std::string> names = lw::Input::GetJoystickNames();
  if (names.empty()) return false;
  if (names.size() >= 2) return true;
  const std::string& n = names.front();
  return !(n.empty() || n == "UINPUT-FPC" || n == "uinput-fpc");
}

// Row heights of the phone box: title, rows, tap line.
constexpr float kTitleHeight = 70;
// With the full seven rows the phone box is 70 + 7 * 40 + 56 = 406 high.
constexpr float kRowHeight = 40;
constexpr float kTapHeight = 56;
// And of each VR eye's box.
constexpr float kVrTitleHeight = 56;
constexpr float kVrRowHeight = 34;

}  // namespace

// Takes a snapshot of the modes on each call. Without a live InputSystem the struct's defaults
// stand: no keyboard, tilt steering and automatic throttle.
ControlsSituation ControlsHelp::Current() {
  ControlsSituation s;
  s.vr = lw::PlayerPrefs::GetInt(PrefKeys::VrMode, 0) == 1;
  s.gamepad = GamepadConnected();
  if (const InputSystem* input = InputSystem::instance.get()) {
    s.keyboard = input->useKeyboard && !s.vr;
    s.steer = input->steerMode;
    s.throttle = input->throttleMode;
  }
  // Overrides the modes just copied, so the VR help is right even when InputSystem has not
  // reloaded its settings since VR was turned on.
  if (s.vr) {
    s.steer = SteerMode::Accelerometer;
    s.throttle = ThrottleMode::Auto;
  }
  return s;
}

// The first match decides: VR, then the keyboard, then the on-screen controls. Nothing is read but
// s, so equal situations give equal rows.
std::vector<HelpRow> ControlsHelp::Rows(const ControlsSituation& s) {
  const bool manual = s.throttle == ThrottleMode::Manual;
  if (s.vr) {
    // Two short rows: the lens shows little room away from its centre.
    return {s.gamepad ? HelpRow{"HEAD OR STICK", "STEERS"} : HelpRow{"TILT YOUR HEAD", "TO STEER"},
            {"THROTTLE", "IS AUTOMATIC"}};
  }
  if (s.keyboard) {
    std::vector<HelpRow> rows;
    rows.push_back(manual ? HelpRow{"W", "THROTTLE"} : HelpRow{"THROTTLE", "AUTOMATIC"});
    rows.push_back({"S", "BRAKE"});
    rows.push_back({"A D / ARROWS", "STEER"});
    rows.push_back({"SPACE / SHIFT", "HORN / WHEEL UP"});
    rows.push_back({"ESC", "PAUSE, CONTROLS"});
    // Five key rows and these two make seven, which is exactly kMaxRows; Show would cut off any
    // further row.
    if (s.gamepad) {
      rows.push_back({"PAD STICK", "STEER"});
      rows.push_back({"PAD RT / LT", "THROTTLE / BRAKE"});
    }
    return rows;
  }
  std::vector<HelpRow> rows;
  switch (s.steer) {
    case SteerMode::Accelerometer:
      rows.push_back({"TILT", "STEER"});
      rows.push_back({s.gamepad ? "GAMEPAD STICK" : "A  D", "TILT ON A COMPUTER"});
      break;
    case SteerMode::Buttons:
      rows.push_back({"ARROWS (LEFT)", "HOLD TO STEER"});
      break;
    case SteerMode::SteeringWheel:
      rows.push_back({"WHEEL (LEFT)", "TURN TO STEER"});
      break;
  }
  // Tilt gives two steering rows and the other modes one, so with the four common rows below the
  // help has six or five rows.
  const bool side = s.steer == SteerMode::Accelerometer;  // brake at the left edge
  rows.push_back(manual ? HelpRow{"GAS (RIGHT)", "HOLD FOR THROTTLE"}
                        : HelpRow{"THROTTLE", "AUTOMATIC"});
  rows.push_back({side ? "BRAKE (LEFT)" : "BRAKE", "HOLD TO SLOW DOWN"});
  rows.push_back({"HORN  LIFT", "HORN, FRONT WHEEL UP"});
  rows.push_back({"II", "PAUSE, CONTROLS"});
  return rows;
}

std::string ControlsHelp::TapHint(const ControlsSituation& s) {
  if (s.vr) return "";
  return s.keyboard ? "CLICK TO CLOSE" : "TAP TO CLOSE";
}

void ControlsHelp::OnEnable() { Show(Current()); }

// Compares the whole situation every frame but rewrites the labels only when a field has changed,
// such as a gamepad being plugged in.
void ControlsHelp::Update() {
  const ControlsSituation now = Current();
  // written_ forces the first write even if the situation equals the default-built shown_.
  if (!written_ || !(now == shown_)) Show(now);
}

void ControlsHelp::Show(const ControlsSituation& s) {
  shown_ = s;
  written_ = true;
  std::vector<HelpRow> rows = Rows(s);
  // Rows beyond kMaxRows have no labels, so they are dropped before the box heights are worked out
  // from the count.
  rows.resize(std::min<std::size_t>(rows.size(), kMaxRows));
  if (phoneHelp) phoneHelp->SetActive(!s.vr);
  if (vrHelp) vrHelp->SetActive(s.vr);
  // Runs over every label slot, not just the rows in use: going from seven rows to five must blank
  // the last two, or old text would stay.
  for (int i = 0; i < kMaxRows; ++i) {
    const bool used = i < static_cast<int>(rows.size());
    const HelpRow row = used ? rows[static_cast<std::size_t>(i)] : HelpRow{};
    if (i < static_cast<int>(controlTexts.size())) SetText(controlTexts[i], row.control);
    if (i < static_cast<int>(actionTexts.size())) SetText(actionTexts[i], row.action);
    const std::string line = used ? row.control + " " + row.action : "";
    for (int eye = 0; eye < 2; ++eye) {
      // The right eye's labels follow all of the left eye's: eye 1, row 2 is at 1 * 7 + 2 = 9. The
      // size checks allow a scene with fewer labels.
      const int at = eye * kMaxRows + i;
      if (at < static_cast<int>(vrTexts.size())) SetText(vrTexts[at], line);
    }
  }
  const std::string hint = TapHint(s);
  SetText(tapText, hint);
  if (tapLine) tapLine->SetActive(!hint.empty());
  // The box fits its rows: the tap line sits under the last one.
  if (phoneBox) {
    // Six rows give 70 + 240 + 56 = 366.
    const float height = kTitleHeight + kRowHeight * static_cast<float>(rows.size()) + kTapHeight;
    phoneBox->sizeDelta.y = height;
  }
  for (const auto& box : vrBoxes) {
    if (box) box->sizeDelta.y = kVrTitleHeight + kVrRowHeight * static_cast<float>(rows.size());
  }
  if (auto* line = tapLine ? lw::RectTransform::Of(tapLine.get()) : nullptr) {
    // The offset is negative because y grows upward: below six rows the line sits at -(70 + 240) =
    // -310.
    line->anchoredPosition.y = -(kTitleHeight + kRowHeight * static_cast<float>(rows.size()));
  }
}
