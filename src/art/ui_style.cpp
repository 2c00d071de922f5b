// The UI style's builders on the shared UI builders.
#include "art/ui_style.h"

#include <algorithm>
#include <cmath>

#include "art/sprites.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"

namespace art::style {

namespace ui = lw::ui_build;

namespace {

// A scroll bar shows only while there is something to scroll: a handle filling its
// whole track reads as a broken widget.
class HideWhenNothingToScroll final : public lw::Behaviour {
 protected:
  // Runs on the bar's own object and tests afresh each time, so the bar comes back when its
  // content outgrows the view. It switches off the images and not the object, which keeps this
  // check running.
  void LateUpdate() override {
    auto* bar = GetComponent<lw::Scrollbar>();
    if (!bar) return;
    // The size is the handle's share of the track. The small tolerance lets a share that rounding
    // left just under 1 still count as full.
    const bool shown = bar->size() < 0.999f;
    if (auto* track = GetComponent<lw::Image>()) track->SetEnabled(shown);
    if (lw::RectTransform* handle = bar->handleRect.get()) {
      if (auto* image = handle->gameObject()->GetComponent<lw::Image>()) image->SetEnabled(shown);
    }
    // A hidden bar must not answer to input either.
    bar->interactable = shown;
  }
};

}  // namespace

// Registers the pictures first, then installs the skin that names them, so whatever the shared
// builders make by default matches the widgets below. Screen and box pictures carry their own
// colours and take white; the button picture is white and takes its colour from the skin.
void RegisterLook() {
  RegisterSprites();
  ui::Skin skin;
  skin.screenSprite = kScreenSprite;
  skin.screenColor = kWhite;
  skin.boxSprite = kBoxSprite;
  skin.boxColor = kWhite;
  skin.buttonSprite = kButtonSprite;
  skin.buttonColor = kPrimary;
  skin.secondaryColor = kSecondary;
  skin.buttonTints = Tints(Tone::Primary);
  skin.titleFace = lw::FontStyle::Display;
  skin.captionFace = lw::FontStyle::Bold;
  ui::SetSkin(skin);
}

namespace {

// Relative luminance of an sRGB colour, from 0 for black to 1 for white. Alpha is not read.
float Luminance(glm::vec4 c) {
  auto linear = [](float v) {
    // Undoes the sRGB curve, which is a straight line near black and a power above it. A channel
    // of 0.5 becomes about 0.214, so weighting the raw values would overrate mid tones.
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * linear(c.x) + 0.7152f * linear(c.y) + 0.0722f * linear(c.z);
}

}  // namespace

// The WCAG contrast ratio, the same whichever colour comes first: 1 for equal colours and 1.05 /
// 0.05 = 21 for white on black. The 0.05 also keeps the divisor above zero.
float Contrast(glm::vec4 a, glm::vec4 b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Picks the ink with the higher contrast, the light one on a tie. A see-through background is
// judged by its own colour alone, not by what shows through it.
glm::vec4 InkOn(glm::vec4 background) {
  return Contrast(kInk, background) >= Contrast(kInkDark, background) ? kInk : kInkDark;
}

// Each look is size, face and wrap; only Body wraps, the other roles stay on one line. With no
// default case, a compiler that warns about switches can point out a Role added without a look; a
// value outside the enum gets a default TextLook.
TextLook LookOf(Role role) {
  switch (role) {
    case Role::Title:
      return {56, lw::FontStyle::Display, false};
    case Role::Heading:
      return {34, lw::FontStyle::Display, false};
    case Role::Number:
      return {34, lw::FontStyle::Display, false};
    case Role::Caption:
      return {26, lw::FontStyle::Bold, false};
    case Role::Body:
      return {26, lw::FontStyle::Normal, true};
    case Role::Small:
      return {18, lw::FontStyle::Normal, false};
  }
  return {};
}

// The one place where labels made through this style get their look; Label and Spanned both end
// here. A size of 0 or less means the role's own size.
lw::Text* AddText(lw::GameObject* go, const std::string& text, Role role, int size,
                  lw::TextAnchor alignment, glm::vec4 colour) {
  const TextLook look = LookOf(role);
  lw::Text* label = ui::AddText(
      go, text, size > 0 ? size : look.size,
      {.alignment = alignment, .color = colour, .fontStyle = look.face, .wrap = look.wrap});
  // The rule for every text: it fits its box, smaller if need be, never over its edge.
  label->resizeTextForBestFit = true;
  // The lower limit must not exceed the starting size: text of 26 may shrink to 10, while text of
  // 8 stays at 8.
  label->resizeTextMinSize = std::min(10, label->fontSize);
  return label;
}

// For text in a box of fixed size at a position; Spanned below is for text whose box is a share of
// its parent.
lw::Text* Label(const std::string& name, lw::Transform* parent, const std::string& text, Role role,
                glm::vec2 anchor, glm::vec2 position, glm::vec2 size, int fontSize,
                lw::TextAnchor alignment, glm::vec4 colour) {
  return AddText(ui::Placed(name, parent, anchor, position, size), text, role, fontSize, alignment,
                 colour);
}

// The anchors are fractions of the parent, so the text box grows and shrinks with it.
lw::Text* Spanned(const std::string& name, lw::Transform* parent, const std::string& text,
                  Role role, glm::vec2 anchorMin, glm::vec2 anchorMax, int fontSize,
                  lw::TextAnchor alignment, glm::vec4 colour) {
  return AddText(ui::Stretched(name, parent, anchorMin, anchorMax), text, role, fontSize, alignment,
                 colour);
}

// A value outside the enum falls back to the primary colour.
glm::vec4 ColourOf(Tone tone) {
  switch (tone) {
    case Tone::Primary:
      return kPrimary;
    case Tone::Secondary:
      return kSecondary;
    case Tone::Danger:
      return kDanger;
    case Tone::Quiet:
      return kQuiet;
    case Tone::Control:
      return kControl;
    case Tone::Clear:
      return kClear;
  }
  return kPrimary;
}

// The tints are factors on the widget's own colour, which is why they may go above 1 and why
// normal is plain white.
lw::ColorBlock Tints(Tone tone) {
  lw::ColorBlock c;
  c.normalColor = {1, 1, 1, 1};
  // See-through controls light up more under a thumb, so a press is seen on the road.
  const bool control = tone == Tone::Control;
  // The alpha factor matters most for see-through controls: one at alpha 0.4 goes to 0.5 when
  // highlighted and 0.6 when pressed.
  c.highlightedColor =
      control ? glm::vec4(1.6f, 1.6f, 1.6f, 1.25f) : glm::vec4(1.18f, 1.18f, 1.18f, 1);
  // Controls brighten when pressed, while solid buttons darken to 78 percent as if pushed in.
  c.pressedColor = control ? glm::vec4(2.2f, 2.2f, 2.2f, 1.5f) : glm::vec4(0.78f, 0.78f, 0.78f, 1);
  c.selectedColor = {1.08f, 1.08f, 1.08f, 1};
  c.disabledColor = {0.55f, 0.55f, 0.6f, 0.55f};
  return c;
}

namespace {

// Apart from Control and Clear the tones share one picture and differ only by the colour from
// ColourOf.
const char* SpriteOf(Tone tone) {
  if (tone == Tone::Clear) return "";
  return tone == Tone::Control ? kRoundSprite : kButtonSprite;
}

}  // namespace

// The shared builder makes the button, then its parts are restyled by looking up the children
// "Icon" and "Caption". Either may be absent, and the names must match those the builder uses.
lw::Button* Button(const std::string& name, lw::Transform* parent, glm::vec2 anchor,
                   glm::vec2 position, glm::vec2 size, const ButtonFace& face, Tone tone) {
  lw::Button* button =
      ui::MakeButton(name, parent, anchor, position, size, SpriteOf(tone), ColourOf(tone), face);
  button->colors = Tints(tone);
  lw::Transform* icon = button->transform()->Find("Icon");
  if (icon) {
    // Turned about its middle, so a turned arrow stays on the button.
    lw::RectTransform* r = lw::RectTransform::Of(icon->gameObject());
    // The anchored position is that of the pivot, so moving the pivot alone would shift the icon.
    // With pivot x 0 and width 40 the position moves by 20, and the icon stays where it was. This
    // line reads the old pivot, so it must come before the pivot is set.
    r->anchoredPosition += (glm::vec2(0.5f) - r->pivot) * r->sizeDelta;
    r->pivot = {0.5f, 0.5f};
  }
  if (lw::Transform* caption = button->transform()->Find("Caption")) {
    if (auto* text = caption->gameObject()->GetComponent<lw::Text>()) {
      text->fontStyle = LookOf(Role::Caption).face;
      text->color = kInk;
      // Set again from the caption's own font size, so the lower limit never exceeds it.
      text->resizeTextMinSize = std::min(10, text->fontSize);
    }
    // A margin at the ends, so a long caption shrinks before it meets the rim or the icon.
    const bool wide = size.x > size.y * 1.5f;
    // For a 200 x 60 button the pad is 16.8. With an icon the caption starts 54 from the left,
    // clear of the icon, and ends 16.8 from the right.
    const float pad = size.y * 0.28f;
    lw::RectTransform* r = lw::RectTransform::Of(caption->gameObject());
    // A button with an icon that is not wide matches neither branch, and its caption keeps the
    // place the builder gave it.
    if (icon && wide) {
      r->Stretch({size.y * 0.9f, 0, pad, 0});
    } else if (!icon) {
      r->Stretch({pad, 0, pad, 0});
    }
  }
  return button;
}

// Goes through Button for colours, tints and caption, then swaps the picture, because SpriteOf
// gives the round one only to the Control tone. Being square it never counts as wide, so next to
// an icon the caption keeps the builder's layout.
lw::Button* RoundButton(const std::string& name, lw::Transform* parent, glm::vec2 anchor,
                        glm::vec2 position, float diameter, const ButtonFace& face, Tone tone) {
  lw::Button* button = Button(name, parent, anchor, position, {diameter, diameter}, face, tone);
  if (auto* image = button->GetComponent<lw::Image>()) image->sprite = lw::Sprite{kRoundSprite};
  return button;
}

// Turns an object that already exists into a button, where Button above creates a new one.
lw::Button* MakeButton(lw::GameObject* go, const std::string& caption, Tone tone) {
  lw::Button* button = ui::AddButton(go, SpriteOf(tone), ColourOf(tone));
  button->targetGraphic = go->GetComponent<lw::Image>();
  button->colors = Tints(tone);
  if (!caption.empty()) {
    // The caption's name is built from the object's, so "Play" gets a child "PlayCaption", and
    // looking for "Caption" will not find it.
    Spanned(go->name + "Caption", go->transform(), caption, Role::Caption, {0, 0}, {1, 1});
  }
  return button;
}

// Negative margins push the ring outwards: an outset of 6 makes it 12 wider and 12 taller than the
// object. It starts hidden, and SetSelected finds it again by the name "Selected".
lw::Image* SelectionRing(lw::GameObject* around, float outset) {
  lw::GameObject* ring =
      ui::Stretched("Selected", around->transform(), {0, 0}, {1, 1}, glm::vec4(-outset));
  lw::Image* image = ui::AddImage(ring, kRingSprite, kSelected, false);
  ring->SetActive(false);
  return image;
}

// The ring is made the first time the object is selected and reused after that. Clearing an object
// that never had one creates nothing, and a null object is ignored.
void SetSelected(lw::GameObject* button, bool selected) {
  if (!button) return;
  lw::Transform* ring = button->transform()->Find("Selected");
  if (!ring) {
    if (!selected) return;
    ring = SelectionRing(button)->transform();
  }
  ring->gameObject()->SetActive(selected);
}

// Built hidden; the caller activates it when the notice applies. The font size of 0 selects the
// Caption role's 26.
lw::GameObject* Sign(const std::string& name, lw::Transform* parent, const std::string& caption,
                     glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  lw::GameObject* go = ui::Placed(name, parent, anchor, position, size);
  ui::AddImage(go, kButtonSprite, {0.22f, 0.24f, 0.30f, 1}, true);
  Spanned(name + "_Text", go->transform(), caption, Role::Caption, {0, 0}, {1, 1}, 0,
          lw::TextAnchor::MiddleCenter, kInkMuted);
  go->SetActive(false);
  return go;
}

lw::Image* AddScreen(lw::GameObject* go) { return ui::AddImage(go, kScreenSprite, kWhite); }

// White keeps the colours painted into the box picture, so alpha only sets how much shows through.
lw::Image* AddBox(lw::GameObject* go, float alpha) {
  return ui::AddImage(go, kBoxSprite, {1, 1, 1, alpha}, false);
}

// Returns the object rather than its image, so that callers can hang content on it, as
// MakeWalletBar does.
lw::GameObject* Box(const std::string& name, lw::Transform* parent, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size, float alpha) {
  lw::GameObject* go = ui::Placed(name, parent, anchor, position, size);
  AddBox(go, alpha);
  return go;
}

lw::Image* AddCard(lw::GameObject* go) { return ui::AddImage(go, kCardSprite, kWhite, false); }

// Dialog titles are 12 smaller than the Title role, 56 - 12 = 44, which fits the title height of
// 60.
Dialog MakeDialog(const std::string& name, lw::Transform* parent, glm::vec2 size,
                  const std::string& title, bool active, glm::vec4 titleColour) {
  ui::DialogStyle look;
  look.dimColor = kDim;
  look.boxSprite = kBoxSprite;
  look.boxColor = kWhite;
  look.titleSize = LookOf(Role::Title).size - 12;
  look.titleHeight = 60;
  look.title = {.alignment = lw::TextAnchor::MiddleCenter,
                .color = titleColour,
                .fontStyle = LookOf(Role::Title).face,
                .wrap = false};
  return ui::MakeDialog(name, parent, size, title, look, active);
}

// Keeping the aspect means the size is a box to fit into: a picture of another shape leaves part
// of it empty rather than being distorted.
lw::Image* Picture(const std::string& name, lw::Transform* parent, const std::string& sprite,
                   glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec4 colour) {
  lw::Image* image = ui::Picture(name, parent, sprite, anchor, position, size, colour, false);
  image->preserveAspect = true;
  return image;
}

// Uses the badge with its own colours, not the plain white "tick" stroke, so it is drawn untinted.
lw::Image* Tick(const std::string& name, lw::Transform* parent, glm::vec2 anchor,
                glm::vec2 position, float size) {
  return ui::Picture(name, parent, "Control_On", anchor, position, {size, size}, kWhite, false);
}

// Icon and text are children of the veil, so hiding or removing the returned object takes the
// whole lock with it. The icon sits 30 above the middle and the text in the band from 18 to 45
// percent of the height, below it.
lw::GameObject* Lock(lw::Transform* card, glm::vec2 anchorMin, glm::vec2 anchorMax) {
  lw::GameObject* lock = ui::Stretched("Lock", card, anchorMin, anchorMax);
  ui::AddImage(lock, kVeilSprite, kVeil, false);
  Picture("LockIcon", lock->transform(), "lock", {0.5f, 0.5f}, {0, 30}, {56, 56});
  Spanned("LockText", lock->transform(), "LOCKED", Role::Heading, {0, 0.18f}, {1, 0.45f}, 28);
  return lock;
}

// The slots are shares of the tag: at a width of 200 the coin gets 34 and the price 154. A long
// price shrinks to fit, as AddText sets up.
lw::GameObject* PriceTag(const std::string& name, lw::Transform* parent, glm::vec2 anchorMin,
                         glm::vec2 anchorMax, const std::string& price) {
  lw::GameObject* tag = ui::Stretched(name, parent, anchorMin, anchorMax);
  ui::AddImage(tag, kTrackSprite, {0.05f, 0.06f, 0.10f, 0.85f}, false);
  // The coin keeps its shape at the tag's left; the price takes the rest.
  lw::GameObject* coin = ui::Stretched("Coin", tag->transform(), {0.03f, 0.12f}, {0.2f, 0.88f});
  ui::AddImage(coin, "coin", kWhite, false)->preserveAspect = true;
  Spanned("PriceText", tag->transform(), price, Role::Number, {0.2f, 0.05f}, {0.97f, 0.95f}, 26,
          lw::TextAnchor::MiddleCenter, kGold);
  return tag;
}

// The track is the object itself; fill and knob are children handed to the slider, which places
// them by its value. Only the range is set here, so the starting value is left to the caller.
lw::Slider* Slider(const std::string& name, lw::Transform* parent, glm::vec2 anchorMin,
                   glm::vec2 anchorMax, float minValue, float maxValue) {
  lw::GameObject* go = ui::Stretched(name, parent, anchorMin, anchorMax);
  ui::AddImage(go, kTrackSprite, kTrack);
  auto* slider = go->AddComponent<lw::Slider>();
  slider->minValue = minValue;
  slider->maxValue = maxValue;
  slider->colors = Tints(Tone::Quiet);
  lw::GameObject* fill = ui::Node(name + "_Fill", go->transform());
  ui::AddImage(fill, kTrackSprite, kPrimary, false);
  slider->fillRect = lw::RectTransform::Of(fill);
  // The knob sits on the fill's end (the layout moves it), a little taller than the track
  // and round whatever the track's length.
  lw::GameObject* knob = ui::Node(name + "_Knob", go->transform());
  lw::RectTransform* knobRect = lw::RectTransform::Of(knob);
  // The 16 comes on top of the track's height, so a track 24 high gets a knob of 40. The 80 is
  // only room: with the aspect kept, height decides the size as long as it stays below that width.
  knobRect->sizeDelta = {80, 16};
  ui::AddImage(knob, kKnobSprite, kWhite, false)->preserveAspect = true;
  slider->handleRect = knobRect;
  return slider;
}

// The size is fixed at half the 176 x 88 pictures, which keeps their shape.
lw::Toggle* Switch(const std::string& name, lw::Transform* parent, glm::vec2 anchor,
                   glm::vec2 position) {
  lw::GameObject* go = ui::Placed(name, parent, anchor, position, {88, 44});
  ui::AddImage(go, kSwitchOff, kWhite);
  auto* toggle = go->AddComponent<lw::Toggle>();
  toggle->colors = Tints(Tone::Quiet);
  lw::GameObject* on = ui::Node(name + "_Check", go->transform());
  // The off picture stays underneath and the toggle shows or hides only this one. Both have the
  // same outline, so the on picture covers the other.
  toggle->graphic = ui::AddImage(on, kSwitchOn, kWhite, false);
  return toggle;
}

lw::Scrollbar* Scrollbar(const std::string& name, lw::Transform* parent, glm::vec2 anchorMin,
                         glm::vec2 anchorMax, lw::ScrollbarDirection direction) {
  lw::GameObject* go = ui::Stretched(name, parent, anchorMin, anchorMax);
  ui::AddImage(go, kTrackSprite, kTrack);
  auto* bar = go->AddComponent<lw::Scrollbar>();
  bar->direction = direction;
  bar->colors = Tints(Tone::Quiet);
  lw::GameObject* handle = ui::Node(name + "_Handle", go->transform());
  ui::AddImage(handle, kTrackSprite, kPrimary, false);
  bar->handleRect = lw::RectTransform::Of(handle);
  // Must sit on the same object as the bar and the track image, since it finds both through
  // GetComponent.
  go->AddComponent<HideWhenNothingToScroll>();
  return bar;
}

// captionShare is the fraction of the width where the caption ends and the value area begins, so
// it must be larger than the caption's start worked out below.
Row MakeRow(const std::string& name, lw::Transform* parent, glm::vec2 anchor, glm::vec2 position,
            glm::vec2 size, const std::string& caption, const std::string& icon,
            float captionShare) {
  Row row;
  row.row = ui::Placed(name, parent, anchor, position, size);
  ui::AddImage(row.row, kButtonSprite, {kQuiet.x, kQuiet.y, kQuiet.z, 0.7f}, false);
  lw::Transform* r = row.row->transform();
  float textStart = 0.04f;
  if (!icon.empty()) {
    const float side = size.y * 0.62f;
    row.icon = Picture("Icon", r, icon, {0, 0.5f}, {size.y * 0.5f, 0}, {side, side});
    // Once the pivot is central, the position given above means the icon's centre, half a row
    // height from the left. In a row 60 high the icon is 37.2 wide and spans 11.4 to 48.6.
    lw::RectTransform::Of(row.icon->gameObject())->pivot = {0.5f, 0.5f};
    // Reserves a square as wide as the row is high: for 600 x 60 that is 0.1, so the caption
    // starts at 0.11, or 66 from the left. Without an icon it starts at 0.05.
    textStart = size.y / size.x;
  }
  Spanned("Caption", r, caption, Role::Caption, {textStart + 0.01f, 0.1f}, {captionShare, 0.9f}, 24,
          lw::TextAnchor::MiddleLeft);
  // An empty area for the caller to fill with a switch, slider or text; it stops at 98 percent to
  // leave a margin on the right.
  row.value = ui::Stretched("Value", r, {captionShare, 0.12f}, {0.98f, 0.88f})->transform();
  return row;
}

// All parts are measured in bar heights, so the layout scales with the height while extra width
// goes to the balance. The width must exceed 2.2 heights, or no room is left for the number.
WalletBar MakeWalletBar(const std::string& name, lw::Transform* parent, glm::vec2 anchor,
                        glm::vec2 position, glm::vec2 size, const std::string& plusName,
                        const std::string& balanceName) {
  WalletBar w;
  w.bar = Box(name, parent, anchor, position, size, 0.92f);
  lw::Transform* b = w.bar->transform();
  const float h = size.y;
  Picture("WalletCoin", b, "coin", {0, 0.5f}, {h * 0.55f, 0}, {h * 0.66f, h * 0.66f});
  // Makes the coin's position its centre: in a bar 60 high it lies at 33 and spans 13.2 to 52.8.
  lw::RectTransform::Of(b->Find("WalletCoin")->gameObject())->pivot = {0.5f, 0.5f};
  // The "0" stands until the caller sets the real balance. In a bar of 300 x 60 the box is 168 x
  // 48 and the text starts at size 33.
  w.balance =
      Label(balanceName, b, "0", Role::Number, {0.5f, 0.5f}, {0, 0}, {size.x - 2.2f * h, h * 0.8f},
            static_cast<int>(h * 0.56f), lw::TextAnchor::MiddleRight, kGold);
  // Replaces the zero position passed to Label, moving the number slightly left, away from the
  // plus.
  lw::RectTransform::Of(w.balance->gameObject())->anchoredPosition = {-0.05f * h, 0};
  // Only a placed, empty object; the caller gives it its picture and action. With the pivot
  // centred below, it sits half a bar height in from the right end.
  w.plus = ui::Placed(plusName, b, {1, 0.5f}, {-h * 0.5f, 0}, {h * 0.78f, h * 0.78f});
  lw::RectTransform::Of(w.plus)->pivot = {0.5f, 0.5f};
  return w;
}

}  // namespace art::style
