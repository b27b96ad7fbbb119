// Layout of UI nodes: anchors and offsets inside the parent's rectangle, then the node's turn and scale
// about its pivot, chained down from the root canvas.
#include "platform/ui/UiLayout.h"

#include <cmath>

#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

// Composes 2D affine maps and uses them to place UI nodes. Of recurses up to the root canvas, and
// on the way back Child turns the parent's layout into the node's by multiplying the parent's map
// by a local one. Contains tests a point by carrying it back through the inverse map. Layouts are
// not cached here, so every Of call recomputes the chain.
UiAffine UiAffine::operator*(const UiAffine& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

bool UiAffine::Inverse(UiAffine& out) const {
  float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f) {
    out = {};
    return false;
  }
  float inv = 1 / det;
  // The fields are read after out.a is written, so out must not be the map being inverted.
  out.a = d * inv;
  out.b = -b * inv;
  out.c = -c * inv;
  out.d = a * inv;
  // Uses the inverted a to d, so that (tx, ty) maps back to the origin: scale 2 with tx 10 gives
  // -5.
  out.tx = -(out.a * tx + out.c * ty);
  out.ty = -(out.b * tx + out.d * ty);
  return true;
}

// A length has no sign, so a mirrored axis still reports a positive scale.
float UiAffine::ScaleX() const { return std::sqrt(a * a + b * b); }
float UiAffine::ScaleY() const { return std::sqrt(c * c + d * d); }
float UiAffine::RotationDeg() const { return std::atan2(b, a) * Mathf::Rad2Deg; }

UiAffine UiAffine::Rotation(float degrees) {
  if (degrees == 0) return {};
  float r = degrees * Mathf::Deg2Rad;
  float cs = std::cos(r), sn = std::sin(r);
  return {cs, sn, -sn, cs, 0, 0};
}

namespace UiLayout {

UiNodeLayout Child(const SceneObject& node, const UiNodeLayout& parent) {
  return Child(node, parent, node.GetComponent<RectTransform>());
}

UiNodeLayout Child(const SceneObject& node, const UiNodeLayout& parent, const RectTransform* rt) {
  Vec2 aMin{0, 0}, aMax{1, 1}, pivot{0.5f, 0.5f}, sizeDelta{0, 0};
  float visual = 1;
  if (rt) {
    aMin = rt->anchorMin;
    aMax = rt->anchorMax;
    pivot = rt->pivot;
    sizeDelta = rt->sizeDelta;
    visual = rt->visualScale;
  }
  const Rect& p = parent.rect;
  Vec2 lo{p.x + p.w * aMin.x, p.y + p.h * aMin.y};
  Vec2 hi{p.x + p.w * aMax.x, p.y + p.h * aMax.y};
  // sizeDelta adds to the anchor span: parent width 200, anchors 0.25 to 0.75 and sizeDelta 20
  // give 120.
  Vec2 size{hi.x - lo.x + sizeDelta.x, hi.y - lo.y + sizeDelta.y};
  Vec2 reference{lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};

  const Transform& t = node.transform();
  Vec3 lp = t.localPosition();
  Vec3 euler = t.localEulerAngles();
  Vec3 scale = t.localScale();
  // Turns about x and y squeeze the other axis, as they do for world objects (a card flip).
  float sx = scale.x * std::cos(euler.y * Mathf::Deg2Rad) * visual;
  float sy = scale.y * std::cos(euler.x * Mathf::Deg2Rad) * visual;
  // Applied right to left: scale, turn, then move. The rectangle has its pivot at the origin, so
  // both act about the pivot.
  UiAffine local =
      UiAffine::Translation(reference + lp.xy()) * UiAffine::Rotation(euler.z) * UiAffine::Scaling({sx, sy});

  UiNodeLayout out;
  out.toCanvas = parent.toCanvas * local;
  out.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  return out;
}

Canvas* Of(const SceneObject* node, UiNodeLayout& out) {
  if (!node) {
    out = {};
    return nullptr;
  }
  UiNodeLayout parent;
  Canvas* root = Of(node->parent(), parent);
  // Only the topmost canvas takes its own size; one nested below it is laid out as an ordinary
  // child.
  if (!root) {
    if (Canvas* c = node->GetComponent<Canvas>()) {
      Vec2 size = c->Size();
      out.toCanvas = {};
      out.rect = {0, 0, size.x, size.y};
      return c;
    }
  }
  out = Child(*node, parent);
  return root;
}

void Corners(const UiAffine& map, const Rect& r, Vec2 (&out)[4]) {
  out[0] = map.Apply({r.x, r.y});
  out[1] = map.Apply({r.x + r.w, r.y});
  out[2] = map.Apply({r.x + r.w, r.y + r.h});
  out[3] = map.Apply({r.x, r.y + r.h});
}

bool Contains(const UiAffine& map, const Rect& r, Vec2 point) {
  UiAffine inv;
  // A map flattened by zero scale contains no point.
  if (!map.Inverse(inv)) return false;
  Vec2 p = inv.Apply(point);
  return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
}

}  // namespace UiLayout
