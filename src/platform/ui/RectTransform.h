// The rectangle of a UI node inside its parent's: anchors (fractions of the parent's rectangle), the size
// added to the anchored span (sizeDelta), and the pivot the node turns and scales about. The anchored
// position IS the x, y of the node Transform's local position, in canvas units from the anchors' reference
// point to the pivot, so DOLocalMove, DOScale and DOLocalRotate tweens of the transform move, grow and turn
// widgets as they do any object. Canvas units are y-up: anchor (0, 0) is the parent's lower-left corner.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/base/Math.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRef.h"

class Canvas;

class RectTransform : public UiComponent {
 public:
  RectTransform() : UiComponent(kRect) {}
  enum class Axis { Horizontal, Vertical };

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  // The rectangle's size minus the anchored span: with equal anchors it is the size itself.
  Vec2 sizeDelta{100, 100};
  // A multiplier on the transform's scale, about the pivot, for effects that must not fight scale tweens
  // (buttons' press transition). Not authored.
  float visualScale = 1;

  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 position);
  // The lower-left and upper-right corners relative to the anchors' corners (as authored layouts give them).
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 offset);
  void SetOffsetMax(Vec2 offset);
  // Resizes along one axis keeping the anchors (and the pivot's place).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Sets anchors, offsets to fill the parent exactly.
  void Stretch();

  // The rectangle in the node's own canvas units, lower-left corner relative to the pivot.
  Rect rect() const;
  // Corners in canvas units: lower-left, lower-right, upper-right, upper-left.
  void GetWorldCorners(Vec2 (&out)[4]) const;
  // The same corners in screen pixels (y down), through the canvas's scale.
  void GetScreenCorners(Vec2 (&out)[4]) const;
  // Bounding box of the screen corners, in pixels (x, y: top-left).
  Rect ScreenRect() const;
  // Whether a screen point falls inside the (possibly turned) rectangle.
  bool ContainsScreenPoint(Vec2 screen) const;
  // A screen point in the node's own units; false when the node is squashed flat.
  bool ScreenPointToLocal(Vec2 screen, Vec2& local) const;
  // The root canvas this node lies under, or nullptr.
  Canvas* canvas() const;

  // Draw order among siblings: later siblings draw on top and are hit first.
  void SetAsLastSibling();
  void SetAsFirstSibling();
  void SetSiblingIndex(int index);

  // Fields: anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition; offsetMin/offsetMax when given win
  // over sizeDelta and anchoredPosition. A node's "position" (read after the components) also sets the
  // anchored position.
  void ReadFields(const Fields& fields) override;
};
