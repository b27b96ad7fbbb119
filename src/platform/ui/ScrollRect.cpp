// Scroll views: content bounds against the viewport, dragging, clamping and the glide after a flick.
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace {

Rect BoundsOf(const Vec2 (&c)[4]) {
  float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
  float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
  return {x0, y0, x1 - x0, y1 - y0};
}

// The move along one axis that brings [lo, lo + size] back over the view [viewLo, viewLo + viewSize]:
// larger content must cover the view, smaller content sits at the view's start (`startAtHigh`: its top).
float Correction(float lo, float size, float viewLo, float viewSize, bool startAtHigh) {
  // Content 0 to 50 in a view from -100 to 0 moves by -50 when it starts at the high end, so the
  // tops meet.
  if (size <= viewSize) return startAtHigh ? (viewLo + viewSize) - (lo + size) : viewLo - lo;
  // From here the content is larger than the view, so at most one end can show a gap. For a view
  // of 0 to 100, content starting at 20 moves by -20, and content ending at 50 moves by 50.
  if (lo > viewLo) return viewLo - lo;
  if (lo + size < viewLo + viewSize) return (viewLo + viewSize) - (lo + size);
  return 0;
}

}  // namespace

// Without a viewport of its own, the scroll view's node serves as the window.
RectTransform* ScrollRect::viewport() const {
  if (RectTransform* v = viewportRect.Get()) return v;
  return gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr;
}

bool ScrollRect::Bounds(Rect& content, Rect& view) const {
  RectTransform* c = contentRect.Get();
  RectTransform* v = viewport();
  if (!c || !v) return false;
  UiNodeLayout cl, vl;
  UiLayout::Of(c->gameObject(), cl);
  UiLayout::Of(v->gameObject(), vl);
  UiAffine toView;
  if (!vl.toCanvas.Inverse(toView)) return false;
  Vec2 corners[4];
  // Goes from content units to the canvas and back into viewport units, so both rectangles can be
  // compared directly even when the two nodes lie on different branches.
  UiLayout::Corners(toView * cl.toCanvas, cl.rect, corners);
  content = BoundsOf(corners);
  view = vl.rect;
  return true;
}

Vec2 ScrollRect::ScreenToContentDelta(Vec2 screenDelta) const {
  RectTransform* c = contentRect.Get();
  if (!c) return {};
  UiNodeLayout pl;
  // The anchored position is measured in the parent's units, so the parent's mapping is inverted,
  // not the content's.
  Canvas* canvas = UiLayout::Of(c->gameObject()->parent(), pl);
  if (!canvas) return {};
  UiAffine toScreen = canvas->CanvasToScreen() * pl.toCanvas, inv;
  if (!toScreen.Inverse(inv)) return {};
  // A delta has no origin, so only the matrix's linear part is used and its translation is left
  // out.
  return {inv.a * screenDelta.x + inv.c * screenDelta.y, inv.b * screenDelta.x + inv.d * screenDelta.y};
}

// Dragging, gliding and setting the position all move the content through here. The result is the
// correction that clamping applied, which callers use to notice an edge; it is zero when nothing
// was pushed back.
Vec2 ScrollRect::MoveContent(Vec2 delta) {
  RectTransform* c = contentRect.Get();
  if (!c) return {};
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  Vec2 before = c->anchoredPosition();
  c->SetAnchoredPosition(before + delta);
  Vec2 refused;
  Rect content, view;
  if (movementType == MovementType::Clamped && Bounds(content, view)) {
    // Bounds are in the viewport's units; with the usual unscaled, unturned content the content parent's
    // units are the same.
    Vec2 fix{horizontal ? Correction(content.x, content.w, view.x, view.w, false) : 0,
             vertical ? Correction(content.y, content.h, view.y, view.h, true) : 0};
    c->SetAnchoredPosition(c->anchoredPosition() + fix);
    // Tiny corrections are still applied but not reported, since rounding noise would otherwise
    // look like an edge and stop a glide.
    refused = {std::fabs(fix.x) > 1e-4f ? fix.x : 0, std::fabs(fix.y) > 1e-4f ? fix.y : 0};
  }
  // A move that clamping undid completely raises no event.
  if (c->anchoredPosition() != before) onValueChanged.Invoke(normalizedPosition());
  return refused;
}

Vec2 ScrollRect::normalizedPosition() const {
  Rect content, view;
  if (!Bounds(content, view)) return {};
  auto along = [](float lo, float size, float viewLo, float viewSize) {
    float room = size - viewSize;
    // 0 is the left or bottom end, 1 the right or top. Content 300 long starting at -50 in a view
    // of 0 to 100 has room 200 and gives 0.25. Content that fits gives 0.
    return room > 1e-4f ? Mathf::Clamp01((viewLo - lo) / room) : 0.0f;
  };
  return {along(content.x, content.w, view.x, view.w), along(content.y, content.h, view.y, view.h)};
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
  Rect content, view;
  if (!Bounds(content, view)) return;
  Vec2 delta;
  // The inverse of normalizedPosition: the wanted low edge minus the present one. An axis whose
  // content fits keeps a zero delta.
  if (content.w > view.w) delta.x = (view.x - Mathf::Clamp01(position.x) * (content.w - view.w)) - content.x;
  if (content.h > view.h) delta.y = (view.y - Mathf::Clamp01(position.y) * (content.h - view.h)) - content.y;
  // A glide still running would carry the content away from the position just set.
  glide = {};
  MoveContent(delta);
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
  dragging = true;
  glide = {};
  dragVelocity = {};
  // The content follows the finger from where it went down, not from where the drag was recognised.
  MoveContent(ScreenToContentDelta(data.position - data.pressPosition));
}

void ScrollRect::OnDrag(const PointerEventData& data) {
  Vec2 d = ScreenToContentDelta(data.delta);
  // The correction points against the drag, so adding it to `d` leaves the distance really
  // travelled: 10 asked and -10 refused is a speed of 0, and pushing against an edge builds up no
  // flick.
  Vec2 refused = MoveContent(d);
  float dt = gameObject() ? engine().time().unscaledDeltaTime : 0;
  if (dt > 0) {
    // Smoothed over the last frames, so one jittery frame at release does not decide the flick.
    Vec2 now = (d + refused) / dt;
    // MoveContent ignores a locked axis, but `d` still holds the finger's movement along it.
    if (!horizontal) now.x = 0;
    if (!vertical) now.y = 0;
    // At 60 frames a second each new sample weighs about a sixth; from a tenth of a second upwards
    // it replaces the old velocity.
    float k = std::min(1.0f, dt * 10);
    dragVelocity = dragVelocity + (now - dragVelocity) * k;
  }
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
  dragging = false;
  glide = inertia ? dragVelocity : Vec2{};
}

void ScrollRect::LateUpdate() {
  if (dragging || (glide.x == 0 && glide.y == 0)) return;
  float dt = engine().time().unscaledDeltaTime;
  if (dt <= 0) return;
  Vec2 refused = MoveContent(glide * dt);
  // Only the axis that hit an edge stops; the other glides on.
  if (refused.x != 0) glide.x = 0;
  if (refused.y != 0) glide.y = 0;
  // Raising the rate to the elapsed time makes the slowdown independent of the frame rate: a rate
  // of 0.25 keeps half the speed after half a second, in one step or several.
  float keep = std::pow(Mathf::Clamp01(decelerationRate), dt);
  glide = glide * keep;
  // Decay alone only approaches zero, so below one unit per second the glide is ended.
  if (glide.Length() < 1) glide = {};
}

void ScrollRect::OnDisable() {
  // A flag left set would hold back every later glide in LateUpdate.
  dragging = false;
  glide = {};
}

void ScrollRect::Awake() {
  // A reference already set wins over the path. A path that finds no node leaves the reference
  // empty, and without content Bounds fails and nothing scrolls.
  if (!contentRect.Get() && !contentPath.empty())
    if (SceneObject* n = gameObject()->Find(contentPath)) contentRect.Set(n->GetComponent<RectTransform>());
  if (!viewportRect.Get() && !viewportPath.empty())
    if (SceneObject* n = gameObject()->Find(viewportPath)) viewportRect.Set(n->GetComponent<RectTransform>());
}

void ScrollRect::ReadFields(const Fields& f) {
  // Only the paths are stored here; Awake looks the nodes up, so the fields must be read before it
  // runs.
  contentPath = f.String("content", contentPath);
  viewportPath = f.String("viewport", viewportPath);
  horizontal = f.Bool("horizontal", horizontal);
  vertical = f.Bool("vertical", vertical);
  f.Choice("movementType", movementType,
           {{"Unrestricted", MovementType::Unrestricted}, {"Clamped", MovementType::Clamped}});
  inertia = f.Bool("inertia", inertia);
  decelerationRate = f.Float("decelerationRate", decelerationRate);
}
