#include "scenes/turn_phone_screen.h"

#include "art/ui_style.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_elements.h"
#include "platform/window/screen.h"
#include "ride/game_play_manager.h"

namespace {
namespace ui = lw::ui_build;
namespace style = art::style;

// A phone's outline: a box with a darker screen inside.
void Phone(const std::string& name, lw::Transform* parent, glm::vec2 position, glm::vec2 size,
           glm::vec4 colour) {
  lw::GameObject* body = ui::Placed(name, parent, {0.5f, 0.5f}, position, size);
  ui::AddImage(body, style::kButtonSprite, colour, false);
  lw::GameObject* glass =
      ui::Stretched(name + "Glass", body->transform(), {0, 0}, {1, 1}, {8, 8, 8, 8});
  ui::AddImage(glass, style::kBoxSprite, style::kWhite, false);
}
}  // namespace

bool TurnPhoneScreen::Show() {
  const bool tall = lw::Screen::height() > lw::Screen::width();
  if (cover && cover->activeSelf() != tall) cover->SetActive(tall);
  return tall;
}

void TurnPhoneScreen::Update() {
  // Nobody can see the road under the cover: a ride waits on its pause panel, which
  // shows once the screen is wide again. Checked every frame, so a ride that starts
  // under the cover pauses once its run has started.
  if (!Show()) return;
  if (GamePlayManager* run = GamePlayManager::Instance()) run->PauseForTheSystem();
}

void TurnPhoneScreen::Refresh() {
  for (TurnPhoneScreen* screen : lw::FindObjectsOfType<TurnPhoneScreen>()) screen->Show();
}

void TurnPhoneScreen::Build() {
  // Matched to the width: on a tall screen the whole message fits across it.
  lw::GameObject* canvas =
      ui::MakeCanvas(kCanvasName, nullptr, {720, 1280}, 0.0f, 2000)->gameObject();
  lw::GameObject* go = ui::Stretched(kCoverName, canvas->transform(), {0, 0}, {1, 1});
  style::AddScreen(go);  // opaque and taking every touch
  lw::Transform* t = go->transform();
  Phone("UprightPhone", t, {-150, 150}, {110, 190}, style::kSecondary);
  style::Label("TurnArrow", t, ">", style::Role::Title, {0.5f, 0.5f}, {-10, 150}, {80, 80}, 64,
               lw::TextAnchor::MiddleCenter, style::kGold);
  Phone("SidewaysPhone", t, {150, 150}, {190, 110}, style::kPrimary);
  style::Label("TurnTitle", t, kTitle, style::Role::Title, {0.5f, 0.5f}, {0, -20}, {640, 80}, 56);
  style::Label("TurnMessage", t, kMessage, style::Role::Body, {0.5f, 0.5f}, {0, -120}, {600, 110},
               30, lw::TextAnchor::MiddleCenter, style::kInkMuted);
  go->SetActive(false);
  canvas->AddComponent<TurnPhoneScreen>()->cover = go;
}
