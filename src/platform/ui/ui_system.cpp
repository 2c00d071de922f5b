// Layout, the draw list, pointer routing, navigation and the press path.
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/ui/sprite_registry.h"
#include "platform/ui/text_metrics.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_elements.h"
#include "platform/window/screen.h"

namespace lw {

// Lays out canvases and walks them in drawing order.
class UiLayout {
 public:
  // Root canvases (not under another canvas), bottom first.
  static std::vector<Canvas*> RootCanvases() {
    // A canvas counts as nested when an ancestor carries an enabled Canvas, however far up. Nested
    // ones are laid out and walked as ordinary nodes of their root, so listing them here too would
    // draw them twice.
    std::vector<Canvas*> roots;
    for (Canvas* c : Canvas::activeCanvases()) {
      bool nested = false;
      for (Transform* t = c->transform()->parent(); t && !nested; t = t->parent()) {
        if (auto* other = t->gameObject()->GetComponent<Canvas>(); other && other->enabled())
          nested = true;
      }
      if (!nested) roots.push_back(c);
    }
    // Equal sorting orders fall back to the activation serial, so the canvas activated later lies
    // in front. Drawing and raycasts share this order, which keeps what is seen and what is hit in
    // step.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
      if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
      return a->activationSerial_ < b->activationSerial_;
    });
    return roots;
  }

  // Never below 1 in either direction: callers divide by this size, and a minimised window may
  // report zero.
  static glm::vec2 ScreenSize() {
    return {static_cast<float>(std::max(1, Screen::width())),
            static_cast<float>(std::max(1, Screen::height()))};
  }

  static void LayoutAll() {
    const glm::vec2 screen = ScreenSize();
    for (Canvas* c : RootCanvases()) LayoutCanvas(c, screen);
  }

  // Root canvases ignore their own anchors and cover the whole screen. At 1920x1080 with a scale
  // factor of 2, the rect is 960x540 canvas units; with a centred pivot its local x runs from -480
  // to 480.
  static void LayoutCanvas(Canvas* canvas, glm::vec2 screen) {
    GameObject* go = canvas->gameObject();
    RectTransform* rt = RectTransform::Of(go);
    const float s = canvas->ScaleFactorFor(screen);
    canvas->scaleFactor_ = s;
    const glm::vec2 size = screen / s;
    rt->localRect_ = {-rt->pivot * size, (glm::vec2(1.0f) - rt->pivot) * size};
    rt->canvas_ = canvas;
    // Forgets the hand-move baseline, since a root's position is set from the screen. Were the
    // canvas nested under another later, an old baseline would be read as a move.
    rt->written_.reset();
    Transform* t = go->transform();
    // Dividing by the parent's scale makes the canvas's world scale equal s, so world coordinates
    // below it are screen pixels. A zero parent scale cannot be divided out, so s is used as it
    // is.
    const glm::vec3 parentScale = t->parent() ? t->parent()->lossyScale() : glm::vec3(1.0f);
    t->SetLocalScale({parentScale.x != 0 ? s / parentScale.x : s,
                      parentScale.y != 0 ? s / parentScale.y : s, 1.0f});
    t->SetRotation(glm::quat(1, 0, 0, 0));
    t->SetPosition(glm::vec3(rt->pivot * screen, 0.0f));
    for (Transform* child : t->children()) LayoutNode(child->gameObject(), rt, canvas);
  }

  // Places one object from its parent's finished rect, then its children, so parents must be laid
  // out first. Inactive branches are skipped and keep the rects of their last layout.
  static void LayoutNode(GameObject* go, RectTransform* parent, Canvas* canvas) {
    if (!go->activeInHierarchy()) return;
    RectTransform* rt = RectTransform::Of(go);
    Transform* t = go->transform();
    glm::vec3 local = t->localPosition();
    // A Transform moved by hand since the last layout moves the anchored position too.
    if (rt->written_) {
      // The baseline is what the previous layout wrote, so any difference came from outside.
      // Differences up to 1e-4 are taken as rounding; without that limit the anchored position
      // could creep from frame to frame.
      const glm::vec2 moved = glm::vec2(local) - *rt->written_;
      if (std::abs(moved.x) > 1e-4f || std::abs(moved.y) > 1e-4f) rt->anchoredPosition += moved;
    }
    UiRect p = parent->localRect_;
    if (rt->insideSafeArea || (parent->childrenInsideSafeArea && !rt->reachesCutout)) {
      // Insets are in pixels (left, bottom, right, top) while the rect is in canvas units: 100
      // pixels at a scale factor of 2 take off 50 units. Insets larger than the parent leave an
      // empty rect, not an inverted one.
      const glm::vec4 inset = Screen::safeInsets() / std::max(canvas->scaleFactor_, 1e-6f);
      p.min += glm::vec2(inset.x, inset.y);
      p.max = glm::max(p.min, p.max - glm::vec2(inset.z, inset.w));
    }
    // Example along x: a parent from -200 to 200, anchors 0.25 and 0.75 and a size delta of -20
    // give anchor points -100 and 100 and a width of 180. With pivot 0.5 the pivot lands at 0 plus
    // the anchored position. A negative size becomes zero.
    const glm::vec2 aMin = p.min + rt->anchorMin * p.size();
    const glm::vec2 aMax = p.min + rt->anchorMax * p.size();
    const glm::vec2 size = glm::max(aMax - aMin + rt->sizeDelta, glm::vec2(0.0f));
    const glm::vec2 pivotAt = aMin + (aMax - aMin) * rt->pivot + rt->anchoredPosition;
    local.x = pivotAt.x;
    local.y = pivotAt.y;
    // Only x and y are replaced; the z that was read at the start is written back.
    t->SetLocalPosition(local);
    rt->written_ = pivotAt;
    rt->localRect_ = {-rt->pivot * size, (glm::vec2(1.0f) - rt->pivot) * size};
    rt->canvas_ = canvas;

    // Must come before the children are laid out: it writes anchors of fills and handles, and
    // those below this object then take their new place in the same pass.
    PlaceOwnedParts(go);
    for (Transform* child : t->children()) LayoutNode(child->gameObject(), rt, canvas);
    for (ScrollRect* sr : go->GetComponents<ScrollRect>()) {
      // Runs after the children, so the bounds are taken from rects that are already up to date.
      if (sr->isActiveAndEnabled()) sr->UpdateBounds();
    }
  }

  // Parts a widget places or hides: slider fill and handle, scroll bar handle, a
  // toggle's check mark, an input field's placeholder. An image's sprite is looked up
  // here too, so a missing picture is reported headless as well as when drawn.
  static void PlaceOwnedParts(GameObject* go) {
    for (const auto& c : go->components()) {
      if (auto* image = ComponentCast<Image>(c.get())) {
        // The name is remembered so that the lookup runs once per change of sprite rather than on
        // each layout.
        if (image->checkedSprite_ != image->sprite.name) {
          image->checkedSprite_ = image->sprite.name;
          SpriteRegistry::Lookup(image->checkedSprite_);
        }
      } else if (auto* slider = ComponentCast<Slider>(c.get())) {
        const float v = slider->normalizedValue();
        const bool horizontal = slider->direction == SliderDirection::LeftToRight ||
                                slider->direction == SliderDirection::RightToLeft;
        const bool reversed = slider->direction == SliderDirection::RightToLeft ||
                              slider->direction == SliderDirection::TopToBottom;
        // Index of the axis the slider runs along, with 1 - a the axis across it, which is always
        // stretched to the full parent. At value 0.3 the fill spans 0 to 0.3; reversed it spans
        // 0.7 to 1 and the handle sits at 0.7.
        const int a = horizontal ? 0 : 1;
        if (RectTransform* fill = slider->fillRect.get()) {
          fill->anchorMin[a] = reversed ? 1 - v : 0;
          fill->anchorMax[a] = reversed ? 1 : v;
          fill->anchorMin[1 - a] = 0;
          fill->anchorMax[1 - a] = 1;
        }
        if (RectTransform* handle = slider->handleRect.get()) {
          handle->anchorMin[a] = handle->anchorMax[a] = reversed ? 1 - v : v;
          handle->anchorMin[1 - a] = 0;
          handle->anchorMax[1 - a] = 1;
        }
      } else if (auto* bar = ComponentCast<Scrollbar>(c.get())) {
        if (RectTransform* handle = bar->handleRect.get()) {
          const bool horizontal = bar->direction == ScrollbarDirection::LeftToRight ||
                                  bar->direction == ScrollbarDirection::RightToLeft;
          const bool reversed = bar->direction == ScrollbarDirection::RightToLeft ||
                                bar->direction == ScrollbarDirection::TopToBottom;
          const int a = horizontal ? 0 : 1;
          // The handle travels only over the track it does not cover itself. With value 0.25 and
          // size 0.2 it starts at 0.25 * 0.8 = 0.2 and ends at 0.4; reversed it spans 0.6 to 0.8.
          const float start = bar->value() * (1 - bar->size());
          handle->anchorMin[a] = reversed ? 1 - start - bar->size() : start;
          handle->anchorMax[a] = reversed ? 1 - start : start + bar->size();
          handle->anchorMin[1 - a] = 0;
          handle->anchorMax[1 - a] = 1;
        }
      } else if (auto* toggle = ComponentCast<Toggle>(c.get())) {
        // The flag makes the walk pass over this graphic, for drawing and raycasts alike, while
        // its object stays active and its children are still visited.
        if (Graphic* g = toggle->graphic.get()) g->hiddenByOwner_ = !toggle->isOn();
      } else if (auto* field = ComponentCast<InputField>(c.get())) {
        if (Graphic* g = field->placeholder.get()) g->hiddenByOwner_ = !field->text().empty();
      }
    }
  }

  // One graphic as the walk meets it.
  struct Visit {
    Graphic* graphic = nullptr;
    RectTransform* rect = nullptr;
    float alpha = 1;      // canvas groups multiplied
    bool raycast = true;  // no group above blocks raycasts
    bool clipped = false;
    UiRect clip;  // screen pixels
  };

  // Every drawn graphic, bottom first, with what the groups and masks above say.
  template <class F>
  static void Walk(F&& visit) {
    for (Canvas* c : RootCanvases()) {
      Visit state;
      WalkNode(c->gameObject(), state, visit);
    }
  }

  // The topmost raycast target at a screen point, or null.
  static GameObject* RaycastTop(glm::vec2 point) {
    // The walk goes bottom to top, so each match replaces the one before and the last one is the
    // topmost. Alpha is not looked at: a fully transparent graphic still takes the pointer if it
    // is a raycast target.
    GameObject* top = nullptr;
    Walk([&](const Visit& v) {
      if (!v.raycast || !v.graphic->raycastTarget) return;
      if (v.clipped && !v.clip.Contains(point)) return;
      if (v.rect->ContainsScreenPoint(point)) top = v.graphic->gameObject();
    });
    return top;
  }

  // Visits an object's own graphics before its children, so children draw over their parents and
  // later siblings over earlier ones. The state is passed by value: what a group or mask changes
  // reaches its own subtree and not its siblings.
  template <class F>
  static void WalkNode(GameObject* go, Visit state, F& visit) {
    if (!go->activeInHierarchy()) return;
    for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      // Drops what the groups above contributed before this group's own values are applied, so its
      // subtree can stay opaque and clickable inside a faded, blocked parent.
      if (g->ignoreParentGroups) {
        state.alpha = 1;
        state.raycast = true;
      }
      // Alphas multiply down the tree: 0.5 inside 0.5 draws at 0.25. NaN is replaced by 1 first,
      // because clamp would let it through and spoil every alpha below.
      state.alpha *= std::clamp(std::isnan(g->alpha) ? 1.0f : g->alpha, 0.0f, 1.0f);
      state.raycast = state.raycast && g->blocksRaycasts;
    }
    RectTransform* rt = go->GetComponent<RectTransform>();
    if (!rt) return;  // not laid out yet
    for (Graphic* g : go->GetComponents<Graphic>()) {
      if (!g->enabled() || g->hiddenByOwner_) continue;
      Visit v = state;
      v.graphic = g;
      v.rect = rt;
      visit(v);
    }
    // Applied after this object's own graphics were visited, so a mask clips its descendants but
    // not itself. Nested masks narrow the clip to their overlap.
    if (auto* mask = go->GetComponent<RectMask2D>(); mask && mask->enabled()) {
      const UiRect r = rt->screenRect();
      state.clip = state.clipped ? state.clip.Intersect(r) : r;
      state.clipped = true;
    }
    for (Transform* child : go->transform()->children())
      WalkNode(child->gameObject(), state, visit);
  }
};

namespace {

// The UI system created last. Events, taps and EventSystem::current() go through it; it does not
// own the object.
UiSystem* currentUi = nullptr;

template <class T>
std::vector<T*> HandlersOn(GameObject* go) {
  // The interfaces are unrelated to Behaviour, so this is a cross-cast from the behaviour's real
  // type. The pointers are raw and may dangle once a handler has run, which is why Execute turns
  // them into weak references first.
  std::vector<T*> out;
  if (!go || !go->activeInHierarchy()) return out;
  for (Behaviour* b : go->behaviours()) {
    if (!b->isActiveAndEnabled() || b->IsRemovalPending()) continue;
    if (auto* h = dynamic_cast<T*>(b)) out.push_back(h);
  }
  return out;
}

// The first object from `go` up with a handler of that kind.
template <class T>
GameObject* HandlerObject(GameObject* go) {
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    if (!HandlersOn<T>(t->gameObject()).empty()) return t->gameObject();
  }
  return nullptr;
}

// Calls `call` on every handler on `target` (a handler may remove others: each is
// looked up again by a weak handle before its call).
template <class T, class F>
void Execute(GameObject* target, F&& call) {
  if (!target) return;
  std::vector<Ref<Behaviour>> receivers;
  for (T* h : HandlersOn<T>(target)) receivers.emplace_back(dynamic_cast<Behaviour*>(h));
  for (auto& r : receivers) {
    Behaviour* b = r.get();
    // Checked again just before the call, because an earlier handler may have destroyed or
    // disabled this one.
    if (!b || !b->isActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<T*>(b)) call(*h);
  }
}

// The selectable a press on `go` selects: the first from it up.
GameObject* SelectableObject(GameObject* go) {
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    for (Selectable* s : t->gameObject()->GetComponents<Selectable>()) {
      // An enabled selectable that is not interactable still counts, so a press on a greyed-out
      // button stops there and does not select a parent behind it.
      if (s->isActiveAndEnabled()) return t->gameObject();
    }
  }
  return nullptr;
}

// The object's first interactable selectable, or null for a null or inactive object. Navigation
// and submit go through this, so they are stricter than a pointer press.
Selectable* UsableSelectable(GameObject* go) {
  if (!go || !go->activeInHierarchy()) return nullptr;
  for (Selectable* s : go->GetComponents<Selectable>()) {
    if (s->IsInteractable()) return s;
  }
  return nullptr;
}

UiDrawItem::Align HAlign(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
      return UiDrawItem::Align::Center;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
      return UiDrawItem::Align::Right;
    default:
      return UiDrawItem::Align::Left;
  }
}

UiDrawItem::VAlign VAlignOf(TextAnchor a) {
  switch (a) {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight:
      return UiDrawItem::VAlign::Middle;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight:
      return UiDrawItem::VAlign::Bottom;
    default:
      return UiDrawItem::VAlign::Top;
  }
}

// The pointer point a press of `rt` uses: its centre on the screen.
glm::vec2 CentreOf(GameObject* go) {
  RectTransform* rt = go->GetComponent<RectTransform>();
  return rt ? rt->screenRect().center() : glm::vec2(0.0f);
}

}  // namespace

// --- The draw list -------------------------------------------------------------------

std::vector<UiDrawItem> CollectUiDrawList(int targetWidth, int targetHeight) {
  // Layout runs first because corners, clips and scales are all read from its results. The k
  // factor then maps screen pixels to target pixels: a 1920 wide screen drawn into a 960 wide
  // target gives 0.5.
  std::vector<UiDrawItem> items;
  UiLayout::LayoutAll();
  const glm::vec2 screen = UiLayout::ScreenSize();
  const glm::vec2 k{targetWidth / screen.x, targetHeight / screen.y};

  // Keyed by graphic, since the walk meets graphics and not selectables, and the one a selectable
  // tints need not be on its own object.
  std::unordered_map<const Graphic*, glm::vec4> tints;
  RectTransform* hoverFrame = nullptr;  // a hovered selectable whose face is clear
  for (Selectable* s : Selectable::allActive()) {
    Graphic* g = s->tintedGraphic();
    if (g) tints[g] = s->stateTint();
    // A tint would not show on a missing or nearly clear face, so hover is shown by a frame
    // instead. If several qualify, the last in the list gets it.
    if (s->isHovered() && s->IsInteractable() && (!g || g->drawnAlpha() < 0.1f))
      hoverFrame = s->GetComponent<RectTransform>();
  }
  EventSystem* events = EventSystem::current();
  GameObject* highlighted =
      events && events->selectionFromNavigation() ? events->currentSelectedGameObject() : nullptr;
  // An unusable selection gets no frame, though it stays selected.
  if (highlighted && !UsableSelectable(highlighted)) highlighted = nullptr;
  Canvas* highlightCanvas = nullptr;
  if (highlighted) {
    if (RectTransform* rt = highlighted->GetComponent<RectTransform>())
      highlightCanvas = rt->canvas();
  }
  Canvas* walking = nullptr;

  // Needs a RectTransform on the highlighted object and does not check for one; both callers make
  // sure of it first.
  auto emitHighlight = [&] {
    RectTransform* rt = highlighted->GetComponent<RectTransform>();
    UiDrawItem h;
    h.kind = UiDrawItem::Kind::Highlight;
    h.corners = rt->screenCorners();
    for (auto& p : h.corners) p *= k;
    h.color = {1.0f, 0.85f, 0.2f, 1.0f};
    h.pixelsPerUnit = rt->transform()->lossyScale().x * k.x;
    items.push_back(std::move(h));
  };

  UiLayout::Walk([&](const UiLayout::Visit& v) {
    Canvas* canvas = v.rect->canvas();
    // The walk has just left the selection's canvas, so the frame goes above everything of that
    // canvas and below the canvases in front. Clearing the pointer keeps it from being emitted
    // again after the walk.
    if (walking && walking != canvas && walking == highlightCanvas && highlighted) {
      emitHighlight();
      highlighted = nullptr;
    }
    walking = canvas;
    UiDrawItem item;
    item.corners = v.rect->screenCorners();
    for (auto& p : item.corners) p *= k;
    glm::vec4 color = v.graphic->color;
    if (auto it = tints.find(v.graphic); it != tints.end()) color *= it->second;
    color.w *= v.graphic->fadeAlpha() * v.alpha;
    item.color = color;
    // Invisible graphics are left out here, after the canvas change above was noted.
    if (color.w <= 0.001f) return;
    item.clipped = v.clipped;
    if (v.clipped)
      item.clip = {v.clip.min.x * k.x, v.clip.min.y * k.y, v.clip.max.x * k.x, v.clip.max.y * k.y};
    // Target pixels per canvas unit, from the horizontal scale alone. At a canvas scale of 2 and a
    // half-size target it is 1, so font size 20 is drawn at 20 pixels.
    const float ppu = v.rect->transform()->lossyScale().x * k.x;
    item.pixelsPerUnit = ppu;
    if (auto* image = dynamic_cast<Image*>(v.graphic)) {
      item.kind = UiDrawItem::Kind::Quad;
      item.sprite = image->sprite.name;
      item.sliced = image->useSpriteBorder;
      item.preserveAspect = image->preserveAspect;
      if (image->filled) {
        switch (image->fillMethod) {
          case FillMethod::Horizontal:
            item.fill = UiDrawItem::Fill::Horizontal;
            break;
          case FillMethod::Vertical:
            item.fill = UiDrawItem::Fill::Vertical;
            break;
          case FillMethod::Radial360:
            item.fill = UiDrawItem::Fill::Radial360;
            break;
        }
        item.fillAmount = image->fillAmount();
        item.fillOrigin = image->fillOrigin;
        item.fillClockwise = image->fillClockwise;
        if (item.fillAmount <= 0) return;
      }
    } else if (auto* text = dynamic_cast<Text*>(v.graphic)) {
      if (text->text.empty()) return;
      item.kind = UiDrawItem::Kind::Text;
      item.text = text->text;
      item.fontSize = std::max(1, text->fontSize) * ppu;
      item.bold = text->fontStyle == FontStyle::Bold;
      item.display = text->fontStyle == FontStyle::Display;
      if (text->resizeTextForBestFit) {
        // Whole pixels, as the UI pass draws them.
        TextStyle style{static_cast<int>(std::lround(item.fontSize)), item.bold, text->wrap,
                        text->lineSpacing, item.display};
        // Width and height are measured along the rect's edges, so a rotated text is fitted to its
        // real box and not to its screen bounds.
        const glm::vec2 box{glm::length(item.corners[3] - item.corners[0]),
                            glm::length(item.corners[1] - item.corners[0])};
        const int minPx = static_cast<int>(std::lround(std::max(1, text->resizeTextMinSize) * ppu));
        item.fontSize = static_cast<float>(TextMetrics::FitSize(text->text, style, box, minPx));
      }
      item.wrap = text->wrap;
      item.lineSpacing = text->lineSpacing;
      item.align = HAlign(text->alignment);
      item.valign = VAlignOf(text->alignment);
    } else {
      item.kind = UiDrawItem::Kind::Quad;  // another graphic: a plain rectangle
    }
    items.push_back(std::move(item));
  });
  // Still set when the selection's canvas is the topmost one or had no graphic to walk.
  if (highlighted && highlighted->GetComponent<RectTransform>()) emitHighlight();
  if (hoverFrame && hoverFrame->canvas()) {
    UiDrawItem h;
    h.kind = UiDrawItem::Kind::Highlight;
    h.corners = hoverFrame->screenCorners();
    for (auto& p : h.corners) p *= k;
    h.color = {1.0f, 1.0f, 1.0f, 0.35f};
    h.pixelsPerUnit = hoverFrame->transform()->lossyScale().x * k.x * 0.5f;  // thinner
    items.push_back(std::move(h));
  }
  return items;
}

// --- Presses -------------------------------------------------------------------------

bool Button::Press() {
  // Plays down, up and click in one call without any raycast, so a covered button is pressed as
  // well and the selection does not change.
  if (!IsInteractable()) return false;
  GameObject* go = gameObject();
  Ref<GameObject> self(go);
  PointerEventData data;
  data.pointerId = kMousePointerId;
  data.position = data.pressPosition = CentreOf(go);
  data.hit = go;
  data.eligibleForClick = true;
  // Both receivers are found before any handler runs, and held weakly, because a handler may
  // destroy or reparent objects.
  Ref<GameObject> press = HandlerObject<IPointerDownHandler>(go);
  Ref<GameObject> click = HandlerObject<IPointerClickHandler>(go);
  data.pointerPress = press.get();
  Execute<IPointerDownHandler>(press.get(), [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  // Read again because the down handler may have destroyed the object, which turns the reference
  // null.
  data.pointerPress = press.get();
  Execute<IPointerUpHandler>(press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  // No click if down or up destroyed or deactivated the button. The result is still true: it tells
  // that the press was started.
  if (click && self && self->activeInHierarchy()) {
    Execute<IPointerClickHandler>(click.get(),
                                  [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  }
  return true;
}

std::vector<Button*> UiSystem::FindPressableButtons(std::string_view objectName) {
  UiLayout::LayoutAll();
  // Topmost first: the reverse of drawing order, then the rest in reverse activation.
  std::vector<Button*> out;
  std::vector<GameObject*> order;
  UiLayout::Walk([&](const UiLayout::Visit& v) { order.push_back(v.graphic->gameObject()); });
  std::vector<Selectable*> all = Selectable::allActive();
  // Position of the object's last graphic in drawing order, higher being nearer the top. A button
  // with no walked graphic on its own object gets -1 and so sorts after those that have one.
  auto rank = [&](Selectable* s) -> long {
    for (long i = static_cast<long>(order.size()) - 1; i >= 0; --i) {
      if (order[static_cast<std::size_t>(i)] == s->gameObject()) return i;
    }
    return -1;
  };
  std::vector<std::pair<long, Button*>> ranked;
  for (std::size_t i = 0; i < all.size(); ++i) {
    auto* b = dynamic_cast<Button*>(all[i]);
    if (!b || b->gameObject()->name != objectName || !b->IsInteractable()) continue;
    ranked.emplace_back(rank(b), b);
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (auto& [r, b] : ranked) out.push_back(b);
  return out;
}

// Takes the topmost match without asking whether something covers it; TapButton makes that check.
bool UiSystem::PressButton(std::string_view objectName) {
  auto buttons = FindPressableButtons(objectName);
  return !buttons.empty() && buttons.front()->Press();
}

// Tries each match from the top until one can be reached by a pointer at its centre. If none can,
// found is true, pressed is false and hit names what lies over the topmost match, or is empty when
// nothing was hit.
UiSystem::TapResult UiSystem::TapButton(std::string_view objectName) {
  TapResult result;
  const std::vector<Button*> buttons = FindPressableButtons(objectName);
  result.found = !buttons.empty();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    GameObject* go = buttons[i]->gameObject();
    const glm::vec2 centre = CentreOf(go);
    GameObject* hit = UiLayout::RaycastTop(centre);
    // Climbs from the hit as a real click would, so a label on the button counts as the button,
    // while a popup above it, or a child with its own click handler, does not.
    if (HandlerObject<IPointerClickHandler>(hit) != go) {
      if (i == 0) result.hit = hit ? hit->name : "";
      continue;
    }
    if (currentUi) {
      currentUi->Tap(centre);
    } else {
      buttons[i]->Press();  // no UI system to route a pointer: the hit was checked
    }
    result.pressed = true;
    result.hit.clear();
    break;
  }
  return result;
}

void UiSystem::Tap(glm::vec2 position) {
  // A local state keeps the tap apart from the tracked pointers. It still takes the full route, so
  // it raycasts and changes the selection like a real press.
  PointerState p;
  p.data.pointerId = kMousePointerId;
  PointerDown(p, position);
  PointerUp(p, position, false);
}

// --- The system ----------------------------------------------------------------------

EventSystem* EventSystem::current() { return currentUi ? &currentUi->eventSystem() : nullptr; }

void EventSystem::SetSelectedGameObject(GameObject* go) {
  // Selecting the same object again sends no events.
  if (selected_.get() == go) return;
  BaseEventData data;
  data.selected = go;
  Ref<GameObject> old = selected_;
  // Set before the events go out, so handlers asking for the current selection see the new one.
  // Both events carry the new object, Deselect included.
  selected_ = go;
  // For a non-null object the flag is left alone; callers set it afterwards, according to where
  // the selection came from.
  if (!go) fromNavigation_ = false;
  Execute<IDeselectHandler>(old.get(), [&](IDeselectHandler& h) { h.OnDeselect(data); });
  // A deselect handler may have selected something else in the meantime; then `go` is no longer
  // current and gets no Select.
  if (selected_.get() == go) {
    Execute<ISelectHandler>(go, [&](ISelectHandler& h) { h.OnSelect(data); });
  }
}

UiSystem::UiSystem() { currentUi = this; }

UiSystem::~UiSystem() {
  // A newer system may have taken over already and must not be cleared by the old one's end.
  if (currentUi == this) currentUi = nullptr;
}

UiSystem* UiSystem::current() { return currentUi; }

void UiSystem::Layout() { UiLayout::LayoutAll(); }

void UiSystem::OnSceneLoaded() {
  // Tracked pointers are dropped without up or end-drag events, as the objects they pressed belong
  // to the scene before.
  pointers_.clear();
  events_.SetSelectedGameObject(nullptr);
  events_.pressingUi_ = false;
}

void UiSystem::Dispatch() {
  // The order matters: raycasts need fresh rects, keys act on the selection a press made in the
  // same frame, and the text input state is read once the selection has settled.
  UiLayout::LayoutAll();
  RoutePointers();
  Navigate();
  UpdateTextInput();
}

void UiSystem::UpdateTextInput() {
  if (!Input::current()) return;
  // Only while the selected field is being edited: a field left selected after Enter
  // should not keep a phone's keyboard up.
  bool editing = false;
  if (GameObject* selected = events_.currentSelectedGameObject()) {
    for (InputField* field : selected->GetComponents<InputField>()) {
      editing = editing || (field->isActiveAndEnabled() && field->isFocused());
    }
  }
  Input::SetTextInputActive(editing);
}

GameObject* UiSystem::Raycast(glm::vec2 point) { return UiLayout::RaycastTop(point); }

// Turns this frame's input into down, move and up calls per pointer. Touches go first: the mouse
// is read only when there are none.
void UiSystem::RoutePointers() {
  if (!Input::current()) return;
  std::vector<int> seen;
  const int touches = Input::touchCount();
  events_.pointerOverAny_ = false;
  if (touches > 0) {
    for (int i = 0; i < touches; ++i) {
      const Touch t = Input::GetTouch(i);
      seen.push_back(t.fingerId);
      auto it = pointers_.find(t.fingerId);
      const bool ending = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
      if (it == pointers_.end()) {
        // A finger first met in any other phase counts as a press. One that already ended gets
        // down and up in the same pass, so a tap shorter than a frame still clicks; a cancelled
        // one is ignored.
        if (ending && t.phase == TouchPhase::Canceled) continue;
        PointerState& p = pointers_[t.fingerId];
        p.data.pointerId = t.fingerId;
        PointerDown(p, t.position);
        if (ending) {
          PointerUp(p, t.position, false);
          pointers_.erase(t.fingerId);
        }
        continue;
      }
      if (ending) {
        PointerUp(it->second, t.position, t.phase == TouchPhase::Canceled);
        pointers_.erase(it);
      } else {
        PointerMove(it->second, t.position);
      }
    }
  } else {
    const glm::vec2 pos(Input::mousePosition());
    auto it = pointers_.find(kMousePointerId);
    if (Input::GetMouseButtonDown(0) && it == pointers_.end()) {
      PointerState& p = pointers_[kMousePointerId];
      p.data.pointerId = kMousePointerId;
      PointerDown(p, pos);
      it = pointers_.find(kMousePointerId);
    } else if (it != pointers_.end() && Input::GetMouseButton(0)) {
      PointerMove(it->second, pos);
    }
    if (it != pointers_.end()) {
      seen.push_back(kMousePointerId);
      // Also true right after the down above when the button was pressed and released within one
      // frame, so that click is not lost.
      if (!Input::GetMouseButton(0)) {
        PointerUp(it->second, pos, false);
        pointers_.erase(it);
      }
    }
    GameObject* over = Raycast(pos);
    if (over) events_.pointerOverAny_ = true;
    // The first report only finds the pointer where it rests (a window opening under it,
    // a virtual display's pointer at the centre): hover starts once the mouse moves on.
    if (pos != lastMouse_ && mouseChanges_ < 2) ++mouseChanges_;
    lastMouse_ = pos;
    const bool moved = mouseChanges_ >= 2;
    SetHovered(moved && !Input::GetMouseButton(0) ? SelectableObject(over) : nullptr);
  }
  // Fingers do not hover, and a mark left by the mouse must not stay while touches are in use.
  if (touches > 0) SetHovered(nullptr);
  // Pointers gone without an up (the device lost them): cancel.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    // A mouse press held when a touch arrives ends here too, because the touch branch does not
    // list the mouse as seen. Handlers get the up and the end of a drag, but no click.
    if (std::find(seen.begin(), seen.end(), it->first) == seen.end()) {
      PointerUp(it->second, it->second.data.position, true);
      it = pointers_.erase(it);
    } else {
      ++it;
    }
  }
  events_.pressingUi_ = false;
  for (auto& [id, p] : pointers_) {
    if (p.data.hit) events_.pointerOverAny_ = true;
    // Judged by what the pointer went down on: a drag that leaves the UI still counts as pressing
    // it, and a press begun outside does not count when it moves over it.
    if (p.downHit) events_.pressingUi_ = true;
  }
}

void UiSystem::SetHovered(GameObject* go) {
  if (hovered_.get() == go) return;
  if (GameObject* old = hovered_.get()) {
    for (Selectable* s : old->GetComponents<Selectable>()) s->hovered_ = false;
  }
  hovered_ = go;
  if (go) {
    // Every selectable on the object is marked, just as all of them are cleared on the old one.
    for (Selectable* s : go->GetComponents<Selectable>()) s->hovered_ = true;
  }
}

bool UiSystem::Reaches(GameObject* go) {
  // False when the raycast at its centre ends at another selectable or at none, as with a popup on
  // top.
  return go && SelectableObject(Raycast(CentreOf(go))) == go;
}

void UiSystem::PointerDown(PointerState& p, glm::vec2 position) {
  PointerEventData& d = p.data;
  d.position = d.pressPosition = position;
  d.delta = glm::vec2(0.0f);
  d.dragging = false;
  d.eligibleForClick = true;
  GameObject* hit = Raycast(position);
  d.hit = hit;
  p.downHit = hit;

  // The press selects what it pressed, or clears the selection.
  GameObject* selectable = SelectableObject(hit);
  if (selectable != events_.currentSelectedGameObject()) events_.SetSelectedGameObject(selectable);
  // Cleared even if the same object stays selected, so touching the screen removes the highlight
  // frame.
  events_.fromNavigation_ = false;
  if (!hit) {
    // The pointer stays tracked with empty targets, so its later moves and release call no
    // handler, even over UI.
    d.pointerPress = d.pointerDrag = nullptr;
    p.press = p.drag = p.clickRoot = nullptr;
    return;
  }
  GameObject* down = HandlerObject<IPointerDownHandler>(hit);
  p.clickRoot = HandlerObject<IPointerClickHandler>(hit);
  // Without a down handler the click object stands in as the pressed one, so it can still receive
  // the up event.
  p.press = down ? down : p.clickRoot.get();
  p.drag = HandlerObject<IDragHandler>(hit);
  d.pointerPress = p.press.get();
  d.pointerDrag = p.drag.get();
  if (down) Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
}

void UiSystem::PointerMove(PointerState& p, glm::vec2 position) {
  PointerEventData& d = p.data;
  d.delta = position - d.position;
  d.position = position;
  // A resting pointer sends nothing and keeps its last hit.
  if (d.delta == glm::vec2(0.0f)) return;
  d.hit = Raycast(position);
  d.pointerPress = p.press.get();
  d.pointerDrag = p.drag.get();
  if (!p.drag) return;
  // Measured in a straight line from the press point, not along the path: an offset of (6, 8) is
  // exactly 10 and starts the drag, (6, 7) is about 9.2 and does not. Begin is followed by the
  // first drag event in the same call.
  if (!d.dragging && glm::length(position - d.pressPosition) >= kDragThreshold) {
    d.dragging = true;
    Execute<IBeginDragHandler>(p.drag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    // Dragging something other than what took the press ends that press, without a click.
    if (p.press && p.press.get() != p.drag.get()) {
      Execute<IPointerUpHandler>(p.press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
      d.eligibleForClick = false;
      p.press = nullptr;
      d.pointerPress = nullptr;
    }
  }
  // The begin handler may have destroyed the drag target, so it is checked again.
  if (d.dragging && p.drag)
    Execute<IDragHandler>(p.drag.get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

// Sends up, then click, then end drag. The dragging flag stays set through all three, so a click
// handler can tell that the pointer was dragged.
void UiSystem::PointerUp(PointerState& p, glm::vec2 position, bool canceled) {
  PointerEventData& d = p.data;
  d.delta = position - d.position;
  d.position = position;
  d.hit = Raycast(position);
  d.pointerPress = p.press.get();
  d.pointerDrag = p.drag.get();
  if (p.press)
    Execute<IPointerUpHandler>(p.press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  // The release must lead to the same click object as the press did. A drag by the pressed object
  // itself does not rule out a click; a drag taken by another object does.
  if (!canceled && d.eligibleForClick && p.clickRoot) {
    GameObject* under = HandlerObject<IPointerClickHandler>(d.hit);
    if (under == p.clickRoot.get()) {
      Execute<IPointerClickHandler>(under, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
  }
  if (d.dragging && p.drag)
    Execute<IEndDragHandler>(p.drag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  d.dragging = false;
  p.press = p.drag = p.clickRoot = p.downHit = nullptr;
}

void UiSystem::Navigate() {
  if (!events_.sendNavigationEvents || !Input::current()) return;
  struct Arrow {
    KeyCode key;
    glm::vec2 dir;
  };
  static constexpr Arrow kArrows[] = {{KeyCode::UpArrow, {0, 1}},
                                      {KeyCode::DownArrow, {0, -1}},
                                      {KeyCode::LeftArrow, {-1, 0}},
                                      {KeyCode::RightArrow, {1, 0}}};
  // Unscaled time, so menus can be navigated while the game is paused. An arrow held from 10.0
  // moves at about 10.0, 10.5, 10.6 and so on.
  const double now = Time::unscaledTime();
  for (const Arrow& a : kArrows) {
    const int k = static_cast<int>(a.key);
    if (Input::GetKeyDown(a.key)) {
      // Only one key repeats at a time: a newly pressed arrow takes over, and the one held before
      // does not resume when it is released.
      repeatKey_ = k;
      repeatAt_ = now + 0.5;
      MoveSelection(a.dir);
    } else if (repeatKey_ == k && Input::GetKey(a.key) && now >= repeatAt_) {
      // Counted from now and not from the missed time, so a long frame gives one step instead of a
      // burst.
      repeatAt_ = now + 0.1;
      MoveSelection(a.dir);
    } else if (repeatKey_ == k && !Input::GetKey(a.key)) {
      repeatKey_ = -1;
    }
  }
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) {
    GameObject* selected = events_.currentSelectedGameObject();
    // Nothing chosen yet: Enter takes the screen's default, unless a popup covers it.
    if (!UsableSelectable(selected)) {
      GameObject* first = events_.firstSelected.get();
      if (UsableSelectable(first) && Reaches(first)) {
        events_.SetSelectedGameObject(first);
        events_.fromNavigation_ = true;
        selected = first;
      }
    }
    // Checked again because a select handler may have disabled the object. Submit goes to the
    // selected object alone and does not climb to its parents.
    if (selected && UsableSelectable(selected)) {
      BaseEventData data;
      data.selected = selected;
      Execute<ISubmitHandler>(selected, [&](ISubmitHandler& h) { h.OnSubmit(data); });
    }
  }
}

void UiSystem::MoveSelection(glm::vec2 dir) {
  GameObject* current = events_.currentSelectedGameObject();
  // A selection that has become unusable counts as none, so the arrow starts afresh instead of
  // moving on from it.
  Selectable* from = UsableSelectable(current);
  auto usable = [](Selectable* s) {
    RectTransform* rt = s->GetComponent<RectTransform>();
    return s->IsInteractable() && s->navigation.mode != Navigation::Mode::None && rt &&
           rt->canvas();
  };
  if (!from) {
    // Nothing usable selected: start at firstSelected, else the top-left selectable of the
    // topmost canvas.
    GameObject* first = events_.firstSelected.get();
    if (Selectable* s = UsableSelectable(first); s && usable(s)) {
      events_.SetSelectedGameObject(first);
      events_.fromNavigation_ = true;
      return;
    }
    Selectable* best = nullptr;
    int bestOrder = std::numeric_limits<int>::min();
    glm::vec2 bestPos(0.0f);
    for (Selectable* s : Selectable::allActive()) {
      if (!usable(s)) continue;
      RectTransform* rt = s->GetComponent<RectTransform>();
      const int order = rt->canvas()->sortingOrder;
      const UiRect r = rt->screenRect();
      const glm::vec2 pos{r.min.x, r.max.y};
      // Higher canvas first, then higher top edge, then further left. Tops within half a pixel
      // count as one row: with tops at 700 and 699.8, the one further left wins.
      const bool better =
          !best || order > bestOrder ||
          (order == bestOrder && (pos.y > bestPos.y + 0.5f ||
                                  (std::abs(pos.y - bestPos.y) <= 0.5f && pos.x < bestPos.x)));
      if (better) {
        best = s;
        bestOrder = order;
        bestPos = pos;
      }
    }
    if (best) {
      events_.SetSelectedGameObject(best->gameObject());
      events_.fromNavigation_ = true;
    }
    return;
  }
  // Set before a target is looked for, so an arrow shows the frame on a selection made by pointer
  // even when there is nowhere to go.
  events_.fromNavigation_ = true;
  GameObject* target = nullptr;
  if (from->navigation.mode == Navigation::Mode::None) return;
  if (from->navigation.mode == Navigation::Mode::Explicit) {
    const Navigation& n = from->navigation;
    const Ref<GameObject>& link = dir.y > 0   ? n.selectOnUp
                                  : dir.y < 0 ? n.selectOnDown
                                  : dir.x < 0 ? n.selectOnLeft
                                              : n.selectOnRight;
    // A link may lead to a selectable that keys cannot leave (mode None).
    if (Selectable* s = UsableSelectable(link.get()); s && s->GetComponent<RectTransform>())
      target = link.get();
  } else {
    // The nearest selectable in that direction, preferring ones straight ahead: the
    // score is the distance along the direction over the squared distance.
    RectTransform* rt = from->GetComponent<RectTransform>();
    if (!rt) return;
    const UiRect r = rt->screenRect();
    // Measured from the middle of the edge facing that way: a rect 100 wide centred on x = 0
    // starts at x = 50 when moving right.
    const glm::vec2 start = r.center() + dir * (r.size() * 0.5f);
    float bestScore = 0;
    for (Selectable* s : Selectable::allActive()) {
      if (s == from || s->gameObject() == current || !usable(s)) continue;
      const glm::vec2 c = s->GetComponent<RectTransform>()->screenRect().center();
      const glm::vec2 v = c - start;
      const float along = glm::dot(dir, v);
      if (along <= 0) continue;
      // At equal distance the one straight ahead wins: an offset of (100, 0) scores 100 / 10000 =
      // 0.01, (60, 80) only 0.006. The lower limit keeps a nearly zero distance from blowing up
      // the score.
      const float score = along / std::max(glm::dot(v, v), 1e-4f);
      if (score > bestScore) {
        bestScore = score;
        target = s->gameObject();
      }
    }
  }
  // With no target the selection stays where it is; it does not wrap around.
  if (target) {
    events_.SetSelectedGameObject(target);
    events_.fromNavigation_ = true;
  }
}

}  // namespace lw
