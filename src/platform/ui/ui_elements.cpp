// Element behaviour: fades, fills, selectable state, buttons, sliders, toggles, scroll
// bars, scroll views and text input. Pointer routing is in ui_system.cpp.
#include "platform/ui/ui_elements.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"

namespace lw {
namespace {

// Holds weak handles to the enabled selectables in the order they were enabled: OnEnable appends,
// OnDisable removes. An entry can go empty when its object dies, so a reader has to drop empty
// handles before using them. The function-local static is built on first use, so start-up order
// does not matter.
std::vector<Ref<Selectable>>& SelectableList() {
  static std::vector<Ref<Selectable>> list;
  return list;
}

// NaN needs its own test because each comparison with it is false, so std::clamp would hand it
// straight back.
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

// The pointer in a rect's own space, as a fraction of the rect (0..1 inside it).
glm::vec2 FractionInRect(const Component* c, glm::vec2 screenPoint) {
  // The result is not clamped: a pointer outside the rect gives a value below 0 or above 1, and
  // the callers limit it. With min.x -50 and a width of 200, a local x of 50 gives 0.5. A missing
  // rect or an axis of no size reads 0 instead of dividing by zero.
  auto* rt = c->GetComponent<RectTransform>();
  if (!rt) return glm::vec2(0.0f);
  const UiRect r = rt->rect();
  const glm::vec2 local(c->transform()->InverseTransformPoint(glm::vec3(screenPoint, 0.0f)));
  const glm::vec2 size = r.size();
  return {size.x > 0 ? (local.x - r.min.x) / size.x : 0.0f,
          size.y > 0 ? (local.y - r.min.y) / size.y : 0.0f};
}

// How far along its direction a point lies, 0..1 (sliders and scroll bars share the four
// directions).
template <class Direction>
float Along(Direction direction, glm::vec2 f) {
  // Reversed directions count from the far edge: a point at f.x 0.25 is 0.75 along a RightToLeft
  // control. Vertical fractions grow upwards, so TopToBottom is the flipped one.
  switch (direction) {
    case Direction::LeftToRight:
      return f.x;
    case Direction::RightToLeft:
      return 1 - f.x;
    case Direction::BottomToTop:
      return f.y;
    case Direction::TopToBottom:
      return 1 - f.y;
  }
  return f.x;
}

// Code points in a UTF-8 text.
std::size_t CodePoints(const std::string& s) {
  std::size_t n = 0;
  // UTF-8 continuation bytes have the bit form 10xxxxxx, so counting the other bytes counts one
  // per character. The two bytes C3 A9 count as 1.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// The first `count` code points.
std::string FirstCodePoints(const std::string& s, std::size_t count) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      // The cut falls on the first byte of the code point after the last one kept, so a multi-byte
      // sequence is not split.
      if (n == count) return s.substr(0, i);
      ++n;
    }
  }
  return s;
}

}  // namespace

// --- Graphic -------------------------------------------------------------------------

float Graphic::fadeAlpha() const {
  // A zero duration means no fade is running. It also guards the division below, and fadeTo_
  // starts at 1, so an untouched graphic reads fully opaque.
  if (fadeDuration_ <= 0) return fadeTo_;
  const double now = fadeUnscaled_ ? Time::unscaledTime() : Time::time();
  const float t = static_cast<float>(std::clamp((now - fadeStart_) / fadeDuration_, 0.0, 1.0));
  return fadeFrom_ + (fadeTo_ - fadeFrom_) * t;
}

bool Graphic::isFading() const {
  if (fadeDuration_ <= 0) return false;
  const double now = fadeUnscaled_ ? Time::unscaledTime() : Time::time();
  return now - fadeStart_ < fadeDuration_;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  // Must be read before the fields below change, since fadeAlpha works from them. A fade
  // interrupted halfway from 1 to 0 thus continues from 0.5 with no jump.
  const float from = fadeAlpha();
  fadeFrom_ = from;
  fadeTo_ = Clamp01(alpha);
  fadeUnscaled_ = ignoreTimeScale;
  fadeStart_ = ignoreTimeScale ? Time::unscaledTime() : Time::time();
  // An infinite duration would hold the fade at its start for ever and NaN would spoil the alpha,
  // so both become 0, which shows the target alpha at once.
  fadeDuration_ = std::isfinite(duration) && duration > 0 ? duration : 0.0f;
}

// --- Image ---------------------------------------------------------------------------

void Image::SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }

// --- Selectable ----------------------------------------------------------------------

bool Selectable::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled() || IsRemovalPending()) return false;
  // Walks from this object up to the root, and the first disabled-interaction group found blocks
  // the element. A group's own flag is tested before ignoreParentGroups, so such a group can still
  // block, but when it allows interaction nothing above it is asked. Disabled groups have no say.
  for (const Transform* t = transform(); t; t = t->parent()) {
    for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!g->interactable) return false;
      if (g->ignoreParentGroups) return true;
    }
  }
  return true;
}

glm::vec4 Selectable::stateTint() const {
  // The order of the tests is the priority: an element both pressed and hovered shows the pressed
  // tint, and one that cannot be used shows the disabled tint whatever else holds.
  if (!IsInteractable()) return colors.disabledColor;
  if (pressed_) return colors.pressedColor;
  if (hovered_) return colors.highlightedColor;
  if (selected_) return colors.selectedColor;
  return colors.normalColor;
}

Graphic* Selectable::tintedGraphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return GetComponent<Graphic>();
}

std::vector<Selectable*> Selectable::allActive() {
  auto& list = SelectableList();
  // Empty handles go first because the loop below dereferences each entry unchecked.
  std::erase_if(list, [](const Ref<Selectable>& s) { return !s; });
  std::vector<Selectable*> out;
  for (const auto& s : list) {
    if (s->isActiveAndEnabled() && !s->IsRemovalPending()) out.push_back(s.get());
  }
  return out;
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (IsInteractable()) pressed_ = true;
}
void Selectable::OnPointerUp(const PointerEventData&) { pressed_ = false; }
void Selectable::OnSelect(const BaseEventData&) { selected_ = true; }
void Selectable::OnDeselect(const BaseEventData&) { selected_ = false; }

void Selectable::OnEnable() { SelectableList().push_back(this); }

void Selectable::OnDisable() {
  // A press does not survive disabling: the element comes back unpressed, and a late pointer up on
  // a Button then fires no onPointerUp.
  pressed_ = false;
  std::erase_if(SelectableList(),
                [this](const Ref<Selectable>& s) { return !s || s.get() == this; });
}

// --- Button --------------------------------------------------------------------------

void Button::OnPointerDown(const PointerEventData& eventData) {
  // The base class makes the same test, but returning here also keeps onPointerDown from firing
  // for a refused press.
  if (!IsInteractable()) return;
  Selectable::OnPointerDown(eventData);
  onPointerDown.Invoke();
}

void Button::OnPointerUp(const PointerEventData& eventData) {
  // Read before the base class clears it. Interactability is not tested, so a press that was
  // accepted still gets its up event if `interactable` was turned off meanwhile.
  const bool wasPressed = isPressed();
  Selectable::OnPointerUp(eventData);
  if (wasPressed) onPointerUp.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) onClick.Invoke();
}

void Button::OnSubmit(const BaseEventData&) {
  if (IsInteractable()) onClick.Invoke();
}

// --- Slider --------------------------------------------------------------------------

void Slider::SetValueWithoutNotify(float v) {
  if (std::isnan(v)) v = minValue;
  // std::clamp needs its lower bound first, so the limits are sorted here: a slider may run from a
  // larger minValue to a smaller maxValue.
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (wholeNumbers) v = std::round(v);
  value_ = v;
}

void Slider::SetValue(float v) {
  const float before = value_;
  SetValueWithoutNotify(v);
  // Compares stored values, not the request: asking for 12 on a 0 to 10 slider already at 10
  // notifies nobody.
  if (value_ == before) return;
  onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero. A reversed one works: from 10 to 0, a value of 7.5 gives
  // -2.5 / -10 = 0.25.
  if (minValue == maxValue) return 0.0f;
  return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) {
  SetValue(minValue + (maxValue - minValue) * Clamp01(t));
}

void Slider::SetFromPointer(glm::vec2 screenPoint) {
  SetNormalizedValue(Along(direction, FractionInRect(this, screenPoint)));
}

void Slider::OnPointerDown(const PointerEventData& eventData) {
  if (!IsInteractable()) return;
  Selectable::OnPointerDown(eventData);
  SetFromPointer(eventData.position);
}

void Slider::OnDrag(const PointerEventData& eventData) {
  if (IsInteractable()) SetFromPointer(eventData.position);
}

// --- Toggle --------------------------------------------------------------------------

void Toggle::SetIsOn(bool on) {
  // Listeners run only on a real change and after the new state is stored, so one that reads
  // isOn() or sets the same state again causes no second call.
  if (on == isOn_) return;
  isOn_ = on;
  onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnSubmit(const BaseEventData&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

// --- Scrollbar -----------------------------------------------------------------------

void Scrollbar::SetValueWithoutNotify(float v) {
  v = Clamp01(v);
  // Steps include both ends, so 5 steps leave 4 intervals: 0.6 x 4 = 2.4 rounds to 2 and gives
  // 0.5. With 0 or 1 step there is no interval to divide by, and the value stays continuous.
  if (numberOfSteps > 1) {
    const float steps = static_cast<float>(numberOfSteps - 1);
    v = std::round(v * steps) / steps;
  }
  value_ = v;
}

void Scrollbar::SetValue(float v) {
  const float before = value_;
  SetValueWithoutNotify(v);
  if (value_ != before) onValueChanged.Invoke(value_);
}

void Scrollbar::SetSize(float s) { size_ = Clamp01(s); }

void Scrollbar::SetFromPointer(glm::vec2 screenPoint, bool fromDown) {
  const float along = Along(direction, FractionInRect(this, screenPoint));
  // The handle's start can move only over the part of the track the handle does not cover, so
  // value 0..1 maps to 0..travel. With size 0.2 and value 0.5, the handle covers 0.4 to 0.6. A
  // press at 0.45 keeps an offset of 0.05 and the value stays 0.5; a press at 0.9 takes the offset
  // 0.1 and gives 0.8 / 0.8 = 1.
  const float travel = 1 - size_;
  if (fromDown) {
    const float handleStart = value_ * travel;
    // Grabbed on the handle: keep that spot under the pointer; on the track: centre it.
    grabOffset_ =
        along >= handleStart && along <= handleStart + size_ ? along - handleStart : size_ * 0.5f;
  }
  // A handle that fills the track has no travel, so the value is 0. Values past either end are
  // clamped by SetValue.
  SetValue(travel > 0 ? (along - grabOffset_) / travel : 0.0f);
}

void Scrollbar::OnPointerDown(const PointerEventData& eventData) {
  if (!IsInteractable()) return;
  Selectable::OnPointerDown(eventData);
  SetFromPointer(eventData.position, true);
}

void Scrollbar::OnDrag(const PointerEventData& eventData) {
  // Passing false keeps the grab offset from the pointer down, so the handle does not jump to
  // centre itself under the pointer.
  if (IsInteractable()) SetFromPointer(eventData.position, false);
}

// --- ScrollRect ----------------------------------------------------------------------

namespace {

struct ScrollGeometry {
  // Stays false when the view or the content is missing; callers must test it before using the
  // rects.
  bool ok = false;
  UiRect view;     // viewport rect in its own space
  UiRect content;  // content bounds in the viewport's space
};

ScrollGeometry Measure(RectTransform* view, RectTransform* content) {
  ScrollGeometry g;
  if (!view || !content) return g;
  g.view = view->rect();
  // Content corners taken into the viewport's space (the content is usually its child).
  const auto corners = content->screenCorners();
  Transform* vt = view->transform();
  // The result is the axis-aligned box around all four corners, which also covers rotated content.
  // The first corner seeds both ends, as starting from zero would wrongly stretch the box to the
  // origin.
  glm::vec2 lo(0.0f), hi(0.0f);
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 p(vt->InverseTransformPoint(glm::vec3(corners[i], 0.0f)));
    lo = i == 0 ? p : glm::min(lo, p);
    hi = i == 0 ? p : glm::max(hi, p);
  }
  g.content = {lo, hi};
  g.ok = true;
  return g;
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return GetComponent<RectTransform>();
}

glm::vec2 ScrollRect::normalizedPosition() const {
  const ScrollGeometry g = Measure(viewRect(), content.get());
  if (!g.ok) return glm::vec2(0.0f);
  // The length that does not fit in the view. Content 1000 high in a view of 400 hides 600; with
  // its bottom 150 below the view's bottom, the position is 150 / 600 = 0.25.
  const glm::vec2 hidden = g.content.size() - g.view.size();
  glm::vec2 n(0.0f);
  for (int a = 0; a < 2; ++a) {
    if (hidden[a] > 0.001f) n[a] = Clamp01((g.view.min[a] - g.content.min[a]) / hidden[a]);
  }
  return n;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
  RectTransform* c = content.get();
  const ScrollGeometry g = Measure(viewRect(), c);
  if (!g.ok) return;
  const glm::vec2 hidden = g.content.size() - g.view.size();
  glm::vec2 shift(0.0f);
  for (int a = 0; a < 2; ++a) {
    if (hidden[a] <= 0.001f) continue;
    // The inverse of normalizedPosition: with 600 hidden and the view's bottom at 0, position 0.25
    // puts the content's bottom at -150.
    const float wantMin = g.view.min[a] - Clamp01(position[a]) * hidden[a];
    shift[a] = wantMin - g.content.min[a];
  }
  // Viewport units to the content's parent units (the same when content is its child).
  const glm::vec3 vs = viewRect()->transform()->lossyScale();
  Transform* parent = c->transform()->parent();
  const glm::vec3 ps = parent ? parent->lossyScale() : glm::vec3(1.0f);
  // A shift of 10 in a viewport of scale 2 is 20 units under a parent of scale 1. The test avoids
  // dividing by a zero scale.
  if (ps.x != 0 && ps.y != 0) shift *= glm::vec2(vs.x / ps.x, vs.y / ps.y);
  if (shift != glm::vec2(0.0f)) c->MoveBy(shift);
  // Also brings the scroll bars into step and notifies listeners of the new position.
  UpdateBounds();
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
  SetNormalizedPosition({x, normalizedPosition().y});
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
  SetNormalizedPosition({normalizedPosition().x, y});
}

void ScrollRect::OnBeginDrag(const PointerEventData& eventData) {
  if (!content) return;
  // OnDrag measures from these two starting points and does not add up small moves, so rounding
  // and clamping do not build up during a drag.
  dragStartContent_ = content->anchoredPosition;
  dragStartPointer_ = eventData.position;
}

void ScrollRect::OnDrag(const PointerEventData& eventData) {
  RectTransform* c = content.get();
  if (!c) return;
  Transform* parent = c->transform()->parent();
  const glm::vec3 ps = parent ? parent->lossyScale() : glm::vec3(1.0f);
  if (ps.x == 0 || ps.y == 0) return;
  // Pointer positions are in screen pixels, the content's position in its parent's units: 100
  // pixels under a parent of scale 2 move it by 50.
  glm::vec2 delta = (eventData.position - dragStartPointer_) / glm::vec2(ps.x, ps.y);
  delta *= scrollSensitivity;
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  // MoveBy takes a difference, so the wanted position is reduced by the current one. It may
  // overshoot the content's edge; UpdateBounds pulls it back.
  c->MoveBy(dragStartContent_ + delta - c->anchoredPosition);
  UpdateBounds();
}

void ScrollRect::OnEndDrag(const PointerEventData&) {}

void ScrollRect::UpdateBounds() {
  // Repeated here so that a scroll bar linked after OnEnable gets its listener too.
  HookScrollbars();
  RectTransform* c = content.get();
  const ScrollGeometry g = Measure(viewRect(), c);
  if (!g.ok) return;
  // Keep the view inside the content on each axis it scrolls; a content that fits stays.
  const glm::vec2 hidden = g.content.size() - g.view.size();
  glm::vec2 shift(0.0f);
  for (int a = 0; a < 2; ++a) {
    if (hidden[a] <= 0.001f) continue;
    // At most one of these two tests can hold, because content larger than the view cannot fall
    // short of it at both ends.
    if (g.content.min[a] > g.view.min[a]) shift[a] = g.view.min[a] - g.content.min[a];
    if (g.content.max[a] < g.view.max[a]) shift[a] = g.view.max[a] - g.content.max[a];
  }
  if (shift != glm::vec2(0.0f)) {
    const glm::vec3 vs = viewRect()->transform()->lossyScale();
    Transform* parent = c->transform()->parent();
    const glm::vec3 ps = parent ? parent->lossyScale() : glm::vec3(1.0f);
    if (ps.x != 0 && ps.y != 0) c->MoveBy(shift * glm::vec2(vs.x / ps.x, vs.y / ps.y));
  }
  // Measured again because the content may just have moved; the sizes in `g` still hold, as a move
  // does not change them.
  const glm::vec2 n = normalizedPosition();
  // The handle covers the visible share: a view of 400 over content of 1000 gives 0.4.
  const glm::vec2 sizes{
      g.content.width() > 0 ? Clamp01(g.view.width() / g.content.width()) : 1.0f,
      g.content.height() > 0 ? Clamp01(g.view.height() / g.content.height()) : 1.0f};
  if (Scrollbar* h = horizontalScrollbar.get()) {
    h->SetSize(sizes.x);
    // Without notifying, since the listener from HookScrollbars would send the value back into
    // SetNormalizedPosition and so into this method again.
    h->SetValueWithoutNotify(n.x);
  }
  if (Scrollbar* v = verticalScrollbar.get()) {
    v->SetSize(sizes.y);
    v->SetValueWithoutNotify(n.y);
  }
  // lastNormalized_ starts at -1, which no real position can equal, so the first pass only records
  // the position and listeners hear of later changes.
  if (lastNormalized_.x >= 0 && n != lastNormalized_) onValueChanged.Invoke(n);
  lastNormalized_ = n;
}

void ScrollRect::HookScrollbars() {
  Ref<ScrollRect> self(this);
  // Remembering the hooked bar keeps the repeated calls from UpdateBounds from adding a listener
  // each time.
  if (Scrollbar* h = horizontalScrollbar.get(); h && hookedHorizontal_ != h) {
    hookedHorizontal_ = h;
    h->onValueChanged.AddListener([self, bar = Ref<Scrollbar>(h)](float x) {
      // A listener is not removed when another bar is linked, so it checks that its own bar is
      // still the current one. The weak handles let the bar outlive this view.
      if (self && self->isActiveAndEnabled() && self->horizontalScrollbar == bar) {
        self->SetHorizontalNormalizedPosition(x);
      }
    });
  }
  if (Scrollbar* v = verticalScrollbar.get(); v && hookedVertical_ != v) {
    hookedVertical_ = v;
    v->onValueChanged.AddListener([self, bar = Ref<Scrollbar>(v)](float y) {
      if (self && self->isActiveAndEnabled() && self->verticalScrollbar == bar) {
        self->SetVerticalNormalizedPosition(y);
      }
    });
  }
}

// Hooks the bars before the first layout, so that moving one already scrolls the content.
void ScrollRect::OnEnable() { HookScrollbars(); }

void ScrollRect::OnDisable() {}

// --- InputField ----------------------------------------------------------------------

std::string InputField::Filter(const std::string& text) const {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Unsigned because isdigit and isalnum are undefined for negative values, which bytes above
    // 0x7F would be where char is signed.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) continue;  // one line: no control characters
    switch (contentType) {
      case ContentType::Standard:
        out += static_cast<char>(c);
        break;
      case ContentType::IntegerNumber:
        // A minus sign counts only as the first character kept: "-5" stays, while "1-2" becomes
        // "12".
        if (std::isdigit(c) || (c == '-' && out.empty())) out += static_cast<char>(c);
        break;
      case ContentType::Alphanumeric:
        if (std::isalnum(c)) out += static_cast<char>(c);
        break;
    }
  }
  // The limit applies after filtering, so dropped characters use up no room: with a limit of 3,
  // Alphanumeric turns "a1!b2" into "a1b".
  if (characterLimit > 0 && CodePoints(out) > static_cast<std::size_t>(characterLimit)) {
    out = FirstCodePoints(out, static_cast<std::size_t>(characterLimit));
  }
  return out;
}

void InputField::SetTextWithoutNotify(const std::string& text) {
  text_ = Filter(text);
  if (Text* t = textComponent.get()) t->text = text_;
}

void InputField::SetText(const std::string& text) {
  const std::string before = text_;
  SetTextWithoutNotify(text);
  // Compares the filtered texts, so input that is wholly rejected notifies nobody.
  if (text_ != before) onValueChanged.Invoke(text_);
}

void InputField::AppendInput(const std::string& typed) {
  // Edits are made on a copy and stored once, so a batch of typed characters gives at most one
  // notification. Backspaces must be applied here, since Filter would drop them as control
  // characters.
  std::string next = text_;
  for (char c : typed) {
    if (c == '\b') {
      // Drop the last code point.
      while (!next.empty() && (static_cast<unsigned char>(next.back()) & 0xC0) == 0x80)
        next.pop_back();
      // The loop above removed the continuation bytes; this takes the lead byte, or the single
      // byte of an ASCII character.
      if (!next.empty()) next.pop_back();
    } else {
      next += c;
    }
  }
  SetText(next);
}

void InputField::ActivateInputField() {
  if (!IsInteractable() || focused_) return;
  focused_ = true;
  focusedThisFrame_ = true;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the listeners run, so one that ends the edit again, directly or by disabling
  // the field, does not fire onEndEdit twice.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

void InputField::OnSubmit(const BaseEventData&) {
  if (focused_) {
    DeactivateInputField();
  } else {
    ActivateInputField();
  }
}

void InputField::OnDeselect(const BaseEventData& eventData) {
  Selectable::OnDeselect(eventData);
  DeactivateInputField();
}

void InputField::Update() {
  if (!focused_) return;
  // The first update after gaining focus ignores its input, so the key press that gave the focus
  // is not typed into the field.
  if (focusedThisFrame_) {
    focusedThisFrame_ = false;
    return;
  }
  // Characters come from the typed text only (the keyboard layout, shift and the phone's
  // keyboard are the platform's business); reading letter keys too would type twice.
  std::string typed = Input::inputString();
  // Added after the frame's characters, so with both in one frame Backspace deletes the last one
  // just typed.
  if (Input::GetKeyDown(KeyCode::Backspace)) typed += '\b';
  if (!typed.empty()) AppendInput(typed);
}

void InputField::OnDisable() {
  // Disabling a focused field ends its edit, so listeners still receive the final text through
  // onEndEdit.
  DeactivateInputField();
  Selectable::OnDisable();
}

}  // namespace lw
