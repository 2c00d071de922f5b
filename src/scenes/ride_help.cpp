// The first-ride help's panels and their layout.
#include "scenes/ride_help.h"

#include <string>

#include "art/ui_style.h"
#include "controls/controls_help.h"
#include "controls/lens_frame.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_elements.h"
#include "ride/first_ride_help.h"
#include "ride/game_play_manager.h"

namespace {

namespace ui = lw::ui_build;
using glm::vec2;
using glm::vec4;

namespace style = art::style;
using lw::TextAnchor;
using style::Role;

constexpr float kBoxAlpha = 0.88f;  // the road still shows under the help

// Under the ride clock, over the road ahead: wide enough for the longest row.
void BuildPhoneHelp(ControlsHelp* help, lw::Transform* parent) {
  lw::GameObject* phone = ui::Node("PhoneHelp", parent);
  help->phoneHelp = phone;
  lw::GameObject* box =
      style::Box("HelpBox", phone->transform(), ui::kTop, {0, -100}, {700, 400}, kBoxAlpha);
  help->phoneBox = lw::RectTransform::Of(box);
  lw::Transform* b = box->transform();
  style::Label("Title", b, "HOW TO RIDE", Role::Title, ui::kTop, {0, -14}, {660, 48}, 40,
               TextAnchor::MiddleCenter, style::kPrimary);
  for (int i = 0; i < ControlsHelp::kMaxRows; ++i) {
    const float y = -70.0f - 40.0f * static_cast<float>(i);
    const std::string n = std::to_string(i);
    help->controlTexts.emplace_back(style::Label("Control" + n, b, "", Role::Caption, ui::kTopLeft,
                                                 {20, y}, {270, 40}, 28, TextAnchor::MiddleRight,
                                                 style::kGold));
    help->actionTexts.emplace_back(style::Label("Action" + n, b, "", Role::Body, ui::kTopLeft,
                                                {310, y}, {370, 40}, 28, TextAnchor::MiddleLeft));
    help->actionTexts.back()->wrap = false;
  }
  lw::GameObject* tap = ui::Placed("TapLine", b, ui::kTop, {0, -350}, {660, 56});
  help->tapLine = tap;
  help->tapText = style::Label("Hint", tap->transform(), "", Role::Small, ui::kCentre, {24, 0},
                               {320, 40}, 24, TextAnchor::MiddleLeft, style::kInkMuted);
}

// High in each lens (the ride's display sits below its centre), clear of the view straight
// ahead and inside the lens circle of 560 units across: two rows at most.
void BuildVrHelp(ControlsHelp* help, lw::Transform* parent) {
  lw::GameObject* vr = ui::Node("VrHelp", parent);
  help->vrHelp = vr;
  for (int eye = 0; eye < 2; ++eye) {
    lw::GameObject* frame = ui::Node(eye == 0 ? "LeftEye" : "RightEye", vr->transform());
    frame->AddComponent<LensFrame>()->eye = eye;
    lw::GameObject* box =
        style::Box("HelpBox", frame->transform(), ui::kCentre, {0, 100}, {330, 124}, kBoxAlpha);
    lw::RectTransform::Of(box)->pivot = {0.5f, 0};  // grows upwards from above the centre
    help->vrBoxes.emplace_back(lw::RectTransform::Of(box));
    style::Label("Title", box->transform(), "HOW TO RIDE", Role::Title, ui::kTop, {0, -8},
                 {310, 36}, 30, TextAnchor::MiddleCenter, style::kPrimary);
    for (int i = 0; i < ControlsHelp::kMaxRows; ++i) {
      help->vrTexts.emplace_back(
          style::Label("Line" + std::to_string(i), box->transform(), "", Role::Caption, ui::kTop,
                       {0, -46.0f - 34.0f * static_cast<float>(i)}, {310, 34}, 22));
    }
  }
}

}  // namespace

void BuildFirstRideHelp(const RideHud& hud) {
  if (!hud.canvas || !hud.manager) return;
  lw::Engine& engine = lw::Engine::current();
  engine.BeginBuild();
  lw::Transform* canvas = hud.canvas->transform();

  lw::GameObject* panel = ui::Node("FirstRideHelp", canvas);
  panel->AddComponent<StartingHelp>();
  // Over the ride's display, under the crash tint and every panel.
  if (lw::GameObject* vr = hud.manager->vrGameControllerGO.get()) {
    panel->transform()->SetSiblingIndex(vr->transform()->GetSiblingIndex() + 1);
  }

  lw::GameObject* tapPanel = ui::Node("TapToStart", panel->transform());
  lw::GameObject* instructions = ui::Node("Instructions", tapPanel->transform(), false);
  auto* words = instructions->AddComponent<ControlsHelp>();
  BuildPhoneHelp(words, instructions->transform());
  BuildVrHelp(words, instructions->transform());

  // The tap indicator: a ring beside the hint, filled by the touch that closes the panel.
  lw::Transform* line = words->tapLine->transform();
  ui::Picture("TapRing", line, "ring", ui::kCentre, {-170, 0}, {36, 36}, {1, 1, 1, 0.35f}, false);
  lw::GameObject* ringGo = ui::Placed("TapFill", line, ui::kCentre, {-170, 0}, {36, 36});
  lw::Image* ring = ui::AddImage(ringGo, "ring", style::kPrimary, false);
  ring->fillMethod = lw::FillMethod::Radial360;
  ring->filled = true;
  ring->fillOrigin = 2;

  auto* tutorial = tapPanel->AddComponent<Tutorial>();
  tutorial->HudMenu = hud.manager->gameControllerGO;
  tutorial->progressFill = ring;
  engine.EndBuild();
}
