// The reward and promotion panels' looks on the shared builders.
#include "rewards/panel_kit.h"

#include "platform/core/game_object.h"

namespace panel_kit {

lw::Button* MakeButton(const std::string& name, lw::Transform* parent, glm::vec2 anchor,
                       glm::vec2 position, glm::vec2 size, const std::string& caption,
                       glm::vec4 color) {
  lw::GameObject* go = Placed(name, parent, anchor, position, size);
  lw::Button* button = lw::ui_build::AddButton(go, "button", color);
  // An empty caption adds no label, which leaves the face free for the caller's own text. The size
  // is cut to a whole number: a height of 70 gives 29.4, so 29.
  if (!caption.empty()) {
    Label("Caption", go->transform(), caption, static_cast<int>(size.y * 0.42f), kCentre, {0, 0},
          size);
  }
  return button;
}

Dialog MakeDialog(const std::string& name, lw::Transform* parent, glm::vec2 size,
                  const std::string& title, bool active) {
  // Only the colours and the title's measures are set; the other style fields keep the shared
  // builder's defaults.
  lw::ui_build::DialogStyle style;
  style.dimColor = kDimColor;
  style.boxColor = kPanelColor;
  style.titleSize = 40;
  style.titleHeight = 56;
  return lw::ui_build::MakeDialog(name, parent, size, title, style, active);
}

}  // namespace panel_kit
