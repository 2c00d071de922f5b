// The looks the reward and promotion panels share, over the shared UI builders
// (platform/ui/ui_builder.h): their colours, buttons with a caption sized by the button's
// height, and their dialog. Call them inside a build (Engine::BeginBuild). Depends on
// platform/ui.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/ui/ui_builder.h"

namespace panel_kit {

using lw::ui_build::AddImage;
using lw::ui_build::Dialog;
using lw::ui_build::kBottom;
using lw::ui_build::kCentre;
using lw::ui_build::kTop;
using lw::ui_build::kWhite;
using lw::ui_build::Label;
using lw::ui_build::Node;
using lw::ui_build::OnClick;
using lw::ui_build::Placed;

inline constexpr glm::vec4 kPanelColor{0.12f, 0.14f, 0.19f, 0.96f};
inline constexpr glm::vec4 kDimColor{0, 0, 0, 0.6f};
inline constexpr glm::vec4 kPrimary{1.0f, 0.62f, 0.1f, 1};
inline constexpr glm::vec4 kSecondary{0.32f, 0.36f, 0.42f, 1};
inline constexpr glm::vec4 kGold{1.0f, 0.84f, 0.2f, 1};

// A "button" picture with a centred "Caption" (wrapping) of 0.42 x its height.
lw::Button* MakeButton(const std::string& name, lw::Transform* parent, glm::vec2 anchor,
                       glm::vec2 position, glm::vec2 size, const std::string& caption,
                       glm::vec4 color = kPrimary);

// Inactive unless `active`.
Dialog MakeDialog(const std::string& name, lw::Transform* parent, glm::vec2 size,
                  const std::string& title, bool active = false);

}  // namespace panel_kit
