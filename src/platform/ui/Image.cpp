// Image drawing: plain quads, nine-slice grids and partial fills, each mapped through the node's placement
// so turned and scaled images draw as they should.
#include "platform/ui/Image.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Fields.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace {

// Texture coordinate of a node-space point of `r`: the texture's top row is the rectangle's top edge.
Vec2 UvOf(const Rect& r, Vec2 p) { return {r.w != 0 ? (p.x - r.x) / r.w : 0, r.h != 0 ? 1 - (p.y - r.y) / r.h : 0}; }

// Queues the node-space rectangle [x0, x1] × [y0, y1] of the image rectangle `r`, textured by its part of
// the texture.
void DrawPart(const UiDrawContext& ctx, TextureId tex, const Rect& r, float x0, float y0, float x1, float y1,
              Color color) {
  if (x1 <= x0 || y1 <= y0) return;
  const Vec2 local[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};  // top-left first, round clockwise
  Vec2 q[4], uv[4];
  for (int i = 0; i < 4; ++i) {
    q[i] = ctx.ToScreen(local[i]);
    uv[i] = UvOf(r, local[i]);
  }
  UiDraw::Quad(*ctx.renderer, tex, q, uv, color, ctx.order);
}

}  // namespace

void Image::SetSprite(std::string name) {
  if (name == spriteName) return;
  spriteName = std::move(name);
  textureSerial = 0;
  texture = kNoTexture;
}

void Image::SetFillAmount(float amount) { fill = Mathf::Clamp01(amount); }

TextureId Image::TextureFor(Renderer& renderer) {
  if (spriteName.empty()) return kNoTexture;
  if (textureSerial != renderer.Serial()) {
    texture = renderer.Texture(spriteName);
    textureSerial = renderer.Serial();
  }
  return texture;
}

Vec2 Image::NativeSize() const {
  if (spriteName.empty() || !gameObject()) return {};
  Vec2 px;
  if (Renderer* r = engine().renderer()) {
    px = r->TextureSize(const_cast<Image*>(this)->TextureFor(*r));
  } else {
    AssetDatabase::ImageSize s = engine().assets().PngSize(spriteName);
    px = {static_cast<float>(s.width), static_cast<float>(s.height)};
  }
  float m = pixelsPerUnitMultiplier > 1e-6f ? pixelsPerUnitMultiplier : 1;
  return px / m;
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  Vec2 size = NativeSize();
  if (!rt || size.x <= 0 || size.y <= 0) return;
  rt->anchorMax = rt->anchorMin;
  rt->sizeDelta = size;
}

void Image::Awake() {
  if (nativeSizeOnAwake) SetNativeSize();
}

Rect Image::DrawRect(const UiDrawContext& ctx, Vec2 texPx) const {
  Rect r = ctx.rect;
  if (!preserveAspect || texPx.x <= 0 || texPx.y <= 0 || r.w <= 0 || r.h <= 0) return r;
  Vec2 pivot{0.5f, 0.5f};
  if (const RectTransform* rt = rectTransform()) pivot = rt->pivot;
  float spriteRatio = texPx.x / texPx.y;
  if (spriteRatio > r.w / r.h) {
    float h = r.w / spriteRatio;
    r.y += (r.h - h) * pivot.y;
    r.h = h;
  } else {
    float w = r.h * spriteRatio;
    r.x += (r.w - w) * pivot.x;
    r.w = w;
  }
  return r;
}

void Image::DrawGraphic(const UiDrawContext& ctx) {
  Color c = DrawColor(ctx);
  if (c.a <= 0 || ctx.rect.w <= 0 || ctx.rect.h <= 0) return;
  Renderer& renderer = *ctx.renderer;
  TextureId tex = TextureFor(renderer);
  Vec2 texPx = tex != kNoTexture ? renderer.TextureSize(tex) : Vec2{};
  switch (type) {
    case Type::Simple:
      DrawSimple(ctx, tex, DrawRect(ctx, texPx), c);
      break;
    case Type::Sliced:
      DrawSliced(ctx, tex, texPx, c);
      break;
    case Type::Filled:
      DrawFilled(ctx, tex, DrawRect(ctx, texPx), c);
      break;
  }
}

void Image::DrawSimple(const UiDrawContext& ctx, TextureId tex, const Rect& r, Color c) {
  DrawPart(ctx, tex, r, r.x, r.y, r.x + r.w, r.y + r.h, c);
}

void Image::DrawSliced(const UiDrawContext& ctx, TextureId tex, Vec2 texPx, Color c) {
  const Rect& r = ctx.rect;
  if (tex == kNoTexture || texPx.x <= 0 || texPx.y <= 0) {
    DrawSimple(ctx, tex, r, c);
    return;
  }
  float m = pixelsPerUnitMultiplier > 1e-6f ? pixelsPerUnitMultiplier : 1;
  float l = std::max(0.0f, border.left) / m, rt = std::max(0.0f, border.right) / m;
  float b = std::max(0.0f, border.bottom) / m, t = std::max(0.0f, border.top) / m;
  // A rectangle smaller than its borders shrinks them in proportion rather than letting them overlap.
  if (l + rt > r.w && l + rt > 0) {
    float k = r.w / (l + rt);
    l *= k;
    rt *= k;
  }
  if (b + t > r.h && b + t > 0) {
    float k = r.h / (b + t);
    b *= k;
    t *= k;
  }
  const float xs[4] = {r.x, r.x + l, r.x + r.w - rt, r.x + r.w};
  const float ys[4] = {r.y, r.y + b, r.y + r.h - t, r.y + r.h};
  const float us[4] = {0, border.left / texPx.x, 1 - border.right / texPx.x, 1};
  const float vs[4] = {1, 1 - border.bottom / texPx.y, border.top / texPx.y, 0};
  if (ctx.Upright()) {
    // Upright, each cell is a part of the picture copied into a screen rectangle, which costs the software
    // renderer a fraction of the same cell as textured triangles (and it keeps a copy at the cell's size).
    // The grid lines go to whole pixels first, so neighbouring cells meet without a gap or an overlap.
    float sx[4], sy[4];
    for (int i = 0; i < 4; ++i) {
      sx[i] = std::round(ctx.ToScreen({xs[i], 0}).x);
      sy[i] = std::round(ctx.ToScreen({0, ys[i]}).y);
    }
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        if (i == 1 && j == 1 && !fillCenter) continue;
        // Row j counts up from the bottom; the picture's rows go down from its top.
        const Rect source{us[i] * texPx.x, vs[j + 1] * texPx.y, (us[i + 1] - us[i]) * texPx.x,
                          (vs[j] - vs[j + 1]) * texPx.y};
        if (source.w <= 0 || source.h <= 0 || sx[i + 1] <= sx[i] || sy[j] <= sy[j + 1]) continue;
        const Vec2 quad[4] = {{sx[i], sy[j + 1]}, {sx[i + 1], sy[j + 1]}, {sx[i + 1], sy[j]}, {sx[i], sy[j]}};
        ctx.renderer->DrawSprite(tex, source, quad, c, ctx.order);
      }
    return;
  }
  Vertex2D v[16];
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) v[j * 4 + i] = {ctx.ToScreen({xs[i], ys[j]}), c, {us[i], vs[j]}};
  int idx[54];
  int n = 0;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !fillCenter) continue;
      int a = j * 4 + i;
      for (int k : {a, a + 1, a + 5, a, a + 5, a + 4}) idx[n++] = k;
    }
  ctx.renderer->DrawTriangles(tex, v, 16, idx, n, ctx.order);
}

void Image::DrawFilled(const UiDrawContext& ctx, TextureId tex, const Rect& r, Color c) {
  if (fill <= 0) return;
  if (fill >= 1) {
    DrawSimple(ctx, tex, r, c);
    return;
  }
  switch (fillMethod) {
    case FillMethod::Horizontal:
      if (fillOrigin == OriginRight)
        DrawPart(ctx, tex, r, r.x + r.w * (1 - fill), r.y, r.x + r.w, r.y + r.h, c);
      else
        DrawPart(ctx, tex, r, r.x, r.y, r.x + r.w * fill, r.y + r.h, c);
      break;
    case FillMethod::Vertical:
      if (fillOrigin == OriginTop)
        DrawPart(ctx, tex, r, r.x, r.y + r.h * (1 - fill), r.x + r.w, r.y + r.h, c);
      else
        DrawPart(ctx, tex, r, r.x, r.y, r.x + r.w, r.y + r.h * fill, c);
      break;
    case FillMethod::Radial360:
      DrawRadial(ctx, tex, r, c);
      break;
  }
}

void Image::DrawRadial(const UiDrawContext& ctx, TextureId tex, const Rect& r, Color c) {
  // The sweep is worked out on the square [-1, 1]² and mapped onto the rectangle: straight edges stay
  // straight, so the fan's outer points still lie on the rectangle's border.
  static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
  float start = kStart[std::clamp(fillOrigin, 0, 3)];
  float sweep = fill * 360;
  float dir = fillClockwise ? -1.0f : 1.0f;
  auto travelled = [&](float angle) {
    float d = dir < 0 ? start - angle : angle - start;
    d = std::fmod(d, 360.0f);
    return d < 0 ? d + 360 : d;
  };
  float angles[6];
  int n = 0;
  angles[n++] = start;
  float corners[4] = {45, 135, 225, 315};
  std::sort(corners, corners + 4, [&](float a, float b) { return travelled(a) < travelled(b); });
  for (float corner : corners) {
    float d = travelled(corner);
    if (d > 0 && d < sweep) angles[n++] = corner;
  }
  angles[n++] = start + dir * sweep;

  Vec2 center{r.x + r.w / 2, r.y + r.h / 2};
  Vertex2D v[7];
  v[0] = {ctx.ToScreen(center), c, {0.5f, 0.5f}};
  for (int i = 0; i < n; ++i) {
    float a = angles[i] * Mathf::Deg2Rad;
    float cs = std::cos(a), sn = std::sin(a);
    float k = std::max(std::fabs(cs), std::fabs(sn));
    Vec2 unit{cs / k, sn / k};
    Vec2 local{center.x + unit.x * r.w / 2, center.y + unit.y * r.h / 2};
    v[i + 1] = {ctx.ToScreen(local), c, {(unit.x + 1) / 2, (1 - unit.y) / 2}};
  }
  int idx[15];
  int m = 0;
  for (int i = 1; i < n; ++i) {
    idx[m++] = 0;
    idx[m++] = i;
    idx[m++] = i + 1;
  }
  ctx.renderer->DrawTriangles(tex, v, n + 1, idx, m, ctx.order);
}

void Image::ReadFields(const Fields& f) {
  ReadGraphicFields(f);
  SetSprite(f.String("sprite", spriteName));
  f.Choice("imageType", type, {{"Simple", Type::Simple}, {"Sliced", Type::Sliced}, {"Filled", Type::Filled}});
  f.Choice("fillMethod", fillMethod,
           {{"Horizontal", FillMethod::Horizontal},
            {"Vertical", FillMethod::Vertical},
            {"Radial360", FillMethod::Radial360}});
  // An origin is named by the side it starts from; its number depends on the fill method.
  if (fillMethod == FillMethod::Radial360)
    f.Choice("fillOrigin", fillOrigin,
             {{"Bottom", Origin360Bottom}, {"Right", Origin360Right}, {"Top", Origin360Top}, {"Left", Origin360Left}});
  else
    f.Choice("fillOrigin", fillOrigin,
             {{"Left", OriginLeft}, {"Right", OriginRight}, {"Bottom", OriginBottom}, {"Top", OriginTop}});
  SetFillAmount(f.Float("fillAmount", fill));
  fillClockwise = f.Bool("fillClockwise", fillClockwise);
  preserveAspect = f.Bool("preserveAspect", preserveAspect);
  std::vector<float> b;
  if (f.Read("border", b)) {
    if (b.size() == 4)
      border = {b[0], b[1], b[2], b[3]};
    else
      f.Mistyped("border", "four numbers (left, bottom, right, top)");
  }
  fillCenter = f.Bool("fillCenter", fillCenter);
  pixelsPerUnitMultiplier = f.Float("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
  nativeSizeOnAwake = f.Bool("nativeSize", nativeSizeOnAwake);
}
