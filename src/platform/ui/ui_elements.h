// UI elements as scene data: graphics (texts, images with fill amounts, alpha fades),
// and selectables (buttons, sliders, toggles, scroll bars, scroll views, text input).
// They hold what the game writes (text, picture, fill, value, listeners) and their
// objects' active state says what is shown. Layout, pointer routing, navigation and
// script presses are the UI system's job (ui_system.h), drawing the renderer's. This
// header also brings in rect_transform.h (RectTransform, Canvas, CanvasGroup) and
// ui_events.h (handler interfaces, EventSystem), so game code includes only this one.
// Depends on core/, GLM.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_events.h"

namespace lw {

class GameObject;

// A list of listeners. Invoke calls a copy of the list, so a listener may add or remove
// listeners (the change applies from the next call).
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener f) { listeners_.push_back(std::move(f)); }
  void push_back(Listener f) { listeners_.push_back(std::move(f)); }
  void RemoveAllListeners() { listeners_.clear(); }
  void clear() { listeners_.clear(); }
  std::size_t size() const { return listeners_.size(); }
  bool empty() const { return listeners_.empty(); }
  void Invoke(Args... args) const {
    auto copy = listeners_;
    for (auto& f : copy) {
      if (f) f(args...);
    }
  }

 private:
  std::vector<Listener> listeners_;
};

// A named picture. Pictures are made by code (src/art registers them in the sprite
// registry), so a sprite is a name the renderer resolves; an unknown name draws as a
// plain rectangle of the image's colour.
struct Sprite {
  std::string name;
  bool operator==(const Sprite& other) const { return name == other.name; }
  explicit operator bool() const { return !name.empty(); }
};

// Something drawn on a canvas: a colour, whether it takes pointer hits, and an alpha
// fade that multiplies the colour's alpha when drawn.
class Graphic : public Behaviour {
 public:
  glm::vec4 color{1, 1, 1, 1};
  bool raycastTarget = true;  // false: pointers pass through it

  // Fades the drawn alpha from its current value to `alpha` over `duration` seconds of
  // game time, or of real time when ignoreTimeScale (menus fade while the game is
  // paused). duration <= 0 sets it at once.
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
  // The fade's alpha now (1 when no fade ever ran).
  float fadeAlpha() const;
  bool isFading() const;
  // color.w x fadeAlpha().
  float drawnAlpha() const { return color.w * fadeAlpha(); }

 private:
  friend class UiLayout;
  bool hiddenByOwner_ = false;  // a toggle's check mark while off, a filled field's placeholder
  float fadeFrom_ = 1, fadeTo_ = 1;
  double fadeStart_ = 0;
  float fadeDuration_ = 0;
  bool fadeUnscaled_ = false;
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
// Display is the bold display face of titles and numbers (DejaVu Sans Bold when missing).
enum class FontStyle { Normal, Bold, Display };

// Text in its rect (DejaVu Sans; Bold uses DejaVu Sans Bold). A text too big for its
// rect is drawn smaller, down to resizeTextMinSize, so a long name or price stays on
// its card (a rect of no size draws the text at fontSize).
class Text : public Graphic {
 public:
  std::string text;   // UTF-8; '\n' breaks lines
  int fontSize = 24;  // canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
  FontStyle fontStyle = FontStyle::Normal;
  bool wrap = true;  // break lines at the rect's width (else overflow)
  float lineSpacing = 1.0f;
  bool resizeTextForBestFit = true;  // shrink to fit the rect
  int resizeTextMinSize = 10;        // canvas units
};

// Text floating in the world (close-pass labels, signs).
class TextMesh : public Behaviour {
 public:
  std::string text;
  glm::vec4 color{1, 1, 1, 1};
  float characterSize = 1;
};

enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  Sprite sprite;
  FillMethod fillMethod = FillMethod::Horizontal;
  bool filled = false;  // draw only fillAmount of it
  // Horizontal: 0 fills from the left, 1 from the right; Vertical: 0 from the bottom,
  // 1 from the top; Radial360: 0 from the bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;  // Radial360
  bool preserveAspect = false;
  bool useSpriteBorder = true;  // nine-slice pictures that have a border (panels)

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // clamped to [0, 1]; NaN reads 0

 private:
  friend class UiLayout;
  float fillAmount_ = 1;
  std::string checkedSprite_;  // the name the layout last looked up
};

// Navigation links of one selectable.
struct Navigation {
  enum class Mode { None, Automatic, Explicit };
  Mode mode = Mode::Automatic;
  Ref<GameObject> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;  // Explicit
};

// Tints of a selectable's target graphic by state (multiplied into its colour; above 1
// brightens). Highlighted is the mouse over it.
struct ColorBlock {
  glm::vec4 normalColor{1, 1, 1, 1};
  glm::vec4 highlightedColor{1.2f, 1.2f, 1.2f, 1};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
  glm::vec4 selectedColor{0.96f, 0.96f, 0.96f, 1};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

// Something the pointer and navigation can act on. Pointer handling here keeps the
// pressed state; derived classes add their own behaviour.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  bool interactable = true;
  Navigation navigation;
  Ref<Graphic> targetGraphic;  // tinted by state; empty: the Graphic on this object
  ColorBlock colors;

  // interactable, active and enabled, and every canvas group above allows interaction.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }
  bool isSelected() const { return selected_; }
  bool isHovered() const { return hovered_; }  // the mouse is over it (the UI system says)
  // The tint for the current state.
  glm::vec4 stateTint() const;
  // The graphic tinted by state (targetGraphic, else a Graphic on this object).
  Graphic* tintedGraphic() const;

  // Running selectables, in the order they became active.
  static std::vector<Selectable*> allActive();

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnPointerUp(const PointerEventData& eventData) override;
  void OnSelect(const BaseEventData& eventData) override;
  void OnDeselect(const BaseEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiSystem;
  bool pressed_ = false;
  bool selected_ = false;
  bool hovered_ = false;
};

// A button: pointer down and up listeners, and onClick on a click or a submit.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  UiEvent<> onClick;
  UiEvent<> onPointerDown;  // every down while interactable
  UiEvent<> onPointerUp;    // the up that ends such a down, wherever the pointer is

  // What a script's `press` does: pointer down, up and click through the UI events of
  // this object (so handlers on it, like a configurable button, see them too). False,
  // doing nothing, when the button is not active or not interactable.
  bool Press();

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnPointerUp(const PointerEventData& eventData) override;
  void OnPointerClick(const PointerEventData& eventData) override;
  void OnSubmit(const BaseEventData& eventData) override;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value in a range, set by code or by pressing/dragging along the slider's rect.
// fillRect (stretched from the start to the value) and handleRect (at the value) are
// placed by the UI system's layout.
class Slider : public Selectable, public IDragHandler {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v);  // clamped to the range; notifies on change
  void SetValueWithoutNotify(float v);
  // 0..1 position of the value in the range (0 for an empty range).
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnDrag(const PointerEventData& eventData) override;

 private:
  void SetFromPointer(glm::vec2 screenPoint);
  float value_ = 0;
};

// An on/off switch, flipped by a click or a submit. `graphic` (a check mark) is shown
// only while on.
class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  Ref<Graphic> graphic;
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);  // notifies on change
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
  // (the check mark's visibility follows isOn at each layout)

  void OnPointerClick(const PointerEventData& eventData) override;
  void OnSubmit(const BaseEventData& eventData) override;

 private:
  bool isOn_ = false;
};

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A scroll position 0..1 with a handle covering `size` of the track; dragging the handle
// or pressing the track moves it.
class Scrollbar : public Selectable, public IDragHandler {
 public:
  ScrollbarDirection direction = ScrollbarDirection::BottomToTop;
  Ref<RectTransform> handleRect;  // placed by layout within this rect
  int numberOfSteps = 0;          // 0 or 1: continuous
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v);  // clamped to [0, 1], snapped to the steps; notifies on change
  void SetValueWithoutNotify(float v);
  float size() const { return size_; }
  void SetSize(float s);  // clamped to [0, 1]

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnDrag(const PointerEventData& eventData) override;

 private:
  void SetFromPointer(glm::vec2 screenPoint, bool fromDown);
  float value_ = 0;
  float size_ = 0.2f;
  float grabOffset_ = 0;  // where on the handle it was grabbed, in track fractions
};

// A scroll view: dragging moves `content` within `viewport` (this rect when empty),
// clamped to the content's extent; linked scroll bars follow and drive it. Normalized
// position: x 0 = left edge shown, 1 = right; y 0 = bottom, 1 = top. Give the viewport a
// RectMask2D to clip what lies outside it.
class ScrollRect : public Behaviour,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  Ref<Scrollbar> horizontalScrollbar;
  Ref<Scrollbar> verticalScrollbar;
  float scrollSensitivity = 1.0f;
  UiEvent<glm::vec2> onValueChanged;

  // Reads and sets the content placement (an axis whose content fits reads 0).
  glm::vec2 normalizedPosition() const;
  void SetNormalizedPosition(glm::vec2 position);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float x);
  void SetVerticalNormalizedPosition(float y);

  void OnBeginDrag(const PointerEventData& eventData) override;
  void OnDrag(const PointerEventData& eventData) override;
  void OnEndDrag(const PointerEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiLayout;
  // Keeps the content within bounds and the scroll bars in step (layout calls this).
  void UpdateBounds();
  void HookScrollbars();  // listens to linked bars once each
  RectTransform* viewRect() const;
  glm::vec2 dragStartContent_{0.0f};
  glm::vec2 dragStartPointer_{0.0f};
  glm::vec2 lastNormalized_{-1.0f};
  Ref<Scrollbar> hookedHorizontal_, hookedVertical_;
};

// A one-line text input. While focused (selected and clicked or submitted), the text
// typed (Input::inputString) is appended and Backspace deletes the last character; Enter
// or a press elsewhere ends the edit. The UI system asks for text input meanwhile.
class InputField : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  enum class ContentType { Standard, IntegerNumber, Alphanumeric };

  Ref<Text> textComponent;   // shows the text (empty: nothing shown)
  Ref<Graphic> placeholder;  // shown while the text is empty
  int characterLimit = 0;    // 0: no limit
  ContentType contentType = ContentType::Standard;
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // Cut to the limit and the content type; notifies on change.
  void SetText(const std::string& text);
  void SetTextWithoutNotify(const std::string& text);
  // Typed input while focused (UTF-8): printable characters appended (limit, counted in
  // characters, and content type applied), '\b' deletes the last character.
  void AppendInput(const std::string& typed);
  bool isFocused() const { return focused_; }
  void ActivateInputField();    // focus
  void DeactivateInputField();  // ends the edit (onEndEdit) if focused

  void OnPointerClick(const PointerEventData& eventData) override;
  void OnSubmit(const BaseEventData& eventData) override;
  void OnDeselect(const BaseEventData& eventData) override;

 protected:
  void Update() override;  // reads the typed text while focused
  void OnDisable() override;

 private:
  std::string Filter(const std::string& text) const;
  std::string text_;
  bool focused_ = false;
  bool focusedThisFrame_ = false;
};

}  // namespace lw
