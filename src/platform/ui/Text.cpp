// Text placement by alignment inside the node's rectangle, and best fit by measuring with the renderer.
#include "platform/ui/Text.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace {

const char* const kAnchorNames[9] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                     "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};

// Column (0 left .. 2 right) and row (0 upper .. 2 lower) of an alignment.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }

// Where a node sits on screen and how many pixels a unit of it spans, from its layout.
struct Placement {
  UiAffine toScreen;
  Rect rect;
};

bool PlacementOf(const Text& text, Placement& out) {
  UiNodeLayout l;
  Canvas* c = UiLayout::Of(text.gameObject(), l);
  if (!c) return false;
  out.toScreen = c->CanvasToScreen() * l.toCanvas;
  out.rect = l.rect;
  return true;
}

}  // namespace

TextStyle Text::StyleAt(float size, float pixelsPerUnit, float wrapWidthPx) const {
  TextStyle s;
  s.pixelSize = size * pixelsPerUnit;
  s.color = color;
  s.outlineColor = outlineColor;
  s.outlinePx = outlineWidth * pixelsPerUnit;
  int col = Column(alignment);
  s.align = col == 0 ? TextAlign::Left : (col == 2 ? TextAlign::Right : TextAlign::Center);
  s.wrapWidth = wrapWidthPx;
  return s;
}

float Text::WrapWidthPx(float ppu, float boxWidthPx) const {
  if (!wrap) return 0;
  // The outline grows the block on both sides: lines wrap inside it so that the whole block fits.
  return std::max(1.0f, boxWidthPx - 2 * std::max(0.0f, outlineWidth) * ppu);
}

float Text::FitSize(Renderer& renderer, float ppu, Vec2 boxPx) {
  bool same = fitKey.serial == renderer.Serial() && fitKey.text == text && fitKey.minSize == minSize &&
              fitKey.maxSize == maxSize && fitKey.outline == outlineWidth && fitKey.pixelsPerUnit == ppu &&
              fitKey.boxW == boxPx.x && fitKey.boxH == boxPx.y && fitKey.wrap == wrap;
  if (same) return fitSize;
  fitKey = {text, minSize, maxSize, outlineWidth, ppu, boxPx.x, boxPx.y, wrap, renderer.Serial()};

  int lo = std::max(1, static_cast<int>(std::ceil(minSize)));
  int hi = std::max(lo, static_cast<int>(std::floor(maxSize)));
  auto fits = [&](int size) {
    float s = static_cast<float>(size);
    Vec2 m = renderer.MeasureText(text, StyleAt(s, ppu, WrapWidthPx(ppu, boxPx.x)));
    return m.x <= boxPx.x + 0.5f && m.y <= boxPx.y + 0.5f;
  };
  if (text.empty() || fits(hi)) {
    fitSize = static_cast<float>(hi);
  } else if (!fits(lo)) {
    fitSize = static_cast<float>(lo);
  } else {
    // fits(lo) holds and fits(hi) does not: narrow down to the largest size that fits.
    while (hi - lo > 1) {
      int mid = lo + (hi - lo) / 2;
      if (fits(mid))
        lo = mid;
      else
        hi = mid;
    }
    fitSize = static_cast<float>(lo);
  }
  return fitSize;
}

float Text::BestFitSize(Renderer& renderer) {
  Placement p;
  if (!PlacementOf(*this, p)) return fontSize;
  float ppuX = p.toScreen.ScaleX(), ppuY = p.toScreen.ScaleY();
  if (ppuY <= 0) return fontSize;
  return FitSize(renderer, ppuY, {p.rect.w * ppuX, p.rect.h * ppuY});
}

Vec2 Text::PreferredSize(Renderer& renderer) {
  Placement p;
  if (!PlacementOf(*this, p) || text.empty()) return {};
  float ppuX = p.toScreen.ScaleX(), ppuY = p.toScreen.ScaleY();
  if (ppuX <= 0 || ppuY <= 0) return {};
  float size = bestFit ? BestFitSize(renderer) : fontSize;
  Vec2 m = renderer.MeasureText(text, StyleAt(size, ppuY, WrapWidthPx(ppuY, p.rect.w * ppuX)));
  return {m.x / ppuX, m.y / ppuY};
}

void Text::DrawGraphic(const UiDrawContext& ctx) {
  if (text.empty()) return;
  Color c = DrawColor(ctx);
  if (c.a <= 0) return;
  float ppuX = ctx.PixelsPerUnitX(), ppuY = ctx.PixelsPerUnitY();
  if (ppuX <= 0 || ppuY <= 0) return;
  Renderer& renderer = *ctx.renderer;
  // While its scale changes from frame to frame (a panel popping in), the text is drawn at the scale it
  // last rested at, or at the next of a few scales a square root of two apart, and scaled to its size:
  // drawing (and fitting) it anew at every scale cost milliseconds a frame.
  // The scale it rested at also serves a little past it: a panel that pops in overshoots its size by a
  // tenth for a few frames, and its texts drawn anew at the next scale up, twice the pixels, cost more
  // than any other frame of the opening. (Drawing small scales first to spread the drawing over frames
  // does not pay: most of a text's cost is its font's glyphs at a new size, whatever the size.)
  const bool changing =
      lastPpu.y > 0 && (std::fabs(ppuX - lastPpu.x) > 1e-4f * ppuX || std::fabs(ppuY - lastPpu.y) > 1e-4f * ppuY);
  lastPpu = {ppuX, ppuY};
  if (!changing) restPpu = {ppuX, ppuY};
  float drawX = ppuX, drawY = ppuY;
  if (changing) {
    constexpr float kOvershoot = 1.125f;
    auto within = [](float ppu, float rest) { return ppu <= rest * kOvershoot; };
    if (within(ppuX, restPpu.x) && within(ppuY, restPpu.y)) {
      drawX = restPpu.x;
      drawY = restPpu.y;
    } else {
      auto step = [](float ppu) { return std::exp2(std::ceil(std::log2(ppu) * 2) / 2); };
      drawX = step(ppuX);
      drawY = drawX * ppuY / ppuX;
    }
  }
  Vec2 boxPx{ctx.rect.w * drawX, ctx.rect.h * drawY};
  float size = bestFit ? FitSize(renderer, drawY, boxPx) : fontSize;
  resolvedSize = size;
  TextStyle style = StyleAt(size, drawY, WrapWidthPx(drawY, boxPx.x));
  style.drawScale = {ppuX / drawX, ppuY / drawY};
  style.color = c;
  float ax = static_cast<float>(Column(alignment)) * 0.5f;
  float ay = 1 - static_cast<float>(Row(alignment)) * 0.5f;  // fraction of the height from the bottom
  Vec2 anchor{ctx.rect.x + ctx.rect.w * ax, ctx.rect.y + ctx.rect.h * ay};
  renderer.DrawText(text, ctx.ToScreen(anchor), style, ctx.order, {ax, 1 - ay}, ctx.RotationDeg());
}

void Text::ReadFields(const Fields& f) {
  ReadGraphicFields(f);
  text = f.String("text", text);
  fontSize = f.Float("fontSize", fontSize);
  outlineColor = f.ColorValue("outlineColor", outlineColor);
  outlineWidth = f.Float("outlineWidth", outlineWidth);
  f.Choice("alignment", alignment,
           {{kAnchorNames[0], TextAnchor(0)},
            {kAnchorNames[1], TextAnchor(1)},
            {kAnchorNames[2], TextAnchor(2)},
            {kAnchorNames[3], TextAnchor(3)},
            {kAnchorNames[4], TextAnchor(4)},
            {kAnchorNames[5], TextAnchor(5)},
            {kAnchorNames[6], TextAnchor(6)},
            {kAnchorNames[7], TextAnchor(7)},
            {kAnchorNames[8], TextAnchor(8)}});
  wrap = f.Bool("wrap", wrap);
  bestFit = f.Bool("bestFit", bestFit);
  minSize = f.Float("minSize", minSize);
  maxSize = f.Float("maxSize", maxSize);
  resolvedSize = maxSize;
}
