// A scrolling view: dragging anywhere over it moves its content (a child rectangle larger than the
// viewport) along the allowed axes, kept inside the viewport when clamped, and a flick keeps it gliding
// and slowing down. A press on a button inside the view that turns into a drag (the pointer travels more
// than the drag threshold) scrolls instead of clicking. Give the viewport a RectMask2D to clip the content.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/base/Event.h"
#include "platform/base/Math.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiRef.h"

class ScrollRect : public UiComponent {
 public:
  ScrollRect() : UiComponent(kScroll) {}
  enum class MovementType { Unrestricted, Clamped };

  bool horizontal = false;
  bool vertical = true;
  MovementType movementType = MovementType::Clamped;
  bool inertia = true;
  // Fraction of the glide speed left after one second.
  float decelerationRate = 0.135f;
  // Raised with the normalized position whenever the content moves.
  Event<Vec2> onValueChanged;

  RectTransform* content() const { return contentRect.Get(); }
  // The rectangle the content shows through: the one set, else this node's own.
  RectTransform* viewport() const;
  void SetContent(RectTransform* rect) { contentRect.Set(rect); }
  void SetViewport(RectTransform* rect) { viewportRect.Set(rect); }

  // Where the view is along the content, per axis: x 0 shows the left end and 1 the right end; y 0 shows
  // the bottom and 1 the top. 0 on an axis whose content fits the viewport.
  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 position);
  // Canvas units per second of the glide after a flick.
  Vec2 velocity() const { return glide; }
  void StopMovement() { glide = {}; }
  bool IsDragging() const { return dragging; }

  // Fields: content and viewport (node paths below this node; viewport "" is this node), horizontal,
  // vertical, movementType ("unrestricted", "clamped"), inertia, decelerationRate.
  void ReadFields(const Fields& fields) override;

 protected:
  friend class UiSystem;
  void OnBeginDrag(const PointerEventData& data);
  void OnDrag(const PointerEventData& data);
  void OnEndDrag(const PointerEventData& data);
  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  // Content and viewport bounds in the viewport's own units; false without a content.
  bool Bounds(Rect& content, Rect& view) const;
  // Moves the content by a distance in the content parent's units, kept in bounds when clamped; answers
  // the part of the move that was refused on each axis.
  Vec2 MoveContent(Vec2 delta);
  // A screen-pixel move as a move in the content parent's units.
  Vec2 ScreenToContentDelta(Vec2 screenDelta) const;

  UiRef<RectTransform> contentRect, viewportRect;
  std::string contentPath, viewportPath;
  bool dragging = false;
  Vec2 glide;
  Vec2 dragVelocity;
};
