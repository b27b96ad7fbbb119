// World shapes, centred on the object and turned with it.
#include "platform/render/ShapeRenderer.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"

void ShapeRenderer::Draw(Renderer& renderer, const CameraView& view) {
  if (color.a <= 0) return;
  const Transform& t = transform();
  Vec3 scale = t.lossyScale();
  // The absolute scale keeps the size positive when the object is mirrored: a width of 2 at 50
  // pixels per unit and a scale of -1.5 gives 150 pixels.
  float w = size.x * view.pixelsPerUnit * std::fabs(scale.x);
  float h = size.y * view.pixelsPerUnit * std::fabs(scale.y);
  if (w <= 0 || h <= 0) return;
  Vec2 c = view.ToScreen(t.position().xy());
  DrawOrder order{0, sortingOrder};
  float turn = t.rotationZ();
  switch (shape) {
    case Shape::Rect:
      renderer.FillRect({c.x - w / 2, c.y - h / 2, w, h}, color, order, turn);
      break;
    case Shape::RoundedRect: {
      // The smaller of the two scales keeps corners round on a stretched object: a radius of 0.1
      // at 100 pixels per unit and scale (3, 1) is 10 pixels, not 30.
      float r = cornerRadius * view.pixelsPerUnit * std::min(std::fabs(scale.x), std::fabs(scale.y));
      renderer.FillRoundedRect({c.x - w / 2, c.y - h / 2, w, h}, r, color, order, turn);
      break;
    }
    case Shape::Circle:
      // Halves w and h because size holds diameters; an uneven size or scale turns the circle into
      // an ellipse.
      renderer.FillEllipse(c, {w / 2, h / 2}, color, order, turn);
      break;
  }
}

void ShapeRenderer::ReadFields(const Fields& f) {
  ReadDrawableFields(f);
  f.Choice("shape", shape, {{"Rect", Shape::Rect}, {"RoundedRect", Shape::RoundedRect}, {"Circle", Shape::Circle}});
  size = f.Vector2("size", size);
  color = f.ColorValue("color", color);
  cornerRadius = f.Float("cornerRadius", cornerRadius);
}
