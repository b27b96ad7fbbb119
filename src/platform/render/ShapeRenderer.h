// A flat shape in the world centred on the object: rectangle, rounded rectangle or ellipse.
#pragma once

#include "platform/render/Drawable.h"

class ShapeRenderer : public Drawable {
 public:
  enum class Shape { Rect = 0, RoundedRect = 1, Circle = 2 };
  Shape shape = Shape::Rect;
  Vec2 size{1, 1};  // world units before the object's scale; a circle's diameters
  Color color = Color::White();
  float cornerRadius = 0.1f;  // world units, rounded rectangles only

  void Draw(Renderer& renderer, const CameraView& view) override;
  // "shape" is "Rect", "RoundedRect", "Circle" or its number.
  void ReadFields(const Fields& fields) override;
};
