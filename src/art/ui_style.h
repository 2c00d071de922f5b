// The game's one UI style: every screen and panel, menu and ride alike, asks this module
// for its widgets instead of choosing colours, sprites and text sizes itself. It holds
// the palette, the text roles (titles and numbers in the display face, the rest in
// DejaVu) and builders for buttons (primary, secondary, danger, quiet, on-screen
// control), panels, dialogs, cards, ticks, locks, sliders, switches, price tags, scroll
// bars and the wallet bar. States: pressed, hover and disabled are tints of the
// selectable's colour block (Tints), keyboard focus is the UI system's frame, and a
// chosen option shows its selection ring (SetSelected).
// Every text it makes shrinks to fit its box and never wraps unless it is body text;
// sizes are canvas units, positions anchored to the parent, so layouts scale with the
// canvas. The pictures it names are painted by code (RegisterLook registers them and
// hands the engine's own screens, the consent form and the video break, the same look).
// Call the builders inside a build (Engine::BeginBuild). Depends on platform/ui
// (ui_builder.h, ui_elements.h) and art/sprites.h.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_elements.h"

namespace art::style {

using lw::ui_build::ButtonFace;
using lw::ui_build::Caption;
using lw::ui_build::Icon;

// --- Palette ---
inline constexpr glm::vec4 kInk{0.97f, 0.97f, 1.0f, 1};        // text
inline constexpr glm::vec4 kInkMuted{0.70f, 0.75f, 0.86f, 1};  // secondary text
inline constexpr glm::vec4 kInkDark{0.10f, 0.08f, 0.06f, 1};   // text on gold
inline constexpr glm::vec4 kGold{1.0f, 0.80f, 0.22f, 1};       // coins, prices, best
inline constexpr glm::vec4 kPrimary{1.0f, 0.55f, 0.12f, 1};    // the main action
inline constexpr glm::vec4 kSecondary{0.30f, 0.36f, 0.48f, 1};
inline constexpr glm::vec4 kDanger{0.86f, 0.24f, 0.24f, 1};
inline constexpr glm::vec4 kQuiet{0.16f, 0.19f, 0.27f, 1};        // list buttons, settings rows
inline constexpr glm::vec4 kControl{0.05f, 0.07f, 0.11f, 0.55f};  // see-through over the road
inline constexpr glm::vec4 kSelected{1.0f, 0.78f, 0.22f, 1};      // the chosen option's ring
inline constexpr glm::vec4 kDim{0.01f, 0.02f, 0.05f, 0.72f};      // behind a dialog
inline constexpr glm::vec4 kVeil{0.02f, 0.03f, 0.06f, 0.64f};     // a locked card
inline constexpr glm::vec4 kTrack{0.10f, 0.12f, 0.18f, 1};        // slider and scroll tracks
inline constexpr glm::vec4 kCardRim{0.42f, 0.48f, 0.62f, 0.9f};   // a card's rim round a window
inline constexpr glm::vec4 kClear{0, 0, 0, 0};
inline constexpr glm::vec4 kWhite{1, 1, 1, 1};

// --- Pictures (painted by RegisterLook) ---
inline constexpr const char* kButtonSprite = "ui_btn";     // raised, lit from above (nine-slice)
inline constexpr const char* kRoundSprite = "ui_round";    // a raised disc
inline constexpr const char* kBoxSprite = "ui_box";        // a dialog or bar (own colours)
inline constexpr const char* kCardSprite = "ui_card";      // a list card (own colours)
inline constexpr const char* kShadowSprite = "ui_shadow";  // soft shadow under boxes and cards
inline constexpr const char* kRingSprite = "ui_ring";      // selection ring (nine-slice)
inline constexpr const char* kRimSprite = "ui_rim";  // a thin frame round a window (nine-slice)
inline constexpr const char* kScreenSprite = "ui_screen";  // full-screen backdrop
inline constexpr const char* kTrackSprite = "ui_bar";      // a capsule at any length
inline constexpr const char* kKnobSprite = "ui_knob";
inline constexpr const char* kSwitchOn = "ui_switch_on";
inline constexpr const char* kSwitchOff = "ui_switch_off";
inline constexpr const char* kVeilSprite = "ui_lock";

// The contrast ratio of two colours (1 to 21, by their relative luminance; alpha ignored).
float Contrast(glm::vec4 a, glm::vec4 b);
// The ink that reads on a background: kInk, or kInkDark on a light one (a snowy card).
glm::vec4 InkOn(glm::vec4 background);

// Registers the pictures (once per program, as art::RegisterSprites) and gives the
// engine's own screens the house look.
void RegisterLook();

// --- Text ---
enum class Role {
  Title,    // a screen's or dialog's name: display face
  Heading,  // a section or card name: display face
  Number,   // scores, prices, the wallet, the HUD: display face
  Caption,  // a button's or a row's caption: bold
  Body,     // sentences: regular, wrapping
  Small,    // version, hints: regular
};
struct TextLook {
  int size = 24;
  lw::FontStyle face = lw::FontStyle::Normal;
  bool wrap = false;
};
TextLook LookOf(Role role);

// Text on an object, in a role; `size` 0 is the role's size. Shrinks to fit its rect.
lw::Text* AddText(lw::GameObject* go, const std::string& text, Role role, int size = 0,
                  lw::TextAnchor alignment = lw::TextAnchor::MiddleCenter, glm::vec4 colour = kInk);
// A placed text.
lw::Text* Label(const std::string& name, lw::Transform* parent, const std::string& text, Role role,
                glm::vec2 anchor, glm::vec2 position, glm::vec2 size, int fontSize = 0,
                lw::TextAnchor alignment = lw::TextAnchor::MiddleCenter, glm::vec4 colour = kInk);
// A text stretched over the given anchors of its parent.
lw::Text* Spanned(const std::string& name, lw::Transform* parent, const std::string& text,
                  Role role, glm::vec2 anchorMin, glm::vec2 anchorMax, int fontSize = 0,
                  lw::TextAnchor alignment = lw::TextAnchor::MiddleCenter, glm::vec4 colour = kInk);

// --- Buttons ---
enum class Tone { Primary, Secondary, Danger, Quiet, Control, Clear };
glm::vec4 ColourOf(Tone tone);
// The state tints (hover brighter, pressed darker, disabled faded) of a tone.
lw::ColorBlock Tints(Tone tone);

// A placed button with its face (as ui_build::MakeButton lays it out), in a tone.
lw::Button* Button(const std::string& name, lw::Transform* parent, glm::vec2 anchor,
                   glm::vec2 position, glm::vec2 size, const ButtonFace& face,
                   Tone tone = Tone::Primary);
// A round button (the ride's on-screen controls, the pause button).
lw::Button* RoundButton(const std::string& name, lw::Transform* parent, glm::vec2 anchor,
                        glm::vec2 position, float diameter, const ButtonFace& face,
                        Tone tone = Tone::Control);
// Makes an existing object (placed or stretched) a button of the tone, with a bold
// caption over it (none when empty). Clear buttons draw nothing but take the pointer.
lw::Button* MakeButton(lw::GameObject* go, const std::string& caption, Tone tone);
// A chosen option: a ring round the button (made on first use) shows while selected.
void SetSelected(lw::GameObject* button, bool selected);
// A hidden ring round an object (a card's or a choice's "selected" mark).
lw::Image* SelectionRing(lw::GameObject* around, float outset = 6);
// A sign in a button's place that cannot be pressed (NO VIDEO): a greyed button face
// with its caption, hidden.
lw::GameObject* Sign(const std::string& name, lw::Transform* parent, const std::string& caption,
                     glm::vec2 anchor, glm::vec2 position, glm::vec2 size);

// --- Panels ---
// The backdrop of a full-screen screen, stretched over the parent.
lw::Image* AddScreen(lw::GameObject* go);
// A box with its shadow (a bar, a HUD box, a dialog's body), stretched or placed.
lw::Image* AddBox(lw::GameObject* go, float alpha = 1);
lw::GameObject* Box(const std::string& name, lw::Transform* parent, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size, float alpha = 1);
// A list card's face with its shadow.
lw::Image* AddCard(lw::GameObject* go);

// A dialog: an opaque-enough dim over everything under it (holding the pointer), a
// centred box with its title. Inactive unless `active`.
using lw::ui_build::Dialog;
Dialog MakeDialog(const std::string& name, lw::Transform* parent, glm::vec2 size,
                  const std::string& title, bool active = false, glm::vec4 titleColour = kInk);

// --- Marks ---
lw::Image* Picture(const std::string& name, lw::Transform* parent, const std::string& sprite,
                   glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec4 colour = kWhite);
// A gold tick in a round badge.
lw::Image* Tick(const std::string& name, lw::Transform* parent, glm::vec2 anchor,
                glm::vec2 position, float size);
// A locked card's veil over the given anchors of `card`: a padlock over "LOCKED".
lw::GameObject* Lock(lw::Transform* card, glm::vec2 anchorMin, glm::vec2 anchorMax);
// A price tag over the given anchors: a dark capsule, a coin and the price. Returns the
// tag; its text is "PriceText".
lw::GameObject* PriceTag(const std::string& name, lw::Transform* parent, glm::vec2 anchorMin,
                         glm::vec2 anchorMax, const std::string& price);

// --- Values ---
// A slider over the given anchors: a track, a primary fill and a knob.
lw::Slider* Slider(const std::string& name, lw::Transform* parent, glm::vec2 anchorMin,
                   glm::vec2 anchorMax, float minValue = 0, float maxValue = 1);
// An on/off switch of 88 x 44 at an anchor.
lw::Toggle* Switch(const std::string& name, lw::Transform* parent, glm::vec2 anchor,
                   glm::vec2 position);
// A scroll bar over the given anchors of its parent; hidden (and not pressable) while its
// handle fills the track, i.e. while there is nothing to scroll.
lw::Scrollbar* Scrollbar(const std::string& name, lw::Transform* parent, glm::vec2 anchorMin,
                         glm::vec2 anchorMax, lw::ScrollbarDirection direction);

// A row of a settings-like list: an icon at the left, a caption beside it, the rest of
// the row for the value widgets (returned: "Value", stretched over the right part).
struct Row {
  lw::GameObject* row = nullptr;
  lw::Image* icon = nullptr;       // null without an icon
  lw::Transform* value = nullptr;  // where the value widgets go
};
Row MakeRow(const std::string& name, lw::Transform* parent, glm::vec2 anchor, glm::vec2 position,
            glm::vec2 size, const std::string& caption, const std::string& icon = {},
            float captionShare = 0.42f);

// --- The wallet bar ---
struct WalletBar {
  lw::GameObject* bar = nullptr;
  lw::GameObject* plus = nullptr;  // the "+" button's object (not yet a button)
  lw::Text* balance = nullptr;
};
// A box with a coin, the balance (display face, gold) and a "+" spot for the caller's
// button; `plusName` names that object.
WalletBar MakeWalletBar(const std::string& name, lw::Transform* parent, glm::vec2 anchor,
                        glm::vec2 position, glm::vec2 size, const std::string& plusName,
                        const std::string& balanceName);

}  // namespace art::style
