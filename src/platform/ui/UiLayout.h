// The geometry the UI toolkit shares: a 2D affine map and the layout of one node (its rectangle in its own
// units and the map from those units to its canvas). Canvas units are y-up with the origin at the canvas's
// lower-left corner; screen pixels are y-down from the top-left, and the canvas supplies the map between them.
#pragma once

#include "platform/base/Math.h"

class SceneObject;
class Canvas;
class RectTransform;

// p' = (a·x + c·y + tx, b·x + d·y + ty).
struct UiAffine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Applies `inner` first, then this.
  UiAffine operator*(const UiAffine& inner) const;
  // The inverse map; false (and identity) when the map squashes everything onto a line.
  bool Inverse(UiAffine& out) const;
  // Lengths of the mapped unit axes: how much the map stretches x and y.
  float ScaleX() const;
  float ScaleY() const;
  // Turn of the mapped x axis, degrees counter-clockwise in a y-up space.
  float RotationDeg() const;

  static UiAffine Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static UiAffine Scaling(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  static UiAffine Rotation(float degrees);
};

// Where a node of a canvas lies: its rectangle in its own units (the pivot at the origin) and the map from
// its own units to canvas units.
struct UiNodeLayout {
  UiAffine toCanvas;
  Rect rect;  // x, y: lower-left corner
};

namespace UiLayout {
// The layout of a child node from its parent's: anchors, offsets and pivot from its RectTransform (a node
// without one fills its parent), turned and scaled by its Transform.
UiNodeLayout Child(const SceneObject& node, const UiNodeLayout& parent);
// The same with the node's RectTransform (nullptr: none) already found.
UiNodeLayout Child(const SceneObject& node, const UiNodeLayout& parent, const RectTransform* rect);
// The layout of any node, computed up the chain to its root canvas; answers that canvas, or nullptr when the
// node lies under none (its rectangle is then laid out against an empty parent at the origin).
Canvas* Of(const SceneObject* node, UiNodeLayout& out);
// The four corners of a rectangle through a map: lower-left, lower-right, upper-right, upper-left.
void Corners(const UiAffine& map, const Rect& rect, Vec2 (&out)[4]);
// Whether a point lies inside the mapped rectangle (a turned rectangle is tested as turned).
bool Contains(const UiAffine& map, const Rect& rect, Vec2 point);
}  // namespace UiLayout
