// Rect transforms: the anchored position lives in the node's Transform, everything else here; rectangles
// are computed on demand from the root canvas down.
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"

// Turns the stored description of a rectangle (anchors, size, pivot, offsets) into corners and
// points on the canvas or screen, and back. The setters reduce every request to the size, the
// anchors and the transform's local x and y. The geometry queries resolve the node through
// UiLayout on each call, so a change made just before is already in the answer. The screen queries
// also apply the canvas's own mapping, and hit tests run that chain backwards.
Vec2 RectTransform::anchoredPosition() const { return transform().localPosition().xy(); }

void RectTransform::SetAnchoredPosition(Vec2 p) {
  Vec3 lp = transform().localPosition();
  transform().SetLocalPosition({p.x, p.y, lp.z});
}

Vec2 RectTransform::offsetMin() const {
  Vec2 ap = anchoredPosition();
  return {ap.x - sizeDelta.x * pivot.x, ap.y - sizeDelta.y * pivot.y};
}

Vec2 RectTransform::offsetMax() const {
  Vec2 ap = anchoredPosition();
  return {ap.x + sizeDelta.x * (1 - pivot.x), ap.y + sizeDelta.y * (1 - pivot.y)};
}

// Moves the lower-left corner while the upper-right one stays. With pivot 0.5, size 100 and
// position 0 the offset is -50; setting -30 gives a change of 20, size 80 and position 10, so the
// far edge is still at 50.
void RectTransform::SetOffsetMin(Vec2 offset) {
  Vec2 change = offset - offsetMin();
  sizeDelta = sizeDelta - change;
  Vec2 ap = anchoredPosition();
  SetAnchoredPosition({ap.x + change.x * (1 - pivot.x), ap.y + change.y * (1 - pivot.y)});
}

void RectTransform::SetOffsetMax(Vec2 offset) {
  Vec2 change = offset - offsetMax();
  sizeDelta = sizeDelta + change;
  Vec2 ap = anchoredPosition();
  SetAnchoredPosition({ap.x + change.x * pivot.x, ap.y + change.y * pivot.y});
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  // The anchored span comes from the parent's size, so the parent's rectangle is needed.
  float parentSize = 0;
  if (SceneObject* p = gameObject()->parent()) {
    UiNodeLayout pl;
    UiLayout::Of(p, pl);
    parentSize = axis == Axis::Horizontal ? pl.rect.w : pl.rect.h;
  }
  // The layout adds the anchored span back, so it is taken off here: in a parent 400 wide with
  // anchors 0.25 and 0.75, a size of 300 stores 100. Without a parent the span counts as 0.
  if (axis == Axis::Horizontal)
    sizeDelta.x = size - parentSize * (anchorMax.x - anchorMin.x);
  else
    sizeDelta.y = size - parentSize * (anchorMax.y - anchorMin.y);
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  SetAnchoredPosition({0, 0});
}

Rect RectTransform::rect() const {
  UiNodeLayout l;
  UiLayout::Of(gameObject(), l);
  return l.rect;
}

void RectTransform::GetWorldCorners(Vec2 (&out)[4]) const {
  UiNodeLayout l;
  UiLayout::Of(gameObject(), l);
  UiLayout::Corners(l.toCanvas, l.rect, out);
}

void RectTransform::GetScreenCorners(Vec2 (&out)[4]) const {
  UiNodeLayout l;
  Canvas* c = UiLayout::Of(gameObject(), l);
  // The node's own mapping applies first, then the canvas's. With no canvas the corners stay in
  // canvas units.
  UiAffine toScreen = c ? c->CanvasToScreen() * l.toCanvas : l.toCanvas;
  UiLayout::Corners(toScreen, l.rect, out);
}

Rect RectTransform::ScreenRect() const {
  Vec2 c[4];
  GetScreenCorners(c);
  // A turned or mirrored node can have its extremes at any corner, so all four are compared.
  float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
  float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
  return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ScreenPointToLocal(Vec2 screen, Vec2& local) const {
  UiNodeLayout l;
  Canvas* c = UiLayout::Of(gameObject(), l);
  UiAffine toScreen = c ? c->CanvasToScreen() * l.toCanvas : l.toCanvas;
  UiAffine inv;
  // On failure `local` is left unwritten, so callers must check the result.
  if (!toScreen.Inverse(inv)) return false;
  local = inv.Apply(screen);
  return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  Vec2 p;
  if (!ScreenPointToLocal(screen, p)) return false;
  Rect r = rect();
  // All four edges count as inside.
  return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
}

Canvas* RectTransform::canvas() const {
  Canvas* found = nullptr;
  // The walk starts at the node itself and goes on past the first canvas, so with nested ones the
  // outermost wins.
  for (const SceneObject* o = gameObject(); o; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas>()) found = c;
  return found;
}

void RectTransform::SetAsLastSibling() { transform().SetAsLastSibling(); }
void RectTransform::SetAsFirstSibling() { transform().SetAsFirstSibling(); }
void RectTransform::SetSiblingIndex(int index) { transform().SetSiblingIndex(index); }

void RectTransform::ReadFields(const Fields& f) {
  anchorMin = f.Vector2("anchorMin", anchorMin);
  anchorMax = f.Vector2("anchorMax", anchorMax);
  pivot = f.Vector2("pivot", pivot);
  sizeDelta = f.Vector2("sizeDelta", sizeDelta);
  if (f.Has("anchoredPosition")) SetAnchoredPosition(f.Vector2("anchoredPosition", {0, 0}));
  // Offsets are applied after the pivot and size they are measured against.
  if (f.Has("offsetMin")) SetOffsetMin(f.Vector2("offsetMin", offsetMin()));
  // Each offset setter holds the opposite corner, so this keeps the offsetMin just applied: 10 and
  // -10 together end as a sizeDelta of -20.
  if (f.Has("offsetMax")) SetOffsetMax(f.Vector2("offsetMax", offsetMax()));
}
