// Sprite quads: the object's world transform applied to the sprite's rectangle around its pivot.
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Fields.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

// Setting the same name again keeps the resolved texture. A new name only drops it: the lookup
// waits for TextureFor, so a sprite can be set before there is a renderer.
void SpriteRenderer::SetSprite(std::string name) {
  if (name == spriteName) return;
  spriteName = std::move(name);
  textureSerial = 0;
  texture = kNoTexture;
}

// Looks the name up once per renderer serial, since an id belongs to the renderer that gave it.
// The serial is stored whatever the lookup answers, so kNoTexture is kept too until the name or
// the serial changes.
TextureId SpriteRenderer::TextureFor(Renderer& renderer) {
  if (spriteName.empty()) return kNoTexture;
  if (textureSerial != renderer.Serial()) {
    texture = renderer.Texture(spriteName);
    textureSerial = renderer.Serial();
  }
  return texture;
}

Vec2 SpriteRenderer::NativeSize(Renderer* renderer) {
  Vec2 px;
  if (renderer) {
    px = renderer->TextureSize(TextureFor(*renderer));
  } else if (!spriteName.empty()) {
    AssetDatabase::ImageSize s = engine().assets().PngSize(spriteName);
    px = {static_cast<float>(s.width), static_cast<float>(s.height)};
  }
  // A zero, tiny or negative pixelsPerUnit counts as 100, which keeps the division below finite: a
  // 200x100 texture then measures 2x1 units.
  float ppu = pixelsPerUnit > 1e-6f ? pixelsPerUnit : 100;
  if (px.x <= 0 || px.y <= 0) return {1, 1};
  return px / ppu;
}

Vec2 SpriteRenderer::DrawSize() {
  // Both sides must be positive to count; {2, 0} falls back to the texture's size on both axes.
  if (size.x > 0 && size.y > 0) return size;
  return NativeSize(gameObject() ? engine().renderer() : nullptr);
}

void SpriteRenderer::WorldCorners(Vec2 (&out)[4]) {
  Vec2 sz = DrawSize();
  // Edges are offsets from the pivot: width 2 with pivot.x 0.25 gives left -0.5 and right 1.5. A
  // flip negates them to 0.5 and -1.5, so the corners keep their order in the output while the
  // quad itself is mirrored.
  float left = -pivot.x * sz.x, right = (1 - pivot.x) * sz.x;
  float bottom = -pivot.y * sz.y, top = (1 - pivot.y) * sz.y;
  if (flipX) left = -left, right = -right;
  if (flipY) bottom = -bottom, top = -top;
  const Transform& t = transform();
  Vec3 pos = t.position();
  Vec3 scale = t.lossyScale();
  float a = t.rotationZ() * Mathf::Deg2Rad;
  float c = std::cos(a), s = std::sin(a);
  // Scales, then turns, then moves. Turning first would skew a sprite with uneven scale. At 90
  // degrees the offset (1, 0) lands one unit above the position.
  auto world = [&](float x, float y) {
    x *= scale.x;
    y *= scale.y;
    return Vec2{pos.x + x * c - y * s, pos.y + x * s + y * c};
  };
  out[0] = world(left, bottom);
  out[1] = world(right, bottom);
  out[2] = world(right, top);
  out[3] = world(left, top);
}

void SpriteRenderer::Draw(Renderer& renderer, const CameraView& view) {
  if (color.a <= 0) return;
  TextureId tex = TextureFor(renderer);
  if (tex == kNoTexture) return;
  Vec2 corners[4];
  WorldCorners(corners);
  // The texture's top-left goes to the world top-left corner, and so on round the quad.
  const Vec2 quad[4] = {view.ToScreen(corners[3]), view.ToScreen(corners[2]), view.ToScreen(corners[1]),
                        view.ToScreen(corners[0])};
  renderer.DrawSprite(tex, Rect{}, quad, color, DrawOrder{0, sortingOrder});
}

void SpriteRenderer::ReadFields(const Fields& f) {
  ReadDrawableFields(f);
  SetSprite(f.String("sprite", spriteName));
  color = f.ColorValue("color", color);
  size = f.Vector2("size", size);
  pivot = f.Vector2("pivot", pivot);
  pixelsPerUnit = f.Float("pixelsPerUnit", pixelsPerUnit);
  flipX = f.Bool("flipX", flipX);
  flipY = f.Bool("flipY", flipY);
}

DrawnBounds DrawnBoundsOf(SceneObject& root) {
  std::vector<SpriteRenderer*> parts;
  root.GetComponentsInChildren(parts);
  // The box starts inside out, so the first corner replaces all four limits. Every corner has to
  // be compared, because a turn or a flip can make any of them the outermost.
  DrawnBounds b;
  for (SpriteRenderer* p : parts) {
    if (!p->enabled() || !p->gameObject()->activeInHierarchy() || p->sprite().empty() || p->color.a <= 0) continue;
    Vec2 c[4];
    p->WorldCorners(c);
    for (const Vec2& v : c) {
      b.left = std::min(b.left, v.x);
      b.right = std::max(b.right, v.x);
      b.bottom = std::min(b.bottom, v.y);
      b.top = std::max(b.top, v.y);
    }
  }
  return b;
}
