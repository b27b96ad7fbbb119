// Shared parts of the UI widgets: colours, field reading, and the quad every widget ends up drawing.
#include "platform/ui/Graphic.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"

float UiDrawContext::RotationDeg() const {
  // The screen map flips y; turning the canvas-space x axis back gives the counter-clockwise screen angle.
  return std::atan2(-toScreen.b, toScreen.a) * Mathf::Rad2Deg;
}

bool UiDrawContext::Upright() const {
  return std::fabs(toScreen.b) < 1e-6f && std::fabs(toScreen.c) < 1e-6f && toScreen.a > 0 && toScreen.d < 0;
}

RectTransform* Graphic::rectTransform() const {
  return gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr;
}

Color Graphic::DrawColor(const UiDrawContext& ctx) const {
  return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * ctx.groupAlpha};
}

void Graphic::ReadGraphicFields(const Fields& f) {
  color = f.ColorValue("color", f.ColorValue("colour", color));
  color.a = f.Float("alpha", color.a);
  raycastTarget = f.Bool("raycastTarget", raycastTarget);
}

namespace UiDraw {

void Quad(Renderer& renderer, TextureId texture, const Vec2 (&q)[4], const Vec2 (&uv)[4], Color color,
          DrawOrder order) {
  if (color.a <= 0) return;
  bool fullUv = uv[0] == Vec2{0, 0} && uv[1] == Vec2{1, 0} && uv[2] == Vec2{1, 1} && uv[3] == Vec2{0, 1};
  if (texture != kNoTexture && fullUv) {
    renderer.DrawSprite(texture, Rect{}, q, color, order);
    return;
  }
  auto same = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
  bool upright = same(q[0].y, q[1].y) && same(q[3].y, q[2].y) && same(q[0].x, q[3].x) && same(q[1].x, q[2].x) &&
                 q[1].x > q[0].x && q[3].y > q[0].y;
  if (texture != kNoTexture && upright) {
    // An upright part of a picture (a bar filled part-way) is a copy of that part: several times cheaper
    // for a software renderer than the same quad as textured triangles.
    bool straight = uv[0].x == uv[3].x && uv[1].x == uv[2].x && uv[0].y == uv[1].y && uv[3].y == uv[2].y &&
                    uv[1].x > uv[0].x && uv[3].y > uv[0].y;
    Vec2 size = renderer.TextureSize(texture);
    Rect source{uv[0].x * size.x, uv[0].y * size.y, (uv[1].x - uv[0].x) * size.x, (uv[3].y - uv[0].y) * size.y};
    if (straight && source.w >= 1 && source.h >= 1) {
      renderer.DrawSprite(texture, source, q, color, order);
      return;
    }
  }
  if (texture == kNoTexture) {
    if (upright) {
      renderer.FillRect({q[0].x, q[0].y, q[1].x - q[0].x, q[3].y - q[0].y}, color, order);
      return;
    }
  }
  const Vertex2D v[4] = {{q[0], color, uv[0]}, {q[1], color, uv[1]}, {q[2], color, uv[2]}, {q[3], color, uv[3]}};
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  renderer.DrawTriangles(texture, v, 4, kIndices, 6, order);
}

}  // namespace UiDraw
