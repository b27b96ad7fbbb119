// World shapes, centred on the object and turned with it.
#include "platform/render/ShapeRenderer.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/base/Console.h"
#include "platform/render/JsonFields.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"

void ShapeRenderer::Draw(Renderer& renderer, const CameraView& view) {
  if (color.a <= 0) return;
  const Transform& t = transform();
  Vec3 scale = t.lossyScale();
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
      float r = cornerRadius * view.pixelsPerUnit * std::min(std::fabs(scale.x), std::fabs(scale.y));
      renderer.FillRoundedRect({c.x - w / 2, c.y - h / 2, w, h}, r, color, order, turn);
      break;
    }
    case Shape::Circle:
      renderer.FillEllipse(c, {w / 2, h / 2}, color, order, turn);
      break;
  }
}

void ShapeRenderer::ReadFields(const nlohmann::json& f) {
  ReadDrawableFields(f);
  if (f.is_object() && f.contains("shape")) {
    const auto& s = f["shape"];
    if (s.is_number_integer()) {
      int v = s.get<int>();
      if (v >= 0 && v <= 2) shape = static_cast<Shape>(v);
    } else if (s.is_string()) {
      const std::string& n = s.get_ref<const std::string&>();
      if (n == "Rect")
        shape = Shape::Rect;
      else if (n == "RoundedRect")
        shape = Shape::RoundedRect;
      else if (n == "Circle")
        shape = Shape::Circle;
      else
        Console::LogError("ShapeRenderer: unknown shape \"" + n + "\"");
    }
  }
  size = JsonFields::Vector2(f, "size", size);
  color = JsonFields::ColorValue(f, "color", color);
  cornerRadius = JsonFields::Float(f, "cornerRadius", cornerRadius);
}
